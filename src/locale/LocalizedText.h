#pragma once
// A component that shows the text of a key on the Text widget of its object and shows it
// again when the language-change message arrives. The key comes from the view template
// ("textID") or from TextID; placeholders are filled from `replaces`.
//
//   auto* title = node->AddComponent<UI::LocalizedText>();
//   title->replaces["id"] = "12345";
//   title->SetTextID("订单号：%id%");

#include <any>
#include <map>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Text.h"

// Registers "LocalizedText" (setting: "textID", a string, shown once the object wakes) for
// templates.
void RegisterLocaleComponents();

namespace UI {

class LocalizedText : public engine::Component {
public:
  // Placeholder name → value, empty unless a caller fills it.
  std::map<std::string, std::string> replaces;

  const std::string& TextID() const { return _textID; }
  // An empty key is ignored; any other is kept and shown.
  void SetTextID(const std::string& textID);
  // The widget's text = the text of textID with `replaces` filled in.
  void SetupTextID(const std::string& textID);
  // Shows the kept key again.
  void Refresh();
  // The Text widget on the same object (found on first use), or none.
  engine::Text* Label();

  std::string TypeName() const override { return "LocalizedText"; }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  friend void ::RegisterLocaleComponents();
  void OnChangeLanguage(const std::any& param);

  std::string _textID;
  engine::Ref<engine::Text> _label;
  bool subscribed_ = false;
};

}  // namespace UI
