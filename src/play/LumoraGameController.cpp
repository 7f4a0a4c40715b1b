/*
 * Runs one play of finding the differences between two pictures. Start makes the one-second ticker
 * and calls StartGame, which resets the whole play and serves a reset too. Taps on a difference
 * arrive in OnClick and taps beside one in OnClickError; ticks, wrong taps and continues change
 * the time through RefreshTime, which also notices the time-out. A win goes from CheckComplete
 * through the marker flight and PlayEndSequence to GameOver(false), a time-out through
 * GameOver(true) and the reveal of what was missed. Between these paths isOver_, isDrag_, isPause_
 * and the forced guide decide which input counts.
 */
#include "play/LumoraGameController.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "audio/AudioManager.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "config/GameConfigLevel.h"
#include "launch/scenes/LoadingGameContext.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/input/Input.h"
#include "play/BtnItme.h"
#include "play/FlyEffect.h"
#include "play/GameClickPoint.h"
#include "play/GameContext.h"
#include "play/GameItem.h"
#include "play/GameMgr.h"
#include "play/HintButton.h"
#include "play/LevelStars.h"
#include "play/PictureZoom.h"
#include "play/WrongTapMarker.h"
#include "progress/GameData.h"
#include "ui/ContextManager.h"
#include "ui/HUIEventManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace Games::Lumora {

namespace {

constexpr double kTickSeconds = 1;
constexpr double kLevelCompleteDelay = 0.2;
// After a time-out the differences the player missed are shown for this long (a tap ends it).
constexpr double kRevealSeconds = 2.0;
constexpr double kFirstGuideDelay = 1;
constexpr double kNextGuideDelay = 0.5;
constexpr double kLoadingCoverTime = 1;
constexpr float kFlyTime = 0.5f;
constexpr float kIdleGuideDuration = 2;
// The zoom keys in engine::KeyCode's numbering: '+', '=' (plus without shift) and the
// keypad's plus; '-' and the keypad's minus.
constexpr engine::KeyCode kZoomInKeys[] = {static_cast<engine::KeyCode>(43), static_cast<engine::KeyCode>(61),
                                           static_cast<engine::KeyCode>(270)};
constexpr engine::KeyCode kZoomOutKeys[] = {static_cast<engine::KeyCode>(45), static_cast<engine::KeyCode>(269)};

template <std::size_t N>
bool AnyKeyDown(const engine::KeyCode (&keys)[N]) {
  // GetKeyDown is true just in the frame a key goes down, so a held key gives one zoom step.
  return std::any_of(std::begin(keys), std::end(keys), [](engine::KeyCode k) { return engine::Input::GetKeyDown(k); });
}

// StampInput writes this clock, and the wrong-tap guard and the idle guide compare against it;
// both sides have to use the same one.
float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

// Needs two touches on the screen; the callers check touchCount() first.
float TouchDistance() {
  return engine::Vector2::Distance(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
}

}  // namespace

// False for a second copy of the controller: Awake, Start and Update stop on it, so a duplicate
// does not listen, tick or read input. HasInstance comes first, so Instance() is asked only when
// there is one.
bool LumoraGameController::IsMine() const {
  return HasInstance() && &Instance() == this;
}

void LumoraGameController::Awake() {
  SingleSceneMonoSingleton::Awake();
  if (!IsMine()) return;
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_Game_Hint, {this, &LumoraGameController::OnHintEvent});
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_Game_Reset,
                                                 {this, &LumoraGameController::OnResetEvent});
  Message::AddListener(MsgType::GAME_PLAY_STATE, {this, &LumoraGameController::OnPlayState});
  if (engine::Node* maskButton = btnMask.get())
    if (auto* button = maskButton->GetComponent<engine::Button>())
      button->onClick.Add({this, &LumoraGameController::OnMaskClick});
}

void LumoraGameController::Start() {
  if (!IsMine()) return;
  // Made once and left paused. StartGame resumes it after the countdown is set, so its early
  // return for an unsuitable level leaves no clock running.
  timer_ = engine::TimerExtensions::AttachTimer(*this, kTickSeconds, [this] { RefreshTime(-1, false); }, {}, true);
  timer_->Pause();
  StartGame();
  for (const auto& control : {slider, inputField, btnToLevel})
    if (engine::Node* n = control.get()) n->SetActive(false);
}

