/*
 * Shows reward flights on a panel made from a template, which removes itself when the show is
 * over. For a group of items, showAnim scatters them from the start point around a second point,
 * then flyAnim sends them one after another to endPoint, with Arrive reporting each landing and a
 * looping sound running meanwhile. A single picture goes through AnimateOneSprite, which wraps
 * differing tween steps in the same start and finish handling. Awake must have recorded the items'
 * places before showAnim moves them. Both paths end in DestroySelf, also when the template lacks
 * what they need.
 */
#include "menus/widgets/FlyPanelController.h"

#include <exception>
#include <string>
#include <utility>

#include "audio/AudioManager.h"
#include "platform/core/Timer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/WidgetSettings.h"
#include "platform/widgets/WidgetTweens.h"
#include "ui/UIComponents.h"
#include "ui/UIManager.h"
#include "util/GameUtil.h"

namespace {

// Above every view of the stack (their orders are 100 per view).
constexpr int kPanelSortingOrder = 30000;

// An empty callback is skipped, and a standard exception is logged and goes no further, so the
// caller's next steps, such as DestroySelf after onFinish, still run.
void Guarded(const FlyPanelController::FlyPanelCallback& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    GameUtil::LogError(std::string(FlyPanelController::ERROR_PREFIX) + e.what());
  }
}

// The full-screen panel draws through the UI camera, above the views.
void PutOnUICamera(engine::Node& panel) {
  auto* canvas = panel.GetComponent<engine::Canvas>();
  if (!canvas) return;
  if (!engine::SortingLayer::Exists(UIManager::LAYER_FORWARD_UI)) engine::SortingLayer::Add(UIManager::LAYER_FORWARD_UI);
  // Drawn the way the views are: like the canvas above them when there is one (a canvas root
  // kept across scene loads may have outlived its camera and draw as an overlay), else
  // through the UI camera.
  engine::Node* viewsRoot = UIManager::HasInstance() ? UIManager::Instance().GetCanvasRoot() : nullptr;
  engine::Canvas* views = viewsRoot ? viewsRoot->GetComponent<engine::Canvas>() : nullptr;
  if (views) {
    canvas->SetRenderMode(views->renderMode());
    canvas->SetWorldCamera(views->worldCamera());
  } else {
    // Without a views canvas the camera comes from the UIManager, or is looked up by its tag when
    // there is no manager or it has no camera.
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    engine::Camera* camera = UIManager::HasInstance() ? UIManager::Instance().GetUICamera() : nullptr;
    canvas->SetWorldCamera(camera ? camera : engine::Camera::FindWithTag(UIManager::UI_CAMERA_TAG));
  }
  canvas->SetSortingLayerName(UIManager::LAYER_FORWARD_UI);
  // The panel's own layer and order count only with override sorting on.
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kPanelSortingOrder);
  UIManager::setTransformLayer(&panel, UIManager::LAYER_FORWARD_UI_INDEX());
}

}  // namespace

void FlyPanelController::Awake() {
  prepared_.clear();
  for (FlyLevel level : {FlyLevel::Level_1, FlyLevel::Level_2, FlyLevel::Level_3}) {
    // A list is added even when the level's panel is missing, so the lists stay in level order and
    // showAnim can use the level as index.
    auto& places = prepared_.emplace_back();
    if (engine::Node* group = getLevelPanel(level)) {
      for (std::size_t i = 0; i < group->childCount(); ++i) places.push_back(group->GetChild(i)->rect().localPosition());
      group->SetActive(false);
    }
  }
  if (engine::Image* one = oneSprite.get()) one->node()->SetActive(false);
}

// The loop is played through AudioManager, so a panel destroyed in mid-flight has to stop it here.
void FlyPanelController::OnDestroy() { StopCollectSound(); }

