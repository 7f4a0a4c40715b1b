#include "cash/CashRegistration.h"

#include <map>
#include <utility>
#include <string>
#include <vector>

#include "cash/CashService.h"
#include "cash/LoopText.h"
#include "cash/NoticeTip.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPackageContexts.h"
#include "cash/RedPackageFlyView.h"
#include "cash/RedPackageHistoryView.h"
#include "cash/RedPackageView1.h"
#include "cash/RedPackageView2.h"
#include "cash/RedPackageView3.h"
#include "cash/RedPackageView4.h"
#include "cash/RedPackageView5.h"
#include "cash/RedPacketManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "progress/GameData.h"
#include "ui/DialogContext.h"
#include "ui/UIComponents.h"
#include "ui/UIManager.h"
#include "util/Automation.h"

namespace {

void RegisterScreens() {
  RegisterViewComponent<RedPackageView1>("RedPackageView1", [](RedPackageView1& view, engine::SettingsReader& read) {
    BindField(read, "openRedPackageBtn", "Button", view.openRedPackageBtn);
    BindField(read, "closeButton", "Button", view.closeBtn);
    BindField(read, "root", view.root);
    BindField(read, "envsource", "Text", view.envsourceTxt);
  });
  RegisterViewComponent<RedPackageView2>("RedPackageView2", [](RedPackageView2& view, engine::SettingsReader& read) {
    BindField(read, "okBtn", "Button", view.okBtn);
    BindField(read, "closeButton", "Button", view.closeBtn);
    BindField(read, "txt", "Text", view.txt);
    BindField(read, "hintTxt", "Text", view.hintTxt);
  });
  RegisterViewComponent<RedPackageView3>("RedPackageView3", [](RedPackageView3& view, engine::SettingsReader& read) {
    BindField(read, "continueBtn", "Button", view.continueBtn);
    BindField(read, "withdrawBtn", "Button", view.withdrawBtn);
    BindField(read, "closeButton", "Button", view.closeBtn);
    BindField(read, "historyBtn", "Button", view.historyBtn);
    BindField(read, "alreadtTxt", "Text", view.alreadtTxt);
    BindField(read, "balanceTxt", "Text", view.balanceTxt);
    BindField(read, "drawingHint", "Text", view.drawingHint);
    BindField(read, "withdrawImg", "Image", view.withdrawImg);
    if (auto c = read.ColorValue("noColor")) view.noColor = *c;
  });
  RegisterViewComponent<RedPackageView4>("RedPackageView4", [](RedPackageView4& view, engine::SettingsReader& read) {
    BindField(read, "continueBtn", "Button", view.continueBtn);
    BindField(read, "closeButton", "Button", view.closeBtn);
    BindField(read, "alreadtTxt", "Text", view.alreadtTxt);
    BindField(read, "balanceTxt", "Text", view.balanceTxt);
    BindField(read, "hintTxt", "Text", view.hintTxt);
    BindField(read, "hintTxt2", "Text", view.hintTxt2);
  });
  RegisterViewComponent<RedPackageView5>("RedPackageView5", [](RedPackageView5& view, engine::SettingsReader& read) {
    BindField(read, "continueBtn", "Button", view.continueBtn);
    BindField(read, "closeButton", "Button", view.closeBtn);
    BindField(read, "zfbIF", "InputField", view.zfbIF);
    BindField(read, "contactIF", "InputField", view.contactIF);
    BindField(read, "nameIF", "InputField", view.nameIF);
    BindField(read, "hintTxt", "Text", view.hintTxt);
  });
  RegisterViewComponent<RedPackageFlyView>("RedPackageFlyView", [](RedPackageFlyView& view,
                                                                  engine::SettingsReader& read) {
    BindField(read, "rootObj", view.rootObj);
    if (auto v = read.Number("MOVE_TIME", 0, 10)) view.MOVE_TIME = *v;
    if (auto v = read.Number("ENTER_TIME", 0, 10)) view.ENTER_TIME = *v;
  });
  RegisterViewComponent<RedPackageHistoryView>(
      "RedPackageHistoryView", [](RedPackageHistoryView& view, engine::SettingsReader& read) {
        BindField(read, "scrollRect", "ScrollRect", view.scrollRect);
        BindField(read, "closeButton", "Button", view.closeBtn);
        BindField(read, "bgBtn", "Button", view.bgBtn);
        if (auto path = read.String("listItemTemp")) view.listItemTemp = *path;
      });
}

void RegisterParts() {
  RegisterRedPackageButton();
  engine::ComponentRegistry::Register<RedPackageHistoryItem>(
      "RedPackageHistoryItem",
      [](RedPackageHistoryItem& item, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("RedPackageHistoryItem", settings, reader);
        BindField(read, "orderTxt", "Text", item.orderTxt);
        BindField(read, "dateTxt", "Text", item.dateTxt);
        BindField(read, "valueTxt", "Text", item.valueTxt);
        read.Finish();
      });
  engine::ComponentRegistry::Register<LoopText>(
      "LoopText", [](LoopText& line, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("LoopText", settings, reader);
        BindField(read, "text", "Text", line.text);
        BindField(read, "canvasGroup", "CanvasGroup", line.canvasGroup);
        BindField(read, "fitter", "ContentSizeFitter", line.fitter);
        BindField(read, "textRectTf", line.textRectTf);
        BindField(read, "root", line.root);
        read.Finish();
      });
  engine::ComponentRegistry::Register<NoticeTip>(
      "NoticeTip", [](NoticeTip& tip, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("NoticeTip", settings, reader);
        BindField(read, "root", tip.root);
        BindField(read, "parent", tip.parent);
        if (auto path = read.String("lineTemplate")) tip.lineTemplate = *path;
        if (auto close = read.Bool("isAutoClose")) tip.isAutoClose = *close;
        read.Finish();
      });
}

template <class V>
V* ShownView(const UIType& type) {
  if (!UIManager::HasInstance()) return nullptr;
  engine::Node* canvas = UIManager::Instance().GetCanvasRoot();
  engine::Node* node = canvas ? canvas->Find(type.Name) : nullptr;
  return node && node->activeInHierarchy() ? node->GetComponent<V>() : nullptr;
}

std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text() : std::string(); }

