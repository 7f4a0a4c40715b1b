/*
 * Runs the screen shown during a level: title, remaining time, hint, pause and back buttons, and
 * the step to the result. Game events arrive over the event bus; the time and hint listeners live
 * from OnInit to OnDestroy, the completion listener only from OnEnter to OnExit. Back and pause
 * respond only between the end of the enter animation and the next pause or exit. On completion
 * the view pops itself, waits kResultDelay and opens the daily or the level result, with the ad
 * step before it unless time ran out.
 */
#include "play/GameView.h"

#include "analytics/AnalyticsTool.h"
#include "analytics/ThirdSDK.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "platform/core/Time.h"
#include "platform/widgets/WidgetTweens.h"
#include "platform/widgets/input/Input.h"
#include "play/GameContext.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "play/HintButton.h"
#include "play/LevelCompleteContext.h"
#include "play/LumoraGameController.h"
#include "play/PauseContext.h"
#include "play/TimesUpContext.h"
#include "progress/PrefsGameInfo.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/HUIEventManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "util/GameUtil.h"

namespace {

using OnUIEventHandler = HUIEventManager::OnUIEventHandler;

constexpr engine::Color kAlertColor{1, 0, 0, 1};
// One flash takes 0.3 + 0.15 = 0.45 seconds: to the alert colour or pulse scale, then back.
constexpr double kFlashIn = 0.3;
constexpr double kFlashOut = 0.15;
constexpr float kPulseScale = 1.2f;

// Gives null for an empty reference, which ShowNode accepts, so a template may lack the button.
template <class T>
engine::Node* NodeOf(const engine::Ref<T>& ref) {
  T* c = ref.get();
  return c ? c->node() : nullptr;
}

// The play's red packet button goes back to the cash reward manager when the screen is on top
// again.
void ResumeRedPacketButton() {
  using Games::Lumora::LumoraGameController;
  // Asked first because the screen can resume when no play controller exists.
  if (!LumoraGameController::HasInstance()) return;
  engine::Node* button = LumoraGameController::Instance().redPackageBtn.get();
  if (auto* redPacket = button ? button->GetComponent<RedPackageButton>() : nullptr)
    RedPacketManager::GetSingleton().OnRedPacketResumeUi(redPacket);
}

}  // namespace

void GameView::OnInit() {
  AnimateView::OnInit();
  if (auto* title = txtTitle.get()) timeColor = title->color();
  auto& bus = HUIEventManager::Instance();
  bus.AddUIEventListener(enUIEventID::Time_GamePlayTime, OnUIEventHandler(this, &GameView::OnGamePlayTime));
  bus.AddUIEventListener(enUIEventID::UI_Set_GameHitButtonInteractable,
                         OnUIEventHandler(this, &GameView::OnHintButtonInteractable));
  bus.AddUIEventListener(enUIEventID::UI_Set_GameHintButtonEnable,
                         OnUIEventHandler(this, &GameView::OnHintButtonEnable));
  RedPacketManager::GetSingleton().OnRedPacketCreateUi();
}

// Removes the completion listener too, although OnExit does so, to cover a view destroyed while
// still entered. The listeners point at this object and must not outlive it.
void GameView::OnDestroy() {
  BindButtons(false);
  auto& bus = HUIEventManager::Instance();
  bus.RemoveUIEventListener(enUIEventID::Time_GamePlayTime, OnUIEventHandler(this, &GameView::OnGamePlayTime));
  bus.RemoveUIEventListener(enUIEventID::UI_Set_GameHitButtonInteractable,
                            OnUIEventHandler(this, &GameView::OnHintButtonInteractable));
  bus.RemoveUIEventListener(enUIEventID::UI_Set_GameHintButtonEnable,
                            OnUIEventHandler(this, &GameView::OnHintButtonEnable));
  bus.RemoveUIEventListener(enUIEventID::UI_Game_Completed, OnUIEventHandler(this, &GameView::OnGameCompleted));
  // Checked so that teardown does not call on a manager that has no instance.
  if (RedPacketManager::HasInstance()) RedPacketManager::GetSingleton().OnRedPacketDestroyUi();
  AnimateView::OnDestroy();
}