FlyPanelController* FlyPanelController::Create(const char* templatePath, engine::Node* parent) {
  engine::Node* panel = engine::Templates::Instantiate(templatePath, parent);
  if (!panel) return nullptr;
  auto* controller = panel->GetComponent<FlyPanelController>();
  if (!controller) {
    GameUtil::LogError(std::string(ERROR_PREFIX) + templatePath + " has no FlyPanelController");
    // The unusable copy is removed again, and the return below then hands back null, as for a
    // template that could not be instantiated.
    engine::Node::Destroy(panel);
  }
  return controller;
}

FlyPanelController* FlyPanelController::showFlyAnim(engine::Vector3 startPoint, engine::Vector3 secondPoint,
                                                    engine::Vector3 endPoint, std::int32_t number,
                                                    FlyPanelCoinCallback coinCallback) {
  FlyPanelController* panel = Create(PANEL_TEMPLATE, nullptr);
  if (!panel) return nullptr;
  PutOnUICamera(*panel->node());
  panel->showAnim(startPoint, secondPoint, endPoint, getFlyLevelByNumber(number), std::move(coinCallback));
  return panel;
}

FlyPanelController* FlyPanelController::showFlyAnimInTargetPanel(engine::Node* parentPanel, engine::Vector3 startPoint,
                                                                 engine::Vector3 secondPoint, engine::Vector3 endPoint,
                                                                 std::int32_t number,
                                                                 FlyPanelCoinCallback coinCallback) {
  // Without a panel to fly in, the full-screen panel shows the same.
  if (!parentPanel) return showFlyAnim(startPoint, secondPoint, endPoint, number, std::move(coinCallback));
  FlyPanelController* panel = Create(LEVELS_TEMPLATE, parentPanel);
  if (!panel) return nullptr;
  // Position and scale are set before showAnim, because the jump height and the items' targets are
  // worked out from the panel's transform.
  panel->node()->rect().SetLocalPosition({0, 0});
  panel->node()->rect().SetLocalScale({1, 1});
  panel->node()->SetLayer(parentPanel->layer());
  UIManager::setTransformLayer(panel->node(), parentPanel->layer());
  panel->showAnim(startPoint, secondPoint, endPoint, getFlyLevelByNumber(number), std::move(coinCallback));
  return panel;
}

// Takes the callbacks by reference because they are called here only on failure. On success the
// caller still holds them and moves them into the animation, so neither runs twice.
FlyPanelController* FlyPanelController::OneSpritePanel(const FlyPanelCallback& onStart, const FlyPanelCallback& onFinish) {
  FlyPanelController* panel = Create(PANEL_TEMPLATE, nullptr);
  if (!panel) {
    // The flight cannot be shown; what waits for its landing still happens.
    Guarded(onStart);
    Guarded(onFinish);
    return nullptr;
  }
  PutOnUICamera(*panel->node());
  return panel;
}

FlyPanelController* FlyPanelController::showFlySprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 fromPoint,
                                                      engine::Vector3 endPoint, FlyPanelCallback onStart,
                                                      FlyPanelCallback onFinish) {
  FlyPanelController* panel = OneSpritePanel(onStart, onFinish);
  if (panel) panel->flyOneSprite(std::move(sprite), fromPoint, endPoint, std::move(onStart), std::move(onFinish));
  return panel;
}

FlyPanelController* FlyPanelController::showOneSpriteJumpAndFadeOutAnim(std::shared_ptr<engine::Sprite> sprite,
                                                                        engine::Vector3 point, engine::Vector3 endPoint,
                                                                        FlyPanelCallback onStart,
                                                                        FlyPanelCallback onFinish) {
  FlyPanelController* panel = OneSpritePanel(onStart, onFinish);
  if (panel) panel->showOneSpriteJumpAndFadeOut(std::move(sprite), point, endPoint, std::move(onStart), std::move(onFinish));
  return panel;
}