void LumoraGameController::OnDestroy() {
  // The event manager may be destroyed before this object, so it is looked for before it is used.
  if (HUIEventManager::HasInstance()) {
    HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_Game_Hint,
                                                      {this, &LumoraGameController::OnHintEvent});
    HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_Game_Reset,
                                                      {this, &LumoraGameController::OnResetEvent});
  }
  Message::RemoveListener(MsgType::GAME_PLAY_STATE, {this, &LumoraGameController::OnPlayState});
  if (timer_) timer_->Cancel();
}

// The idle guide counts from this stamp, and a wrong tap too soon after it is ignored.
void LumoraGameController::StampInput() { GameMgr::Instance().upInputTime = Now(); }

void LumoraGameController::StartGame() {
  // A reset can come while the missed differences are on show; a reveal timer left running would
  // end the new play as timed out.
  if (revealTimer_) engine::Timer::Cancel(revealTimer_);
  revealTimer_.reset();
  wrongTaps_ = 0;
  continued_ = false;
  earnedStars_ = 0;
  isOver_ = false;
  LoadingGameContext::PushTip();

  GameMgr& mgr = GameMgr::Instance();
  auto* level = mgr.GetCurLevelTo<peskel::GameConfigLevel>();
  if (!level) {
    engine::Log::Error("LumoraGameController.StartGame: the current level is not a LUMORA level");
    return;
  }
  RedPacketManager::GetSingleton().OnRedPacketResumeUi(
      redPackageBtn ? redPackageBtn->GetComponent<RedPackageButton>() : nullptr);

  levelId_ = level->uId();
  guides_.Start({level->isHand(), level->guideCount(), static_cast<float>(level->noClickGuideTime()),
                 level->noClickGuideCount(), level->uId() == GameMgr::kTutorialLevelId});
  countdown_.Start(level->gameTime(), level->errRmTime());
  isDrag_ = false;

  const std::vector<peskel::ConfigRect>& rects = level->GetRects();
  if (GameItem* picture = item1.get()) picture->Init(rects, level->Get1ImgPath(), level->groupName());
  if (GameItem* picture = item2.get()) picture->Init(rects, level->Get2ImgPath(), level->groupName());
  // Comes after guides_.Start and the pictures' Init, because it hands the current guide index to
  // the pictures.
  ShowGuideMask(false);

  finds_.Reset(rects.size(), level->successCnt());
  // The count is read back from finds_, so the markers and the completion check work from the same
  // number.
  if (GameClickPoint* markers = clickPoint.get()) markers->Init(finds_.successCnt());

  if (timer_) timer_->Resume();
  // A change of 0 announces the starting time at once; otherwise the bar would wait for the first
  // tick.
  RefreshTime(0, false);

  // The item is chosen now, and whether a guide is wanted is asked one second later.
  WaitCheckGuideIndex(true, kFirstGuideDelay);

  SetScale(1, false);
  SetHint(!guides_.isForceGuide());
  StampInput();

  // The loading cover stays for a second over the fresh pictures. The automatic hint waits until
  // it has gone, so its guide does not start underneath.
  engine::TimerExtensions::AttachTimer(*this, kLoadingCoverTime, [] {
    LoadingGameContext::Pop();
    if (GameMgr::Instance().autoUseHint) GameMgr::Instance().DoHint("Click_Push");
  });

  RedPacketManager& cash = RedPacketManager::GetSingleton();
  cash.OnStageStart(levelId_, finds_.successCnt(), static_cast<int>(mgr.GetGameMode()));
  cash.OnRedPacketCreateUi();
}

void LumoraGameController::ResetGame() {
  if (timer_) timer_->Pause();
  StartGame();
}

// Goes on with a timed-out play: the finds and the wrong-tap count stay, and the time grows by
// addTime. continued_ holds a later win at one star.
void LumoraGameController::ResurgenceGame(std::int32_t addTime) {
  HideMissed();
  continued_ = true;
  isOver_ = false;
  RefreshTime(addTime, true);
  if (timer_) timer_->Resume();
}

