#include "play/LumoraGameController.h"

#include <algorithm>
#include <cmath>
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
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/WidgetTweens.h"
#include "platform/widgets/input/Input.h"
#include "play/BtnItme.h"
#include "play/GameClickPoint.h"
#include "play/GameContext.h"
#include "play/GameItem.h"
#include "play/GameMgr.h"
#include "play/HintButton.h"
#include "play/PictureZoom.h"
#include "ui/ContextManager.h"
#include "ui/HUIEventManager.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace Games::Lumora {

namespace {

constexpr double kTickSeconds = 1;
constexpr double kLevelCompleteDelay = 0.2;
constexpr double kFirstGuideDelay = 1;
constexpr double kNextGuideDelay = 0.5;
constexpr double kLoadingCoverTime = 1;
constexpr float kWrongTapGuard = 0.2f;
constexpr double kWrongTapStep = 0.2;
constexpr float kWrongTapTilt = 20;
constexpr float kFlyTime = 0.5f;
constexpr float kIdleGuideDuration = 2;
// The zoom keys in engine::KeyCode's numbering: '+', '=' (plus without shift) and the
// keypad's plus; '-' and the keypad's minus.
constexpr engine::KeyCode kZoomInKeys[] = {static_cast<engine::KeyCode>(43), static_cast<engine::KeyCode>(61),
                                           static_cast<engine::KeyCode>(270)};
constexpr engine::KeyCode kZoomOutKeys[] = {static_cast<engine::KeyCode>(45), static_cast<engine::KeyCode>(269)};

template <std::size_t N>
bool AnyKeyDown(const engine::KeyCode (&keys)[N]) {
  return std::any_of(std::begin(keys), std::end(keys), [](engine::KeyCode k) { return engine::Input::GetKeyDown(k); });
}
constexpr double kEffectLinger = 0.5;
// One unit of the fly effect's circle, in the effect layer's units (design pixels).
constexpr float kCircleUnit = 100;
constexpr int kCirclePoints = 12;

float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

eAudioId AudioFor(const std::map<std::int32_t, eAudioId>& sounds, std::int32_t index) {
  auto it = sounds.find(index);
  return it == sounds.end() ? eAudioId::score_collect_4 : it->second;
}

engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
  const float r = degrees * 3.14159265358979323846f / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

float TouchDistance() {
  return engine::Vector2::Distance(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
}

}  // namespace

bool LumoraGameController::IsMine() const {
  return HasInstance() && &Instance() == this;
}

void LumoraGameController::Awake() {
  SingleSceneMonoSingleton::Awake();
  if (!IsMine()) return;
  itemAudioDic = {{0, eAudioId::score_collect_0},
                  {1, eAudioId::score_collect_1},
                  {2, eAudioId::score_collect_2},
                  {3, eAudioId::score_collect_3},
                  {4, eAudioId::score_collect_4}};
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
  timer = engine::TimerExtensions::AttachTimer(*this, kTickSeconds, [this] { RefreshTime(-1, false); }, {}, true);
  timer->Pause();
  StartGame();
  for (const auto& control : {slider, inputField, btnToLevel})
    if (engine::Node* n = control.get()) n->SetActive(false);
}

void LumoraGameController::OnDestroy() {
  if (HUIEventManager::HasInstance()) {
    HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_Game_Hint,
                                                      {this, &LumoraGameController::OnHintEvent});
    HUIEventManager::Instance().RemoveUIEventListener(enUIEventID::UI_Game_Reset,
                                                      {this, &LumoraGameController::OnResetEvent});
  }
  Message::RemoveListener(MsgType::GAME_PLAY_STATE, {this, &LumoraGameController::OnPlayState});
  if (timer) timer->Cancel();
}

void LumoraGameController::StampInput() { GameMgr::Instance().upInputTime = Now(); }

