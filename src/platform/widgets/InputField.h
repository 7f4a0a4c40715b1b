#pragma once
// InputField: an editable line of text. A tap focuses it (when interactable); the backend's
// typed text (Input::InjectText) and keys (Backspace, Return, Escape through
// Input::InjectKey) go to the focused field in the input phase. Return (single line),
// Escape, a press anywhere else or DeactivateInputField end the edit with onEndEdit. A
// read-only (locked) field takes no typing; its text can still be set from code.
// characterLimit (0 = none) counts characters, not bytes, and also cuts text set from code.
// The content type filters typed characters. The text component shows the text (stars for
// passwords); the placeholder shows while the text is empty.
//
// Template settings: those of Selectable, plus "text" (string), "textComponent" and
// "placeholder" (node paths), "characterLimit" (int >= 0), "readOnly" (bool),
// "contentType" ("Standard" | "IntegerNumber" | "DecimalNumber" | "Alphanumeric" |
// "Password"), "lineType" ("SingleLine" | "MultiLineNewline").

#include <string>

#include "platform/core/Delegate.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/input/Input.h"

namespace engine {

class Node;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
  enum class LineType { SingleLine, MultiLineNewline };

  MulticastDelegate<void(const std::string&)> onValueChanged;
  MulticastDelegate<void(const std::string&)> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* placeholder);
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType type) { lineType_ = type; }

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;

  static InputField* focused();
  // Input phase: typed text and keys for the focused field; a press elsewhere ends its edit.
  static void DeliverText(const std::string& utf8);
  static void DeliverKey(KeyCode key);
  static void NotifyPress(Node* pressed);
  static void ResetFocus();

  std::string TypeName() const override { return "InputField"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void Set(const std::string& text, bool sendCallback);
  void Type(const std::string& utf8);
  void Backspace();
  bool Accepts(char32_t c, const std::u32string& current) const;
  std::string Limited(const std::string& text) const;
  void UpdateLabel();

  std::string text_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool readOnly_ = false;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
};

}  // namespace engine