// Prepares the screen for the level the flow stands on, so GameMgr's world and index must be set
// before the push. A title in the context, as a daily stage has, wins over the level name; without
// one, index 4 shows as "第5关".
void GameView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  ShowNode(gameBtns.get(), true);
  // Undoes the hiding done in OnExitAnimateEnd when the same view is entered again.
  SetActive(true);
  GameMgr& flow = GameMgr::Instance();
  auto* gameContext = dynamic_cast<GameContext*>(context.get());
  if (auto* title = txtTitle.get())
    title->SetText(gameContext && !gameContext->title.empty() ? gameContext->title : flow.GetGameName());
  // The first level of a world, index 0, is played without a hint button.
  ShowNode(NodeOf(btnHint), flow.currentLevelIndex != 0);
  // Only the tutorial level keeps its player in until it is done; any other level started
  // before the tutorial was finished can be left.
  const PrefsGameInfo* record = flow.GetCurPrefsGameInfo();
  // A missing record counts as an unfinished tutorial: on the tutorial level both sides are then
  // false and the two buttons are hidden.
  const bool canLeave = (record && record->IsGuide) || !flow.IsTutorialLevel();
  ShowNode(NodeOf(btnPause), canLeave);
  ShowNode(NodeOf(btnBack), canLeave);
  if (auto* h = hint.get()) h->RefreshStatus();
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_Game_Completed,
                                                 OnUIEventHandler(this, &GameView::OnGameCompleted));
  AnimateView::OnEnter(context);
}

// Binding waits for the animation, so taps during the entry do nothing.
void GameView::OnEnterAnimateEnd(const std::shared_ptr<BaseContext>&) { BindButtons(true); }

void GameView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BindButtons(false);
  HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_Game_Completed,
                                                    OnUIEventHandler(this, &GameView::OnGameCompleted));
  RedPacketManager::GetSingleton().OnRedPacketPauseUi();
  AnimateView::OnExit(context);
}

void GameView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) { SetActive(false); }

// Runs when another view covers this one. The play is told to stop here and to go on in OnResume,
// so the two messages must stay paired.
void GameView::OnPause(const std::shared_ptr<BaseContext>& context) {
  BindButtons(false);
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
  RedPacketManager::GetSingleton().OnRedPacketPauseUi();
  AnimateView::OnPause(context);
}

void GameView::OnResume(const std::shared_ptr<BaseContext>& context) {
  AnimateView::OnResume(context);
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
  ResumeRedPacketButton();
  // No enter animation end follows a resume, so the buttons are bound again here.
  BindButtons(true);
}

// Can be called repeatedly with the same value, since BindClick takes the handler off before
// adding it. The hint button is not handled here. The frame is noted only on the change from
// unbound to bound, for the Escape check in Update.
void GameView::BindButtons(bool bind) {
  BindClick(btnBack, engine::Delegate<void()>(this, &GameView::OnBackClick), bind);
  BindClick(btnPause, engine::Delegate<void()>(this, &GameView::OnPauseClick), bind);
  if (bind && !buttonsBound) boundFrame = engine::Time::frameCount();
  buttonsBound = bind;
}

void GameView::Update() {
  AnimateView::Update();
  // Escape acts as the back button, but not in the frame the buttons were bound. If a view above
  // closes on Escape in frame 500 and this one resumes in it, that same key press is ignored here
  // and counts from frame 501 on.
  if (buttonsBound && boundFrame != engine::Time::frameCount() && engine::Input::GetKeyDown(engine::KeyCode::Escape))
    OnBackClick();
}

void GameView::OnBackClick() { Games::Lumora::AskToLeaveLevel(*this, source); }

void GameView::OnPauseClick() {
  ContextManager::Instance().Push(std::make_shared<PauseContext>());
  GameMgr& flow = GameMgr::Instance();
  // "time" is seconds since the app started, not the time spent in the level.
  AnalyticsTool::Dictionary params{{"level", flow.CurrentLevel()},
                                   {"game", GameTypeName(flow.gameType)},
                                   {"time", static_cast<float>(engine::Time::realtimeSinceStartup())}};
  AnalyticsTool::Instance().EventBuild("game_pause", &params);
}

// int_param1 is the time in seconds, bool_param1 asks for the stronger effect. At or below
// kWarningSeconds the text flashes on each event; above it, it flashes only when the effect is
// asked for.
void GameView::OnGamePlayTime(HUIEvent& uiEvent) {
  const int t = uiEvent.m_eventParams.int_param1;
  const bool effect = uiEvent.m_eventParams.bool_param1;
  engine::Text* time = txtTime.get();
  if (!time) return;
  time->SetText(GameUtil::Time::GetTimeStrToMMSS(t));
  if (t <= kWarningSeconds || effect) {
    // The flag shows the tip once per fall below the limit, not on every event. A later event
    // above the limit without effect clears it, so time gained and run down again brings a second
    // tip.
    if (t <= kWarningSeconds && !isHintedTimesUp) {
      isHintedTimesUp = true;
      TimesUpContext::PushTip();
    }
    FlashTime(effect);
  } else {
    isHintedTimesUp = false;
    // A flash still running would overwrite the colour set next, so it is stopped first.
    if (colorTween) colorTween.Kill();
    time->SetColor(timeColor);
  }
}