// The common path for changes of the time: -1 from a tick, 0 at the start, the change for a wrong
// tap and the seconds of a continue. The event goes out before GameOver, so listeners see the
// final time before the play ends.
void LumoraGameController::RefreshTime(std::int32_t t, bool isEffect) {
  const bool timedOut = countdown_.Apply(t);
  timeParamsTemplate_.int_param1 = countdown_.gameTime;
  timeParamsTemplate_.int_param2 = t;
  timeParamsTemplate_.bool_param1 = isEffect;
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::Time_GamePlayTime, timeParamsTemplate_);
  if (timedOut) {
    if (timer_) timer_->Pause();
    GameOver(true);
  }
}

void LumoraGameController::GameOver(bool isTimeout) {
  isOver_ = true;
  if (timer_) timer_->Pause();
  // Must come before LevelComplete, since the result screen reads earnedStars() when it opens.
  if (!isTimeout) RecordStars();
  // When something was missed, EndReveal calls LevelComplete later; going on here would report the
  // level twice.
  if (isTimeout && RevealMissed()) return;
  engine::TimerExtensions::AttachTimer(*this, kLevelCompleteDelay,
                                       [isTimeout] { GameMgr::Instance().LevelComplete(isTimeout); });
}

void LumoraGameController::RecordStars() {
  // In a level of 100 s, 50 s left with one wrong tap gives 3 stars, because 2 * 50 reaches 100.
  // With 49 s left it gives 2, because 4 * 49 = 196 still does.
  earnedStars_ = LevelStars::Earned(countdown_.gameTime, countdown_.startSeconds(), wrongTaps_, continued_);
  GameMgr& mgr = GameMgr::Instance();
  if (mgr.GetGameMode() == GameInfo::MODE::Daily) return;  // a daily stage earns its star as a stage
  GameData::Instance().RecordLevelStars(mgr.gameType, mgr.currentWorldId, mgr.currentLevelIndex, earnedStars_);
}

bool LumoraGameController::RevealMissed() {
  bool any = false;
  for (std::int32_t i = 0; i < finds_.count(); ++i) {
    // An item with a guide on it has not been found, so it is revealed as well.
    if (finds_.Get(i) == ItemStatus::Click) continue;
    for (const auto& picture : {item1, item2}) {
      if (!picture) continue;
      if (BtnItme* button = picture->Get(i)) button->ShowMissed();
    }
    any = true;
  }
  if (!any) return false;
  SetHint(false);
  revealTimer_ = engine::TimerExtensions::AttachTimer(*this, kRevealSeconds, [this] { EndReveal(); });
  return true;
}

void LumoraGameController::EndReveal() {
  // Both the timer and a tap lead here, and two touches can begin in one frame. The first call
  // clears revealTimer_, so the others do nothing and the result opens once.
  if (!revealTimer_) return;
  engine::Timer::Cancel(revealTimer_);
  revealTimer_.reset();
  GameMgr::Instance().LevelComplete(true);
}

void LumoraGameController::HideMissed() {
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    for (std::int32_t i = 0; i < finds_.count(); ++i)
      if (BtnItme* button = picture->Get(i)) button->HideMissed();
  }
}

void LumoraGameController::Set(std::int32_t index, ItemStatus status) {
  finds_.Set(index, status);
  if (status == ItemStatus::Click) AudioManager::PlayOneShot(FindProgress::SoundOf(index));
}

// Closes the play at the last find, although GameOver(false) comes only after the flight and the
// markers' effect; taps in between are dropped because isOver_ is already set.
bool LumoraGameController::CheckComplete() {
  if (!finds_.IsComplete()) return false;
  SetHint(false);
  isOver_ = true;
  // The countdown stops with the play: the end sequence must not be overtaken by a time-out.
  if (timer_) timer_->Pause();
  return true;
}