// The texts of the red packet screen on top of the others: the amount won, or the balance
// and hint of the wallet or the review notice.
nlohmann::json ScreenTexts() {
  if (auto* view = ShownView<RedPackageView4>(UIType::RedPackageView4))
    return {{"view", "RedPackageView4"}, {"balance", TextOf(view->balanceTxt)}, {"hint", TextOf(view->hintTxt2)}};
  if (auto* view = ShownView<RedPackageView3>(UIType::RedPackageView3))
    return {{"view", "RedPackageView3"}, {"balance", TextOf(view->balanceTxt)}, {"hint", TextOf(view->drawingHint)}};
  if (auto* view = ShownView<RedPackageView2>(UIType::RedPackageView2))
    return {{"view", "RedPackageView2"}, {"amount", TextOf(view->txt)}, {"hint", TextOf(view->hintTxt)}};
  return nullptr;
}

// Reads only what exists: a dump never makes the manager, the facade or the view manager.
nlohmann::json CashSection() {
  if (!RedPacketManager::HasInstance() || !TavikSDK::HasInstance()) return nullptr;
  RedPacketManager& manager = RedPacketManager::GetSingleton();
  TavikSDK& sdk = TavikSDK::inst();
  nlohmann::json button = nullptr;
  if (const RedPackageButton* b = manager.redPackageButton.get()) {
    const engine::Text* label = b->txt.get();
    button = {{"shown", b->node()->activeInHierarchy()},
              {"animating", b->isCanOpen},
              {"text", label ? label->text() : std::string()}};
  }
  const TavikUserData& account = sdk.UserData();
  return {{"working", manager.IsRedPacketWorking()},
          {"screen", ScreenTexts()},
          {"login", sdk.isLogin},
          {"isStageStarted", manager.isStageStarted},
          {"triggerIndex", manager.triggerIndex},
          {"currentStageFoundSpotCount", manager.currentStageFoundSpotCount},
          {"shownRedPacketOnSpotItem", manager.shownRedPacketOnSpotItem},
          {"button", button},
          {"wallet",
           {{"totalCash", account.totalCash},
            {"curRewardCash", account.curRewardCash},
            {"redrawCash", account.redrawCash},
            {"status", account.status},
            {"hasUnopenReward", account.hasUnopenReward},
            {"hasFreeRedPack", GameData::HasInstance() && GameData::Instance().HasFreeRedPack()}}}};
}