// Each bound belongs to the lower level: 100 gives Level_1, 101 and 1000 give Level_2, 1001 gives
// Level_3. Zero and negative numbers also give Level_1.
FlyPanelController::FlyLevel FlyPanelController::getFlyLevelByNumber(std::int32_t number) {
  if (number <= 100) return FlyLevel::Level_1;
  if (number <= 1000) return FlyLevel::Level_2;
  return FlyLevel::Level_3;
}

engine::Node* FlyPanelController::getLevelPanel(FlyLevel level) const {
  switch (level) {
    case FlyLevel::Level_1: return panelLevel1.get();
    case FlyLevel::Level_2: return panelLevel2.get();
    case FlyLevel::Level_3: return panelLevel3.get();
  }
  return nullptr;
}

std::int32_t FlyPanelController::getFlyObjectCount(FlyLevel level) const {
  engine::Node* group = getLevelPanel(level);
  return group ? static_cast<std::int32_t>(group->childCount()) : 0;
}

// The tweens work on world positions, so the height is multiplied by the panel's world scale: at a
// scale of 0.5 the jump is half as high in world units and looks the same relative to the panel.
float FlyPanelController::JumpPower(float power) const { return power * JUMP_UNIT * node()->rect().lossyScale().y; }

void FlyPanelController::showAnim(engine::Vector3 start, engine::Vector3 second, engine::Vector3 end, FlyLevel level,
                                  FlyPanelCoinCallback coinCallback) {
  // Kept in the member because flyAnim needs it only after the burst has ended.
  endPoint = end;
  engine::Node* group = getLevelPanel(level);
  // With no items there is nothing to fly: the panel goes away and coinCallback is not called.
  if (!group || group->childCount() == 0) {
    DestroySelf();
    return;
  }
  group->SetActive(true);
  group->rect().SetPosition(start.xy());
  // The group stands at start, so TransformPoint gives an item's place around start, and the
  // offset shifts it to the same place around second. With start (0, 0), second (100, 50), place
  // (10, -5) and no scaling or rotation, the target is (110, 45).
  const engine::Vector2 offset = (second - start).xy();
  const auto& places = prepared_[static_cast<std::size_t>(level)];
  auto burst = engine::Tweens::Sequence(Handle());
  for (std::size_t i = 0; i < group->childCount(); ++i) {
    engine::Node* item = group->GetChild(i);
    item->SetActive(true);
    // An item added after Awake has no recorded place; it uses the group's origin and so lands on
    // second itself.
    const engine::Vector2 place = i < places.size() ? places[i] : engine::Vector2{};
    const engine::Vector2 target = group->rect().TransformPoint(place) + offset;
    // The items all leave from the one start point, whatever their place in the template.
    item->rect().SetPosition(start.xy());
    // Item i starts i * FLY_DELAY after the first, so the jumps overlap instead of following one
    // another.
    burst.Insert(static_cast<double>(i) * FLY_DELAY, engine::DOJump(item, target, JumpPower(1), 2, JUMP_DURATION));
  }
  // The pause counts from the end of the last jump; only then does the second stage begin.
  burst.AppendInterval(BURST_PAUSE)
      .OnStart([] { AudioManager::PlayOneShot(eAudioId::coin_drop); })
      .OnComplete([this, level, coinCallback = std::move(coinCallback)] { flyAnim(level, coinCallback); });
}