void LumoraGameController::OnClick(std::int32_t index, BtnItme* clickBtn) {
  StampInput();
  if (isOver_ || isDrag_) return;
  const FindProgress::Find find = finds_.Found(index);
  if (!find.counted) return;
  // StopGuide acts on an item still in a guide state and puts it back to None, which a found item
  // must not become. The guide and its mask are therefore ended here.
  if (find.wasGuided) {
    guides_.Stopped();
    ShowGuideMask(false);
  }
  AudioManager::PlayOneShot(FindProgress::SoundOf(index));

  const engine::Vector2 tapped = clickBtn ? clickBtn->node()->rect().position() : engine::Vector2{};
  // The difference is marked in both pictures; the flag tells each button whether it is the one
  // that was tapped.
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    if (BtnItme* button = picture->Get(index)) button->ShowClickEffect(button == clickBtn, tapped);
  }

  // Asked before the flight starts, because the flight's callback carries the answer.
  const bool complete = CheckComplete();
  RedPacketManager::GetSingleton().OnSpotItemClickItem(index, finds_.successCnt());

  const std::int32_t marker = find.marker;
  const engine::Vector3 to = clickPoint ? clickPoint->GetPos(marker) : engine::Vector3{};
  // The marker turns on when the flight lands, 0.5 s after the tap, and the landing of the last
  // find starts the end sequence.
  ShowClickEffect(kFlyTime, engine::Vector3(tapped), to, complete, [this, marker, complete] {
    if (GameClickPoint* markers = clickPoint.get()) markers->SetIsOn(marker, true);
    if (complete) PlayEndSequence();
  });
  SetScale(1, true);

  if (complete) {
    // An index of -1 means that no item is chosen.
    if (guides_.guideIndex() != -1) StopGuide(guides_.guideIndex());
    SetHint(false);
  } else if (guides_.guideCount() > 0 && !guides_.isGuideing()) {
    // With a positive guide count and no guide on show, the next guide is checked after 0.5 s. In
    // the remaining case a guide still showing is taken off and the hint button comes back.
    WaitCheckGuideIndex(true, kNextGuideDelay);
  } else {
    if (guides_.guideIndex() != -1) StopGuide(guides_.guideIndex());
    SetHint(true);
  }
}

void LumoraGameController::PlayEndSequence() {
  // The markers' effect calls GameOver when it ends; a scene without markers goes there directly,
  // so a win still reaches the result.
  if (GameClickPoint* markers = clickPoint.get()) {
    markers->ShowEffect([this] { GameOver(false); },
                        [](std::int32_t index) { AudioManager::PlayOneShot(FindProgress::SoundOf(index)); });
  } else {
    GameOver(false);
  }
  for (const auto& picture : {item1, item2})
    if (picture) picture->ShowOverEffect();
}

void LumoraGameController::OnClickError(engine::Vector2 position) {
  if (isOver_ || isDrag_ || guides_.isForceGuide()) return;
  GameMgr& mgr = GameMgr::Instance();
  // The guard compares with the previous input, so it has to run before StampInput: a fresh stamp
  // would make the time since the last input almost zero.
  if (!mgr.isGameStart || !PlayCountdown::PastInputGuard(Now(), mgr.upInputTime)) return;
  StampInput();
  AudioManager::PlayOneShot(eAudioId::click_err);
  if (engine::Node* marker = clickErrObj.get()) ShowWrongTapMarker(*marker, clickErrCG.get(), position);
  ++wrongTaps_;
  // The change can use up the remaining time, in which case RefreshTime goes straight on to
  // GameOver(true).
  RefreshTime(countdown_.WrongTapChange(), true);
}

void LumoraGameController::OnBeginDrag(engine::PointerEventData&) {
  StampInput();
  if (guides_.isForceGuide()) return;
  // Until OnEndDrag lowers this flag, taps on and beside the differences are ignored, so moving a
  // picture costs no time.
  isDrag_ = true;
  const int touches = engine::Input::touchCount();
  // OnDrag works from differences, so the gesture's starting values are taken here. Without them
  // the first move would be measured from the previous gesture and the pictures would jump.
  if (touches >= 2) {
    lastOnePos_ = engine::Input::GetTouch(0).position;
    lastTwoPos_ = engine::Input::GetTouch(1).position;
    lastDistance_ = TouchDistance();
  } else if (touches == 1) {
    lastSinglePos_ = engine::Input::GetTouch(0).position;
  }
}

void LumoraGameController::OnDrag(engine::PointerEventData&) {
  StampInput();
  const int touches = engine::Input::touchCount();
  if (isOver_ || guides_.isForceGuide() || touches == 0) return;
  if (touches >= 2) {
    const float distance = TouchDistance();
    // Each step compares the finger distance with that of the previous event, and SetScale keeps
    // the result in lastScale_, from which the next step goes on.
    SetScale(PictureZoom::PinchScale(lastScale_, lastDistance_, distance), true);
    lastDistance_ = distance;
    return;
  }
  const engine::Vector2 position = engine::Input::GetTouch(0).position;
  const engine::Vector2 delta = position - lastSinglePos_;
  // The same shift goes to both pictures, so they keep showing the same part.
  for (const auto& picture : {item1, item2})
    if (picture) picture->SetMove(delta);
  lastSinglePos_ = position;
}