void LumoraGameController::StartGame() {
  isOver = false;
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
  successCnt_ = level->successCnt();
  isHand = level->isHand();
  guideCount = level->guideCount();
  isCheckUnInputGuide = level->noClickGuideTime() > 0;
  noClickGuideTime = static_cast<float>(level->noClickGuideTime());
  noClickGuideCount = level->noClickGuideCount();
  gameTime = level->gameTime();
  errRmTime = level->errRmTime();
  isForceGuide = level->uId() == GameMgr::kTutorialLevelId;
  // A play that starts over begins without a guide, whatever the previous play left shown.
  isGuideing = false;
  isDrag = false;
  guideIndex = -1;

  const std::vector<peskel::ConfigRect>& rects = level->GetRects();
  if (GameItem* picture = item1.get()) picture->Init(rects, level->Get1ImgPath(), level->groupName());
  if (GameItem* picture = item2.get()) picture->Init(rects, level->Get2ImgPath(), level->groupName());
  ShowGuideMask(false);

  itemDic.clear();
  for (std::size_t i = 0; i < rects.size(); ++i) itemDic[static_cast<std::int32_t>(i)] = ItemStatus::None;
  if (GameClickPoint* markers = clickPoint.get()) markers->Init(successCnt_);
  clickIndex = 0;

  if (timer) timer->Resume();
  RefreshTime(0, false);

  WaitCheckGuideIndex(true, kFirstGuideDelay);

  SetScale(1, false);
  SetHint(!isForceGuide);
  StampInput();

  engine::TimerExtensions::AttachTimer(*this, kLoadingCoverTime, [] {
    LoadingGameContext::Pop();
    if (GameMgr::Instance().autoUseHint) GameMgr::Instance().DoHint("Click_Push");
  });

  RedPacketManager& cash = RedPacketManager::GetSingleton();
  cash.OnStageStart(levelId_, successCnt_, static_cast<int>(mgr.GetGameMode()));
  cash.OnRedPacketCreateUi();
}

void LumoraGameController::ResetGame() {
  if (timer) timer->Pause();
  StartGame();
}

void LumoraGameController::ResurgenceGame(std::int32_t addTime) {
  isOver = false;
  RefreshTime(addTime, true);
  if (timer) timer->Resume();
}

void LumoraGameController::RefreshTime(std::int32_t t, bool isEffect) {
  gameTime = std::max(0, gameTime + t);
  timeParamsTemplate.int_param1 = gameTime;
  timeParamsTemplate.int_param2 = t;
  timeParamsTemplate.bool_param1 = isEffect;
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::Time_GamePlayTime, timeParamsTemplate);
  if (gameTime <= 0) {
    if (timer) timer->Pause();
    GameOver(true);
  }
}

void LumoraGameController::GameOver(bool isTimeout) {
  isOver = true;
  if (timer) timer->Pause();
  engine::TimerExtensions::AttachTimer(*this, kLevelCompleteDelay,
                                       [isTimeout] { GameMgr::Instance().LevelComplete(isTimeout); });
}

ItemStatus LumoraGameController::Get(std::int32_t index) const {
  auto it = itemDic.find(index);
  return it == itemDic.end() ? ItemStatus::None : it->second;
}

void LumoraGameController::Set(std::int32_t index, ItemStatus status) {
  itemDic[index] = status;
  if (status == ItemStatus::Click) AudioManager::PlayOneShot(AudioFor(itemAudioDic, index));
}

bool LumoraGameController::CheckComplete() {
  const auto found = std::count_if(itemDic.begin(), itemDic.end(),
                                   [](const auto& entry) { return entry.second == ItemStatus::Click; });
  if (found < successCnt_) return false;
  SetHint(false);
  isOver = true;
  // The countdown stops with the play: the end sequence must not be overtaken by a time-out.
  if (timer) timer->Pause();
  return true;
}