void FlyPanelController::flyAnim(FlyLevel level, FlyPanelCoinCallback coinCallback) {
  engine::Node* group = getLevelPanel(level);
  // Asked again because the burst took time and the group may have changed. It also keeps count -
  // 1 below from wrapping round at zero.
  if (!group || group->childCount() == 0) {
    DestroySelf();
    return;
  }
  const engine::Vector2 target = endPoint.xy();
  const std::size_t count = group->childCount();
  // The time between the first landing and the last: item i lands at i * FLY_DELAY + FLY_DURATION,
  // so five items span four delays. coinCallback receives it with each landing.
  const float animTime = FLY_DELAY * static_cast<float>(count - 1);
  auto flight = engine::Tweens::Sequence(Handle());
  for (std::size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * FLY_DELAY;
    // Held as a Ref because the item may be destroyed before its landing callback runs; Arrive
    // then gets null and still reports the landing.
    engine::Ref<engine::Node> item(group->GetChild(i));
    // One flash: an odd number of flashes ends on the target.
    flight.Insert(at, engine::DOMove(item.get(), target, FLY_DURATION).SetEase(engine::Ease::OutFlash, 1));
    flight.InsertCallback(at + FLY_DURATION, [this, item, i, count, animTime, coinCallback] {
      Arrive(item.get(), i, count, animTime, coinCallback);
    });
  }
  // Appended after the last landing, so the sound fades once all the items are in.
  flight.Append(FadeCollectSound())
      .AppendCallback([this] {
        if (engine::AudioSource* sound = audioSource.get()) sound->Stop();
      })
      .OnComplete([this] {
        // Stopping the sound above does not clear audioSource. While it is held, another
        // SOUND_FADE passes before the source is given back and the panel goes.
        if (!audioSource) {
          DestroySelf();
          return;
        }
        FadeCollectSound().OnComplete([this] {
          StopCollectSound();
          DestroySelf();
        });
      });
}

void FlyPanelController::Arrive(engine::Node* item, std::size_t index, std::size_t count, float animTime,
                                const FlyPanelCoinCallback& coinCallback) {
  if (item) item->SetActive(false);
  // First is tested before Last: three items give First, Normal, Last, while a single item gives
  // First alone.
  const CoinType type = index == 0 ? CoinType::First : (index + 1 == count ? CoinType::Last : CoinType::Normal);
  if (type == CoinType::First) StartCollectSound();
  if (!coinCallback) return;
  try {
    coinCallback(type, animTime);
  } catch (const std::exception& e) {
    GameUtil::LogError(std::string(ERROR_PREFIX) + e.what());
  }
}

void FlyPanelController::StartCollectSound() {
  // Ends a loop that is still held before audioSource is overwritten, as nothing could stop it
  // afterwards.
  StopCollectSound();
  audioSource = AudioManager::PlayLoop(eAudioId::coin_collect);
  if (engine::AudioSource* sound = audioSource.get()) sound->SetVolume(SOUND_VOLUME);
}

// May be called with no sound held, as when OnDestroy follows a finished flight. The reset also
// tells flyAnim that no source is left.
void FlyPanelController::StopCollectSound() {
  AudioManager::Stop(audioSource);
  audioSource.reset();
}

// Looks up audioSource at each step, not when the tween is made: flyAnim builds the fade before
// the first landing has started the sound.
engine::Tween FlyPanelController::FadeCollectSound() {
  return engine::DOVirtual::Float(Handle(), SOUND_VOLUME, 0, SOUND_FADE, [this](float volume) {
    if (engine::AudioSource* sound = audioSource.get()) sound->SetVolume(volume);
  });
}

// Sets the picture and its starting point but leaves it hidden; ShowPicture reveals it when the
// sequence starts. Null means the template has no single picture.
engine::Image* FlyPanelController::PrepareOneSprite(const std::shared_ptr<engine::Sprite>& sprite,
                                                    engine::Vector3 point) {
  engine::Image* one = oneSprite.get();
  if (!one) return nullptr;
  one->SetSprite(sprite);
  one->node()->rect().SetPosition(point.xy());
  return one;
}

namespace {

// Shows the single picture at its native size as its animation starts.
void ShowPicture(engine::Image* one, const std::shared_ptr<engine::Sprite>& sprite) {
  one->node()->SetActive(true);
  one->SetSprite(sprite);
  // Without a sprite there is no native size to take, so the size stays as it is.
  if (sprite) one->SetNativeSize();
}

}  // namespace