void LumoraGameController::OnEndDrag(engine::PointerEventData&) {
  if (guides_.isForceGuide()) return;
  isDrag_ = false;
  StampInput();
}

void LumoraGameController::SetScale(float scale, bool isAnim) {
  StampInput();
  const float s = PictureZoom::Clamp(scale);
  for (const auto& picture : {item1, item2})
    if (picture) picture->SetScale(s, isAnim);
  // The clamped value is kept, so steps beyond a limit do not pile up and the first step back
  // takes effect at once.
  lastScale_ = s;
}

void LumoraGameController::ZoomAt(float scale, engine::Vector2 screen) {
  // Both pictures share one offset: the one that keeps the point under the pointer still on
  // the picture it is over.
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    const std::optional<engine::Vector2> point = picture->PointUnder(screen);
    // The pointer is not over this picture; the other one is tried next.
    if (!point) continue;
    StampInput();
    const float s = PictureZoom::Clamp(scale);
    // The offset starts from the scale the picture shows, not from lastScale_, which is the target
    // of the last zoom.
    const engine::Vector2 offset = PictureZoom::OffsetAbout(picture->offset(), picture->shownScale(), s, *point);
    for (const auto& each : {item1, item2})
      if (each) each->SetScale(s, true, offset);
    lastScale_ = s;
    return;
  }
  // With the pointer over neither picture there is no point to hold still, so this is a plain
  // zoom.
  SetScale(scale, true);
}

void LumoraGameController::CheckZoomInput() {
  if (isOver_ || isPause_ || guides_.isForceGuide() || !GameMgr::Instance().isGameStart) return;
  const float wheel = engine::Input::mouseScrollDelta().y;
  // The wheel's movement multiplies the step: a movement of 2 zooms in by two steps, and -1 zooms
  // out by one.
  if (wheel != 0) ZoomAt(lastScale_ + wheel * PictureZoom::kStepScale, engine::Input::mousePosition());
  // A plus and a minus key pressed in the same frame cancel out: 1 - 1 is 0, and nothing is
  // zoomed.
  const int keys = (AnyKeyDown(kZoomInKeys) ? 1 : 0) - (AnyKeyDown(kZoomOutKeys) ? 1 : 0);
  if (keys != 0) SetScale(lastScale_ + static_cast<float>(keys) * PictureZoom::kStepScale, true);
}

// Chooses the item to guide to at once. With isCheckGuide the start is left to CheckGuide after
// the delay, which asks again because the play may have moved on; the callers that pass false
// start the guide themselves.
void LumoraGameController::WaitCheckGuideIndex(bool isCheckGuide, float delay) {
  guides_.ChooseCandidate(finds_);
  if (isCheckGuide) engine::TimerExtensions::AttachTimer(*this, delay, [this] { CheckGuide(); });
}

void LumoraGameController::CheckGuide() {
  if (guides_.WantsGuide()) StartGuide(guides_.isHand(), 0);
}

void LumoraGameController::StartGuide(bool hand, float duration) {
  // When guides_ refuses, nothing has been changed yet: no state, no mask and no input stamp.
  if (!guides_.CanStart(finds_)) return;
  const std::int32_t index = guides_.guideIndex();
  StampInput();
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    // The duration goes to the first picture alone; the second gets 0.
    if (BtnItme* button = picture->Get(index)) button->ShowGuide(hand, picture == item1 ? duration : 0);
  }
  SetScale(1, true);
  Set(index, hand ? ItemStatus::HandGuideClick : ItemStatus::GuideClick);
  ShowGuideMask(true);
  SetHint(false);
  guides_.Started();
}

void LumoraGameController::StopGuide(std::int32_t index) {
  const ItemStatus status = Get(index);
  // An item that was found in the meantime stays found, since only the two guide states are taken
  // back.
  if (status != ItemStatus::GuideClick && status != ItemStatus::HandGuideClick) return;
  StampInput();
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    if (BtnItme* button = picture->Get(index)) button->StopGuide();
  }
  ShowGuideMask(false);
  guides_.Stopped();
  Set(index, ItemStatus::None);
}

