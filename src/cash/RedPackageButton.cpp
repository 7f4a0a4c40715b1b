#include "cash/RedPackageButton.h"

#include "cash/RedPacketManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/UIComponents.h"

void RedPackageButton::Awake() {
  if (!btn) {
    engine::Button* own = node()->GetComponent<engine::Button>();
    btn = own ? own : node()->AddComponent<engine::Button>();
  }
  if (engine::Button* button = btn.get()) button->onClick.Add({this, &RedPackageButton::OnClick});
  RedPacketManager::GetSingleton().OnRedPacketCreateUi();
}

void RedPackageButton::OnDestroy() {
  if (engine::Button* button = btn.get()) button->onClick.Remove({this, &RedPackageButton::OnClick});
  if (RedPacketManager::HasInstance()) {
    RedPacketManager& manager = RedPacketManager::GetSingleton();
    // Only the button the manager holds is forgotten: another screen's stays.
    if (manager.redPackageButton.get() == this || !manager.redPackageButton) manager.OnRedPacketDestroyUi();
  }
}

void RedPackageButton::SetAnim(bool value) {
  isCanOpen = value;
  if (engine::Text* label = txt.get()) label->node()->SetActive(!value);
  if (engine::Animator* animator = anim.get()) {
    animator->SetBool("isPlay", value);
    const char* state = value ? "Play" : "Idle";
    if (animator->HasState(0, state)) animator->Play(state, 0, 0);
  }
  if (engine::Node* n = img1.get()) n->SetActive(value);
  if (engine::Node* n = img2.get()) n->SetActive(!value);
}

void RedPackageButton::SetText(const std::string& text) {
  if (engine::Text* label = txt.get()) label->SetText(text);
}

void RedPackageButton::OnClick() { RedPacketManager::GetSingleton().OnRedPacketClick(isCanOpen); }

void RegisterRedPackageButton() {
  if (engine::ComponentRegistry::Find("RedPackageButton")) return;
  engine::ComponentRegistry::Register<RedPackageButton>(
      "RedPackageButton",
      [](RedPackageButton& button, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("RedPackageButton", settings, reader);
        BindField(read, "txt", "Text", button.txt);
        BindField(read, "anim", "Animator", button.anim);
        BindField(read, "btn", "Button", button.btn);
        BindField(read, "img1", button.img1);
        BindField(read, "img2", button.img2);
        read.Finish();
      });
}