// Expects txtTime to be present, which OnGamePlayTime has checked. An earlier flash is killed
// before the new one starts so that two never drive the same text; since each ends at timeColor
// and scale 1.0, a flash cut short leaves no lasting change. Without pulse, a scale tween already
// running is left to finish.
void GameView::FlashTime(bool pulse) {
  engine::Text* time = txtTime.get();
  if (colorTween) colorTween.Kill();
  colorTween = engine::Tweens::Sequence(Handle());
  colorTween.Append(engine::DOColor(time, kAlertColor, kFlashIn)).Append(engine::DOColor(time, timeColor, kFlashOut));
  if (!pulse) return;
  if (scaleTween) scaleTween.Kill();
  scaleTween = engine::Tweens::Sequence(Handle());
  scaleTween.Append(engine::DOScale(time->node(), kPulseScale, kFlashIn))
      .Append(engine::DOScale(time->node(), 1.0f, kFlashOut));
}

// Switches visibility together with interactivity, so both hint events end up showing or hiding
// the button.
void GameView::SetHintButton(bool on) {
  if (auto* button = btnHint.get()) {
    button->SetInteractable(on);
    ShowNode(button->node(), on);
  }
}

// Differs from the enable event in also passing the hint button's node to the play controller,
// when there is one.
void GameView::OnHintButtonInteractable(HUIEvent& uiEvent) {
  if (Games::Lumora::LumoraGameController::HasInstance())
    Games::Lumora::LumoraGameController::Instance().SetFakeBtnPos(NodeOf(btnHint));
  SetHintButton(uiEvent.m_eventParams.bool_param1);
}

void GameView::OnHintButtonEnable(HUIEvent& uiEvent) { SetHintButton(uiEvent.m_eventParams.bool_param1); }

void GameView::OnGameCompleted(HUIEvent& uiEvent) {
  // Copied because the result is shown after a delay, when the event passed by reference may be
  // gone.
  const stUIEventParams result = uiEvent.m_eventParams;
  UIPopSelf();
  if (resultTimer) engine::Timer::Cancel(resultTimer);
  // The timer is attached to this view, which has already been popped but must still exist when it
  // fires. The handle is reset first, so a later completion does not try to cancel a timer that
  // has run.
  resultTimer = engine::TimerExtensions::AttachTimer(*this, kResultDelay, [this, result] {
    resultTimer.reset();
    ShowResult(result);
  });
}

// Reads the event's values: int_param1 is the world, int_param2 the level index, bool_param1 a
// newly completed level and bool_param2 a timeout.
void GameView::ShowResult(const stUIEventParams& result) {
  const bool isTimeout = result.bool_param2;
  const std::string title = txtTitle ? txtTitle->text() : std::string();
  // Captures copies and not the view, because the ad step may call it later, when this screen
  // could be gone.
  auto open = [result, title, isTimeout] {
    const auto& openDailyResult = GameMgr::Daily().openResult;
    // The daily result needs all three: daily mode, a win and an installed hook. A timed-out daily
    // stage therefore gets the ordinary level result, as does a won one without the hook.
    if (GameMgr::Instance().GetGameMode() == GameInfo::MODE::Daily && !isTimeout && openDailyResult) {
      openDailyResult(title);
      return;
    }
    auto next = std::make_shared<LevelCompleteContext>();
    next->GameType = result.gameType;
    next->WorldId = result.int_param1;
    next->LevelIndex = result.int_param2;
    next->CompletedNewLevel = result.bool_param1;
    next->title = title;
    next->isTimeout = isTimeout;
    ContextManager::Instance().Push(next);
  };
  // A timeout goes straight to the result, without the ad step.
  if (isTimeout) {
    open();
    return;
  }
  const IConfigLevel* level = GameMgr::Instance().GetCurLevel();
  // The result opens only through the callback handed over here. The level id sent is 0 when the
  // flow has no current level.
  ThirdSDK::inst().TipLevelCompleteShowAd(level ? level->uId() : 0, 1, LEVEL_COMPLETE_AD_POS, open);
}