void FlyPanelController::flyOneSprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 point,
                                      engine::Vector3 end, FlyPanelCallback onStart, FlyPanelCallback onFinish) {
  AnimateOneSprite(sprite, point, std::move(onStart), std::move(onFinish),
                   [&](engine::TweenSequence& s, engine::Image* one) {
                     s.Append(engine::DOMove(one->node(), end.xy(), SINGLE_FLY_DURATION).SetEase(engine::Ease::InExpo));
                   });
}

void FlyPanelController::showOneSpriteJumpAndFadeOut(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 point,
                                                     engine::Vector3 end, FlyPanelCallback onStart,
                                                     FlyPanelCallback onFinish) {
  AnimateOneSprite(sprite, point, std::move(onStart), std::move(onFinish),
                   [&](engine::TweenSequence& s, engine::Image* one) {
                     constexpr double fadeAt = JUMP_DURATION + STAY_DURATION;
                     // The jump's target is the point where the picture already stands, so it hops
                     // in place. The interval then stretches the sequence to fadeAt, where the
                     // fade and the rise or fall to end.y begin together; end.x is not used.
                     s.Append(engine::DOJump(one->node(), point.xy(), JumpPower(1), 1, JUMP_DURATION))
                         .AppendInterval(STAY_DURATION)
                         .Insert(fadeAt, engine::DOFade(one, 0, FADEOUT_DURATION))
                         .Insert(fadeAt, engine::DOMoveY(one->node(), end.y, FADEOUT_DURATION));
                   });
}

void FlyPanelController::showOneSprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 point,
                                       FlyPanelCallback firstFlyReach, FlyPanelCallback lastFlyReach) {
  AnimateOneSprite(sprite, point, std::move(firstFlyReach), std::move(lastFlyReach),
                   [&](engine::TweenSequence& s, engine::Image* one) {
                     // Two hops in place, then 0.2 s of rest. firstFlyReach is called as the hops
                     // start and lastFlyReach after the rest.
                     s.Append(engine::DOJump(one->node(), point.xy(), JumpPower(1), 2, JUMP_DURATION)).AppendInterval(0.2);
                   });
}

void FlyPanelController::AnimateOneSprite(const std::shared_ptr<engine::Sprite>& sprite, engine::Vector3 point,
                                          FlyPanelCallback onStart, FlyPanelCallback onFinish,
                                          const std::function<void(engine::TweenSequence&, engine::Image*)>& steps) {
  engine::Image* one = PrepareOneSprite(sprite, point);
  // Without a picture both callbacks still run, in order and at once, so whatever waits on them
  // goes on.
  if (!one) {
    Guarded(onStart);
    Guarded(onFinish);
    DestroySelf();
    return;
  }
  auto s = engine::Tweens::Sequence(Handle());
  steps(s, one);
  s.OnStart([one, sprite, onStart = std::move(onStart)] {
     ShowPicture(one, sprite);
     Guarded(onStart);
   }).OnComplete([this, onFinish = std::move(onFinish)] {
    Guarded(onFinish);
    DestroySelf();
  });
}

void FlyPanelController::DestroySelf() {
  // Several paths lead here, so the flag keeps a second call from starting another timer.
  if (destroying_) return;
  destroying_ = true;
  node()->SetActive(false);
  // The panel is hidden at once but destroyed only after DESTROY_DELAY. The Ref covers a node that
  // has gone by other means in the meantime.
  engine::Ref<engine::Node> panel(node());
  engine::TimerExtensions::AttachTimer(*node(), DESTROY_DELAY, [panel] {
    if (engine::Node* n = panel.get()) engine::Node::Destroy(n);
  });
}

void RegisterFlyPanelController() {
  engine::ComponentRegistry::Register<FlyPanelController>(
      "FlyPanelController",
      [](FlyPanelController& panel, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("FlyPanelController", settings, reader);
        BindField(read, "panelLevel1", panel.panelLevel1);
        BindField(read, "panelLevel2", panel.panelLevel2);
        BindField(read, "panelLevel3", panel.panelLevel3);
        BindField(read, "oneSprite", "Image", panel.oneSprite);
        read.Finish();
      });
}