void LumoraGameController::OnClick(std::int32_t index, BtnItme* clickBtn) {
  StampInput();
  if (isOver || isDrag || Get(index) == ItemStatus::Click) return;
  const ItemStatus before = Get(index);
  if (before == ItemStatus::HandGuideClick || before == ItemStatus::GuideClick) {
    isGuideing = false;
    ShowGuideMask(false);
  }
  Set(index, ItemStatus::Click);

  const engine::Vector2 tapped = clickBtn ? clickBtn->node()->rect().position() : engine::Vector2{};
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    if (BtnItme* button = picture->Get(index)) button->ShowClickEffect(button == clickBtn, tapped);
  }

  const bool complete = CheckComplete();
  RedPacketManager::GetSingleton().OnSpotItemClickItem(index, successCnt_);

  const std::int32_t marker = clickIndex;
  const engine::Vector3 to = clickPoint ? clickPoint->GetPos(marker) : engine::Vector3{};
  ShowClickEffect(kFlyTime, engine::Vector3(tapped), to, complete, [this, marker, complete] {
    if (GameClickPoint* markers = clickPoint.get()) markers->SetIsOn(marker, true);
    if (complete) PlayEndSequence();
  });
  clickIndex += 1;
  SetScale(1, true);

  if (complete) {
    if (guideIndex != -1) StopGuide(guideIndex);
    SetHint(false);
  } else if (guideCount > 0 && !isGuideing) {
    WaitCheckGuideIndex(true, kNextGuideDelay);
  } else {
    if (guideIndex != -1) StopGuide(guideIndex);
    SetHint(true);
  }
}

void LumoraGameController::PlayEndSequence() {
  if (GameClickPoint* markers = clickPoint.get()) {
    markers->ShowEffect([this] { GameOver(false); },
                        [this](std::int32_t index) { AudioManager::PlayOneShot(AudioFor(itemAudioDic, index)); });
  } else {
    GameOver(false);
  }
  for (const auto& picture : {item1, item2})
    if (picture) picture->ShowOverEffect();
}

void LumoraGameController::OnClickError(engine::Vector2 position) {
  if (isOver || isDrag || isForceGuide) return;
  GameMgr& mgr = GameMgr::Instance();
  if (!mgr.isGameStart) return;
  if (Now() - mgr.upInputTime <= kWrongTapGuard) return;
  StampInput();
  AudioManager::PlayOneShot(eAudioId::click_err);
  ShowWrongTapMarker(position);
  RefreshTime(-errRmTime, true);
}

void LumoraGameController::ShowWrongTapMarker(engine::Vector2 position) {
  engine::Node* marker = clickErrObj.get();
  if (!marker) return;
  engine::Tweens::Kill(marker->Handle());
  marker->rect().SetPosition(position);
  marker->rect().SetLocalRotation(0);
  marker->SetActive(true);
  engine::CanvasGroup* group = clickErrCG.get();
  if (group) {
    engine::Tweens::Kill(group->Handle());
    group->SetAlpha(0);
  }
  engine::Ref<engine::Node> shown(marker);
  auto sequence = engine::Tweens::Sequence(marker->Handle());
  if (group) sequence.Append(engine::DOFade(group, 1, kWrongTapStep));
  sequence.Append(engine::DOLocalRotate(marker, kWrongTapTilt, kWrongTapStep));
  sequence.Append(engine::DOLocalRotate(marker, -kWrongTapTilt, kWrongTapStep));
  sequence.Append(engine::DOLocalRotate(marker, 0, kWrongTapStep));
  if (group) sequence.Append(engine::DOFade(group, 0, kWrongTapStep));
  sequence.AppendCallback([shown] {
    if (engine::Node* n = shown.get()) n->SetActive(false);
  });
}

void LumoraGameController::OnBeginDrag(engine::PointerEventData&) {
  StampInput();
  if (isForceGuide) return;
  isDrag = true;
  const int touches = engine::Input::touchCount();
  if (touches >= 2) {
    lastOnePos = engine::Input::GetTouch(0).position;
    lastTwoPos = engine::Input::GetTouch(1).position;
    lastDistance = TouchDistance();
  } else if (touches == 1) {
    lastSinglePos = engine::Input::GetTouch(0).position;
  }
}