// call cash.show SCREEN: opens a red packet screen as the game does.
std::string ShowScreen(const std::vector<std::string>& args) {
  if (args.size() != 1) return "cash.show takes one screen name";
  const std::string& screen = args[0];
  if (screen == "open") RedPackageContext1::Push("Automation");
  else if (screen == "won") RedPackageContext2::Push();
  else if (screen == "wallet") RedPackageContext3::Push();
  else if (screen == "review") RedPackageContext4::Push();
  else if (screen == "form") RedPackageContext5::Push();
  else if (screen == "fly") RedPackageFlyContext::Push();
  else return "cash.show: no screen \"" + screen + "\" (open won wallet review form fly)";
  return "";
}

// call cash.form ACCOUNT PHONE NAME: types into the unlocked inputs of the withdrawal form.
std::string FillForm(const std::vector<std::string>& args) {
  if (args.size() != 3) return "cash.form takes an account, a phone number and a name";
  engine::Node* canvas = UIManager::Instance().GetCanvasRoot();
  engine::Node* form = canvas ? canvas->Find(UIType::RedPackageView5.Name) : nullptr;
  RedPackageView5* view = form ? form->GetComponent<RedPackageView5>() : nullptr;
  if (!view || !form->activeInHierarchy()) return "cash.form: the withdrawal form is not open";
  const engine::Ref<engine::InputField>* inputs[] = {&view->zfbIF, &view->contactIF, &view->nameIF};
  for (int i = 0; i < 3; ++i)
    if (engine::InputField* input = inputs[i]->get(); input && !input->readOnly()) input->SetText(args[i]);
  return "";
}

// call cash.ticker: puts the notice ticker on top of the screens and shows a notice.
std::string ShowTicker(const std::vector<std::string>&) {
  engine::Node* canvas = UIManager::Instance().GetCanvasRoot();
  engine::Node* holder = canvas ? canvas->Find("NoticeTip") : nullptr;
  if (!holder) holder = engine::Templates::Instantiate("View/RedPackage/NoticeTip.prefab", canvas);
  NoticeTip* tip = holder ? holder->GetComponent<NoticeTip>() : nullptr;
  if (!tip) return "cash.ticker: the ticker's template did not load";
  tip->Show(tip->NextNotice());
  return "";
}

}  // namespace

void RegisterCash() {
  TavikSDK::RedPacketEvents events;
  events.onLogin = [](float totalYuan) { RedPacketManager::SendRedInitEvent(totalYuan, {}); };
  events.onRedrawSend = [](const std::string& source) { RedPacketManager::SendRedRedrawSendEvent(source); };
  events.onRewardSaved = [](float rewardYuan, const std::string& source, const std::string& result) {
    RedPacketManager::SendRedSaveFinishEvent(rewardYuan, source, result);
  };
  TavikSDK::SetRedPacketEvents(std::move(events));
  RegisterParts();
  RegisterScreens();
  automation::AddStateSection("cash", CashSection);
  automation::AddCommand("cash.show", ShowScreen);
  automation::AddCommand("cash.form", FillForm);
  automation::AddCommand("cash.ticker", ShowTicker);
}
