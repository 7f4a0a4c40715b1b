/*
 * Runs the home menu from entry to exit. OnEnter binds the buttons and listeners and OnExit
 * releases them, while the node stays active until the exit animation ends. Starting play raises
 * isStartGame, which blocks all three buttons until the next entry. The red packet button is
 * refreshed on entry and once more when the account-start message comes.
 */
#include "menus/HomeView.h"

#include "service/TavikDefine.h"
#include "ui/Message.h"

#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "daily/DailyContext.h"
#include "menus/CurrencyBar.h"
#include "menus/HomeContext.h"
#include "menus/MenuEvents.h"
#include "menus/WorldSelectContext.h"
#include "menus/widgets/PlayerInfoUI.h"
#include "platform/core/Log.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "progress/GameData.h"
#include "progress/PrefsGameInfo.h"
#include "ui/ContextManager.h"

void HomeView::OnInit() {
  AnimateView::OnInit();
  playerInfoUI = AttachCurrencyBar(*this, playerInfoAnchor.get());
}

void HomeView::OnDestroy() {
  // Covers a view destroyed without passing through OnExit.
  ListenVit(false);
  ListenStartUser(false);
}

void HomeView::ListenVit(bool on) {
  ListenUIEvent(enUIEventID::Data_PlayerVit_Changed,
                HUIEventManager::OnUIEventHandler(this, &HomeView::OnVitChangedEvent), on);
}

void HomeView::OnVitChangedEvent(HUIEvent&) {
  if (auto* bar = playerInfoUI.get()) bar->Refresh();
}

void HomeView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetActive(true);
  AnimateView::OnEnter(context);
  ListenVit(true);
  // The same view can be entered again, so the flag from the last start must be lowered before the
  // guided start below, which would otherwise be refused.
  isStartGame = false;
  GameMgr& flow = GameMgr::Instance();
  flow.gameType = GameType::LUMORA;
  BindButtons(true);
  PrefsGameInfo* record = GameData::Instance().GetGameInfo(GameType::LUMORA);
  // A missing record counts as no guide pending. The guided path returns early, without the level
  // label, the account listener or the red packet button.
  if (record && !record->IsGuide) {
    OnClickButton_start();
    return;
  }
  // The level the start button goes to.
  flow.InitGame();
  if (auto* level = txtLevel.get()) level->SetText(flow.GetGameName());
  // Listening starts before ShowRedPackage, whose Init call may lead to the very message awaited
  // here.
  ListenStartUser(true);
  ShowRedPackage();
}

void HomeView::OnExit(const std::shared_ptr<BaseContext>& context) {
  ListenStartUser(false);
  ListenVit(false);
  BindButtons(false);
  AnimateView::OnExit(context);
  ClearCaches();
}

void HomeView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) { SetActive(false); }

bool HomeView::HasVitality() {
  GameData& data = GameData::Instance();
  data.CheckRecoverVit(true);
  return data.CheckVit(true);
}

void HomeView::OnClickButton_start() {
  // The flag is tested first, so a repeated tap neither takes refilled vitality nor shows the tip.
  // A refusal leaves the flag down and the player can try again.
  if (isStartGame || !HasVitality()) return;
  GameMgr& flow = GameMgr::Instance();
  flow.gameType = GameType::LUMORA;
  flow.autoUseHint = false;
  flow.InitGame();
  // Raised before PlayGame, so a click arriving while that call runs is already refused.
  isStartGame = true;
  flow.PlayGame(flow.gameType, flow.currentWorldId, flow.currentLevelIndex);
}

void HomeView::OnClickButton_daily() {
  if (isStartGame || !HasVitality()) return;
  // Home leaves the stack before the calendar is pushed, which is why the fallback below needs a
  // new HomeContext. Nothing after this line uses the view's own members.
  UIPopSelf();
  ContextManager& stack = ContextManager::Instance();
  stack.Push(std::make_shared<DailyContext>());
  // A calendar the stack could not show leaves the player on home, not on an empty screen.
  if (!stack.GetUIType(UIType::DailyView)) {
    engine::Log::Warning("HomeView: the daily calendar cannot be shown; back to home");
    stack.Push(std::make_shared<HomeContext>());
  }
}

void HomeView::OnClickButton_map() {
  // Opening the map needs no vitality, unlike the other two buttons.
  if (isStartGame) return;
  UIPopSelf();
  ContextManager::Instance().Push(std::make_shared<WorldSelectContext>());
}

void HomeView::OnStartUser(const std::any&) {
  ListenStartUser(false);  // once per entry
  // A message that finds the view hidden is used up all the same; the next entry listens again.
  if (!node()->activeInHierarchy()) return;
  ShowRedPackage();
}

void HomeView::ListenStartUser(bool listen) {
  const Message::Listener listener(this, &HomeView::OnStartUser);
  // Removing first keeps a repeated ListenStartUser(true) from registering the handler twice.
  Message::RemoveListener(OPERATION::START_USER_ACCOUNT, listener);
  if (listen) Message::AddListener(OPERATION::START_USER_ACCOUNT, listener);
}

void HomeView::ShowRedPackage() {
  RedPacketManager& cash = RedPacketManager::GetSingleton();
  // Read once, so the button's visibility and the decision to call Init agree. Init is called even
  // when the view has no red packet button.
  const bool working = cash.IsRedPacketWorking();
  if (auto* button = btnRedPackage.get()) {
    ShowNode(button->node(), working);
    if (working) cash.OnRedPacketResumeUi(button);
  }
  // Not working yet: the red packets ask for the service's login again (it sends nothing
  // once logged in or while the service is off); the account-start message shows the button.
  if (!working) cash.Init();
}

// Binding and unbinding go through the same delegates, so both must name the same methods.
void HomeView::BindButtons(bool bind) {
  BindClick(btnStart, engine::Delegate<void()>(this, &HomeView::OnClickButton_start), bind);
  BindClick(btnDaily, engine::Delegate<void()>(this, &HomeView::OnClickButton_daily), bind);
  BindClick(btnMap, engine::Delegate<void()>(this, &HomeView::OnClickButton_map), bind);
}
