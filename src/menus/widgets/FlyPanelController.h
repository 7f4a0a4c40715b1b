#pragma once
// FlyPanelController: the reward animations in which pictures (coins, a vitality icon)
// burst out of a point and fly to a counter. Each entry point makes a panel from its
// template, plays once and removes the panel (hidden at once, destroyed 2 s later).
//
//   FlyPanelController::showFlyAnim(from, from + Vector3(0, 160), counterIcon, 5,
//       [](FlyPanelController::CoinType type, float animTime) { ... count up ... });
//
// The burst: the group of item pictures for the amount (getFlyLevelByNumber) stands at the
// start point; each item jumps (two hops) to its place in the group moved by secondPoint −
// startPoint, 0.02 s after the one before, with the sound "coin_drop". The flight: each item
// flies to the end point in 0.6 s, 0.02 s after the one before; on arrival it is hidden and
// the callback hears First (item 0, which also starts the looping "coin_collect"), Normal or
// Last (the last item), each with the group's whole arrival time, 0.02 × (items − 1). A
// group of one item hears First only. An exception from the callback is logged
// ("FlyPanelAnim: ...") and the flight goes on. The looping sound fades out and stops after
// the last arrival, and with the panel at the latest.
//
// Points are world positions. The templates: "View/Fly/FlyPanel.prefab" (a full-screen panel
// with a canvas of its own, drawn by the UI camera above the views) and
// "View/Fly/FlyPanelLevels.prefab" (the same without a canvas, placed inside a view). Both carry
// the component with the fields "panelLevel1", "panelLevel2", "panelLevel3" (nodes whose
// children are the item pictures, in the places they burst to) and "oneSprite" (an Image).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/sound/AudioSource.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Image.h"

class FlyPanelController : public engine::Component {
public:
  enum class FlyLevel : std::int32_t { Level_1 = 0, Level_2 = 1, Level_3 = 2 };
  enum class CoinType : std::int32_t { First = 0, Normal = 1, Last = 2 };
  using FlyPanelCallback = std::function<void()>;
  using FlyPanelCoinCallback = std::function<void(CoinType coinType, float animTime)>;

  static constexpr float JUMP_DURATION = 0.5f;
  static constexpr float STAY_DURATION = 2.0f;
  static constexpr float FADEOUT_DURATION = 0.5f;
  static constexpr float FLY_DELAY = 0.02f;
  static constexpr float FLY_DURATION = 0.6f;
  static constexpr float SINGLE_FLY_DURATION = 1.0f;
  static constexpr float BURST_PAUSE = 0.1f;
  static constexpr float SOUND_VOLUME = 0.8f;
  static constexpr float SOUND_FADE = 0.2f;
  static constexpr float DESTROY_DELAY = 2.0f;
  // A jump of power 1 rises one unit of the UI camera, a tenth of the design height.
  static constexpr float JUMP_UNIT = 192.0f;
  static constexpr const char* PANEL_TEMPLATE = "View/Fly/FlyPanel.prefab";
  static constexpr const char* LEVELS_TEMPLATE = "View/Fly/FlyPanelLevels.prefab";
  static constexpr const char* ERROR_PREFIX = "FlyPanelAnim: ";

  engine::Ref<engine::Node> panelLevel1;
  engine::Ref<engine::Node> panelLevel2;
  engine::Ref<engine::Node> panelLevel3;
  engine::Ref<engine::Image> oneSprite;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Vector3 endPoint;

  // Each returns the panel's controller, or nullptr when its template cannot be made.
  static FlyPanelController* showFlyAnim(engine::Vector3 startPoint, engine::Vector3 secondPoint,
                                         engine::Vector3 endPoint, std::int32_t number,
                                         FlyPanelCoinCallback coinCallback);
  static FlyPanelController* showFlyAnimInTargetPanel(engine::Node* parentPanel, engine::Vector3 startPoint,
                                                      engine::Vector3 secondPoint, engine::Vector3 endPoint,
                                                      std::int32_t number, FlyPanelCoinCallback coinCallback);
  // One picture from fromPoint to endPoint in 1 s (exponential ease-in), shown at its native
  // size; onStart as it sets off, onFinish as it lands.
  static FlyPanelController* showFlySprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 fromPoint,
                                           engine::Vector3 endPoint, FlyPanelCallback onStart,
                                           FlyPanelCallback onFinish);
  // One picture jumps in place, stays 2 s, then fades out in 0.5 s while rising (or sinking)
  // to endPoint's height.
  static FlyPanelController* showOneSpriteJumpAndFadeOutAnim(std::shared_ptr<engine::Sprite> sprite,
                                                             engine::Vector3 point, engine::Vector3 endPoint,
                                                             FlyPanelCallback onStart, FlyPanelCallback onFinish);

  // Level_1 up to 100, Level_2 up to 1000, Level_3 above.
  static FlyLevel getFlyLevelByNumber(std::int32_t number);
  engine::Node* getLevelPanel(FlyLevel level) const;
  std::int32_t getFlyObjectCount(FlyLevel level) const;
  std::int32_t get(FlyLevel level) const { return getFlyObjectCount(level); }

  void showAnim(engine::Vector3 start, engine::Vector3 second, engine::Vector3 end, FlyLevel level,
                FlyPanelCoinCallback coinCallback);
  void flyAnim(FlyLevel level, FlyPanelCoinCallback coinCallback);
  void flyOneSprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 point, engine::Vector3 end,
                    FlyPanelCallback onStart, FlyPanelCallback onFinish);
  void showOneSpriteJumpAndFadeOut(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 point,
                                   engine::Vector3 end, FlyPanelCallback onStart, FlyPanelCallback onFinish);
  // Two hops in place and 0.2 s more; firstFlyReach as it starts, lastFlyReach at the end.
  void showOneSprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 point, FlyPanelCallback firstFlyReach,
                     FlyPanelCallback lastFlyReach);

  // Hides the panel and destroys it 2 s later.
  void DestroySelf();

  std::string TypeName() const override { return "FlyPanelController"; }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  static FlyPanelController* Create(const char* templatePath, engine::Node* parent);
  // A panel on the UI camera for one picture's flight, or nullptr after running both callbacks.
  static FlyPanelController* OneSpritePanel(const FlyPanelCallback& onStart, const FlyPanelCallback& onFinish);
  void Arrive(engine::Node* item, std::size_t index, std::size_t count, float animTime,
              const FlyPanelCoinCallback& coinCallback);
  void StartCollectSound();
  void StopCollectSound();
  engine::Tween FadeCollectSound();
  float JumpPower(float power) const;
  engine::Image* PrepareOneSprite(const std::shared_ptr<engine::Sprite>& sprite, engine::Vector3 point);
  // One picture's sequence: `steps` lay it out; it shows the picture and calls onStart when it
  // starts, onFinish and the panel's end when it completes. Without the picture both callbacks
  // run at once and the panel goes.
  void AnimateOneSprite(const std::shared_ptr<engine::Sprite>& sprite, engine::Vector3 point, FlyPanelCallback onStart,
                        FlyPanelCallback onFinish,
                        const std::function<void(engine::TweenSequence&, engine::Image*)>& steps);

  // The place each item of each group bursts to, in its group, as the template lays it out.
  std::vector<std::vector<engine::Vector2>> prepared_;
  bool destroying_ = false;
};

// Registers "FlyPanelController" for templates (fields above).
void RegisterFlyPanelController();