void LumoraGameController::OnDrag(engine::PointerEventData&) {
  StampInput();
  const int touches = engine::Input::touchCount();
  if (isOver || isForceGuide || touches == 0) return;
  if (touches >= 2) {
    const float distance = TouchDistance();
    SetScale(PictureZoom::PinchScale(lastScale, lastDistance, distance), true);
    lastDistance = distance;
    return;
  }
  const engine::Vector2 position = engine::Input::GetTouch(0).position;
  const engine::Vector2 delta = position - lastSinglePos;
  for (const auto& picture : {item1, item2})
    if (picture) picture->SetMove(delta);
  lastSinglePos = position;
}

void LumoraGameController::OnEndDrag(engine::PointerEventData&) {
  if (isForceGuide) return;
  isDrag = false;
  StampInput();
}

void LumoraGameController::SetScale(float scale, bool isAnim) {
  StampInput();
  const float s = PictureZoom::Clamp(scale);
  for (const auto& picture : {item1, item2})
    if (picture) picture->SetScale(s, isAnim);
  lastScale = s;
}

void LumoraGameController::ZoomAt(float scale, engine::Vector2 screen) {
  // Both pictures share one offset: the one that keeps the point under the pointer still on
  // the picture it is over.
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    const std::optional<engine::Vector2> point = picture->PointUnder(screen);
    if (!point) continue;
    StampInput();
    const float s = PictureZoom::Clamp(scale);
    const engine::Vector2 offset = PictureZoom::OffsetAbout(picture->offset(), picture->shownScale(), s, *point);
    for (const auto& each : {item1, item2})
      if (each) each->SetScale(s, true, offset);
    lastScale = s;
    return;
  }
  SetScale(scale, true);
}

void LumoraGameController::CheckZoomInput() {
  if (isOver || isPause || isForceGuide || !GameMgr::Instance().isGameStart) return;
  const float wheel = engine::Input::mouseScrollDelta().y;
  if (wheel != 0) ZoomAt(lastScale + wheel * PictureZoom::kStepScale, engine::Input::mousePosition());
  const int keys = (AnyKeyDown(kZoomInKeys) ? 1 : 0) - (AnyKeyDown(kZoomOutKeys) ? 1 : 0);
  if (keys != 0) SetScale(lastScale + static_cast<float>(keys) * PictureZoom::kStepScale, true);
}

void LumoraGameController::WaitCheckGuideIndex(bool isCheckGuide, float delay) {
  for (const auto& [index, status] : itemDic) {
    if (status == ItemStatus::None) {
      guideIndex = index;
      break;
    }
  }
  if (isCheckGuide) engine::TimerExtensions::AttachTimer(*this, delay, [this] { CheckGuide(); });
}

void LumoraGameController::CheckGuide() {
  if (!isGuideing && (guideCount > 0 || isForceGuide)) StartGuide(isHand, 0);
}

void LumoraGameController::StartGuide(bool hand, float duration) {
  if (guideIndex == -1 || Get(guideIndex) == ItemStatus::Click) return;
  if (isForceGuide) --guideCount;
  StampInput();
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    if (BtnItme* button = picture->Get(guideIndex)) button->ShowGuide(hand, picture == item1 ? duration : 0);
  }
  SetScale(1, true);
  Set(guideIndex, hand ? ItemStatus::HandGuideClick : ItemStatus::GuideClick);
  ShowGuideMask(true);
  SetHint(false);
  isGuideing = true;
}

void LumoraGameController::StopGuide(std::int32_t index) {
  const ItemStatus status = Get(index);
  if (status != ItemStatus::GuideClick && status != ItemStatus::HandGuideClick) return;
  StampInput();
  for (const auto& picture : {item1, item2}) {
    if (!picture) continue;
    if (BtnItme* button = picture->Get(index)) button->StopGuide();
  }
  ShowGuideMask(false);
  isGuideing = false;
  Set(index, ItemStatus::None);
}