void LumoraGameController::ShowGuideMask(bool value) {
  if (engine::Node* cover = guideMaskGo.get()) cover->SetActive(value);
  for (const auto& picture : {item1, item2})
    if (picture) picture->SetGuideMask(guides_.guideIndex(), value);
}

void LumoraGameController::Update() {
  if (!IsMine()) return;
  if (revealTimer_) {  // the missed differences on show: any tap goes on to the result
    for (const engine::Touch& t : engine::Input::touches())
      if (t.phase == engine::TouchPhase::Began) EndReveal();
    // Zooming and the idle guide rest while the missed differences are on show.
    return;
  }
  CheckZoomInput();
  CheckUnInputGuide();
}

void LumoraGameController::CheckUnInputGuide() {
  GameMgr& mgr = GameMgr::Instance();
  // Before the game has started, the idle time counts as 0 whatever the last stamp says.
  const float idle = mgr.isGameStart ? Now() - mgr.upInputTime : 0;
  if (!guides_.IdleGuideDue(idle, isPause_, itemCount())) return;
  WaitCheckGuideIndex(false, 0);
  // A guide that does start stamps the input, so the idle time counts from 0 again.
  StartGuide(guides_.isHand(), kIdleGuideDuration);
  guides_.IdleGuideShown();
}

void LumoraGameController::OnHintEvent(HUIEvent&) {
  if (isOver_) return;
  StampInput();
  AudioManager::PlayOneShot(eAudioId::hint);
  WaitCheckGuideIndex(false, 0);
  // A hint shows the guide without the hand, even in a level whose own guides use it.
  StartGuide(false, 0);
}

void LumoraGameController::OnResetEvent(HUIEvent&) { ResetGame(); }

void LumoraGameController::OnPlayState(const std::any& param) {
  // The pointer form of any_cast gives null for a payload of another type instead of throwing, so
  // such a message is ignored.
  const auto* sub = std::any_cast<MsgSubType>(&param);
  if (!sub) return;
  if (*sub == MsgSubType::GAME_PAUSE) {
    isPause_ = true;
    if (timer_) timer_->Pause();
  } else if (*sub == MsgSubType::GAME_RESUME) {
    // A resume counts only while GameContext is the target context; otherwise the play stays
    // paused.
    if (!ContextManager::Instance().IsTargetContext<GameContext>()) return;
    // The time spent paused must not count as idle, or a guide could appear as soon as the play
    // goes on.
    StampInput();
    // An ended play keeps its countdown stopped; only a continue starts it again.
    if (timer_ && !isOver_) timer_->Resume();
    isPause_ = false;
  }
}

void LumoraGameController::SetHint(bool value) {
  stUIEventParams par;
  par.bool_param1 = value;
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Set_GameHitButtonInteractable, par);
  if (engine::Node* standBy = fakeHint.get()) {
    standBy->SetActive(!value);
    if (auto* copy = standBy->GetComponent<HintButton>()) copy->RefreshStatus();
  }
}

void LumoraGameController::SetFakeBtnPos(engine::Node* hintBtn) {
  engine::Node* standBy = fakeHint.get();
  if (!standBy || !hintBtn) return;
  engine::Vector2 world = hintBtn->rect().position();
  if (engine::Camera* camera = engine::Camera::FindWithTag("uiCamera"))
    world = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
  standBy->rect().SetPosition(world);
}

void LumoraGameController::OnMaskClick() {
  for (const auto& picture : {item1, item2})
    if (picture) picture->SwitchMask();
}

void LumoraGameController::ShowClickEffect(float moveTime, engine::Vector3 from, engine::Vector3 to, bool hasCircle,
                                           std::function<void()> onFinish) {
  // The landing reaches the play only while the play is there.
  engine::Ref<LumoraGameController> self(this);
  FlyEffect(effectLayer.get(), effectTemplate, moveTime, from, to, hasCircle,
            [self, onFinish = std::move(onFinish)] {
              // The callback passed in uses the controller's `this`, so it is skipped once the
              // controller has gone.
              if (self && onFinish) onFinish();
            });
}

}  // namespace Games::Lumora