void LumoraGameController::ShowGuideMask(bool value) {
  if (engine::Node* cover = guideMaskGo.get()) cover->SetActive(value);
  for (const auto& picture : {item1, item2})
    if (picture) picture->SetGuideMask(guideIndex, value);
}

void LumoraGameController::Update() {
  if (!IsMine()) return;
  CheckZoomInput();
  CheckUnInputGuide();
}

void LumoraGameController::CheckUnInputGuide() {
  if (!isCheckUnInputGuide || noClickGuideCount == 0 || isForceGuide || isGuideing || isPause) return;
  if (guideIndex >= itemCount() - 1) return;
  GameMgr& mgr = GameMgr::Instance();
  const float idle = mgr.isGameStart ? Now() - mgr.upInputTime : 0;
  if (idle <= noClickGuideTime) return;
  WaitCheckGuideIndex(false, 0);
  StartGuide(isHand, kIdleGuideDuration);
  if (noClickGuideCount > 0) --noClickGuideCount;
}

void LumoraGameController::OnHintEvent(HUIEvent&) {
  if (isOver) return;
  StampInput();
  AudioManager::PlayOneShot(eAudioId::hint);
  WaitCheckGuideIndex(false, 0);
  StartGuide(false, 0);
}

void LumoraGameController::OnResetEvent(HUIEvent&) {
  if (timer) timer->Pause();
  StartGame();
}

void LumoraGameController::OnPlayState(const std::any& param) {
  const auto* sub = std::any_cast<MsgSubType>(&param);
  if (!sub) return;
  if (*sub == MsgSubType::GAME_PAUSE) {
    isPause = true;
    if (timer) timer->Pause();
  } else if (*sub == MsgSubType::GAME_RESUME) {
    if (!ContextManager::Instance().IsTargetContext<GameContext>()) return;
    StampInput();
    // An ended play keeps its countdown stopped; only a continue starts it again.
    if (timer && !isOver) timer->Resume();
    isPause = false;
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
  engine::Node* layer = effectLayer.get();
  engine::Node* effect =
      layer && !effectTemplate.empty() ? engine::Templates::Instantiate(effectTemplate, layer) : nullptr;
  if (!effect) {
    // Without an effect the find still lands at once, so the play can still end.
    if (onFinish) onFinish();
    return;
  }
  const engine::Vector2 start = layer->rect().InverseTransformPoint(from.xy());
  const engine::Vector2 end = layer->rect().InverseTransformPoint(to.xy());
  effect->rect().SetLocalPosition(start);
  for (engine::ParticleEmitter* particles : effect->GetComponentsInChildren<engine::ParticleEmitter>(true)) {
    particles->looping = true;
    particles->Stop(true);
    particles->Play();
  }

  engine::Ref<engine::Node> flying(effect);
  auto arrive = [this, flying, onFinish] {
    if (onFinish) onFinish();
    engine::TimerExtensions::AttachTimer(*this, kEffectLinger, [flying] {
      if (engine::Node* n = flying.get()) engine::Node::Destroy(n);
    });
  };
  auto sequence = engine::Tweens::Sequence(effect->Handle());
  if (hasCircle) {
    engine::Vector2 centre = start;
    if (start.x > 0) centre.x -= 0.5f * kCircleUnit;
    if (start.x < 0) centre.x += 0.5f * kCircleUnit;
    std::vector<engine::Vector2> points;
    for (int i = 0; i < kCirclePoints; ++i) {
      const float degrees = start.x >= 0 ? 30.0f * i - 90 : 90 - 30.0f * i;
      points.push_back(centre + Rotate({0, kCircleUnit}, degrees));
    }
    sequence.Append(engine::DOLocalPath(effect, points, moveTime).SetEase(engine::Ease::Linear));
  }
  sequence.Append(engine::DOLocalMove(effect, end, moveTime).SetEase(engine::Ease::Linear));
  sequence.AppendCallback(arrive);
}

}  // namespace Games::Lumora
