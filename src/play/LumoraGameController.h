#pragma once
// The play of one level in the play scene: it wires the two pictures, the row of
// found-markers and the effects to the rules of the play and to the rest of the game. The
// rules live apart from the scene: the countdown (PlayCountdown), the finds (FindProgress),
// the guides (PlayGuides) and the zoom and pan (PictureZoom); the effects are FlyEffect and
// WrongTapMarker. The controller takes the input (taps, drags, pinches, the wheel and the
// zoom keys), the UI events and messages of the play, and ends the play by completion or
// time-out for GameMgr. One instance lives in the play scene and is reached through
// Instance() while it is loaded; another level played in the same scene reuses it
// (ResetGame).

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Timer.h"
#include "platform/scene/Ref.h"
#include "play/FindProgress.h"
#include "play/ItemStatus.h"
#include "play/PlayCountdown.h"
#include "play/PlayGuides.h"
#include "ui/stUIEventParams.h"
#include "util/MonoSingleton.h"

namespace engine {
class CanvasGroup;
class Node;
class PointerEventData;
}  // namespace engine

class HUIEvent;

namespace Games::Lumora {

class BtnItme;
class GameClickPoint;
class GameItem;

class LumoraGameController : public SingleSceneMonoSingleton<LumoraGameController> {
  // Declared first: the read-only views below refer to them.
  PlayCountdown countdown_;
  FindProgress finds_;
  PlayGuides guides_;
  bool isOver_ = false;
  bool isPause_ = false;

public:
  std::string TypeName() const override { return "LumoraGameController"; }

  // Sets up and starts a play of GameMgr's current level.
  void StartGame();
  // Pauses the timer, then StartGame().
  void ResetGame();
  // Continue after a time-out: `addTime` more seconds, finds kept.
  void ResurgenceGame(std::int32_t addTime);
  // A difference button was tapped.
  void OnClick(std::int32_t index, BtnItme* clickBtn);
  // A picture was tapped outside every difference; `position` in screen pixels.
  void OnClickError(engine::Vector2 position);
  void OnBeginDrag(engine::PointerEventData& eventData);
  void OnDrag(engine::PointerEventData& eventData);
  void OnEndDrag(engine::PointerEventData& eventData);
  // Zooms both pictures, clamped to [1, 3], about their centres.
  void SetScale(float scale, bool isAnim);
  // Zooms both pictures, clamped to [1, 3], keeping what is under the screen point `screen`
  // where it is when that point is on a picture (else about the centres).
  void ZoomAt(float scale, engine::Vector2 screen);
  // Enables or disables the hint button; the stand-by hint shows while it is disabled.
  void SetHint(bool value);
  // Places the stand-by hint over the screen position of the real hint button.
  void SetFakeBtnPos(engine::Node* hintBtn);
  // Flips both mask components of both pictures.
  void OnMaskClick();
  // Ends the play; GameMgr::LevelComplete(isTimeout) follows 0.2 s later.
  void GameOver(bool isTimeout);
  ItemStatus Get(std::int32_t index) const { return finds_.Get(index); }
  // Setting Click also plays that index's sound.
  void Set(std::int32_t index, ItemStatus status);

  // Applies a change of `t` seconds to the countdown and publishes it.
  void RefreshTime(std::int32_t t, bool isEffect);
  // Picks the lowest open difference as the guide's target; runs CheckGuide after `delay`.
  void WaitCheckGuideIndex(bool isCheckGuide, float delay);
  void CheckGuide();
  void StartGuide(bool isHand, float duration);
  void StopGuide(std::int32_t index);
  // Flies the effect from `from` to `to` (world units of the screen layer), around a circle
  // first when `hasCircle`; `onFinish` runs once on arrival.
  void ShowClickEffect(float moveTime, engine::Vector3 from, engine::Vector3 to, bool hasCircle,
                       std::function<void()> onFinish);

  // The uId and required finds of the level being played.
  std::int32_t levelId() const { return levelId_; }
  // The stars the last won play earned (0 before a win or after a time-out).
  std::int32_t earnedStars() const { return earnedStars_; }
  std::int32_t wrongTaps() const { return wrongTaps_; }
  std::int32_t successCnt() const { return finds_.successCnt(); }
  // Number of differences of the level.
  std::int32_t itemCount() const { return finds_.count(); }

  // The rules' state of the play.
  const PlayCountdown& countdown() const { return countdown_; }
  const FindProgress& finds() const { return finds_; }
  const PlayGuides& guides() const { return guides_; }
  bool isDrag() const { return isDrag_; }
  float lastScale() const { return lastScale_; }
  bool isTimerRunning() const { return timer_ && !timer_->isPaused() && !timer_->isDone(); }

  // Views of the play's state under its own names (the state dump reads them). Only the
  // seconds left may be written from outside (the frame benchmark keeps its play going).
  std::int32_t& gameTime = countdown_.gameTime;
  const std::map<std::int32_t, ItemStatus>& itemDic = finds_.itemDic();
  const std::int32_t& clickIndex = finds_.clickIndex();
  const bool& isOver = isOver_;
  const bool& isPause = isPause_;

  // The scene's parts, set by the play scene.
  engine::Ref<GameItem> item1;
  engine::Ref<GameItem> item2;
  engine::Ref<GameClickPoint> clickPoint;
  engine::Ref<engine::Node> clickErrObj;
  engine::Ref<engine::CanvasGroup> clickErrCG;
  engine::Ref<engine::Node> fakeHint;
  engine::Ref<engine::Node> guideMaskGo;
  engine::Ref<engine::Node> redPackageBtn;
  // Template of the effect that flies to a marker; empty for none.
  std::string effectTemplate;
  // The layer the wrong-tap marker and the fly effects live in (screen layer).
  engine::Ref<engine::Node> effectLayer;
  engine::Ref<engine::Node> slider;
  engine::Ref<engine::Node> inputField;
  engine::Ref<engine::Node> btnToLevel;
  engine::Ref<engine::Node> btnMask;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  bool CheckComplete();
  // After a time-out: rings the differences not found on both pictures and goes on to the
  // result after kRevealSeconds or at the first tap; false when every difference was found.
  bool RevealMissed();
  // A win: the stars it earned (LevelStars), kept as the level's best when better.
  void RecordStars();
  void EndReveal();
  void HideMissed();
  void ShowGuideMask(bool value);
  void StampInput();
  void OnHintEvent(HUIEvent& uiEvent);
  void OnResetEvent(HUIEvent& uiEvent);
  void OnPlayState(const std::any& param);
  void CheckUnInputGuide();
  // The wheel zooms about the pointer, + and - about the centres.
  void CheckZoomInput();
  void PlayEndSequence();
  bool IsMine() const;

  engine::Timer::Ptr timer_;
  stUIEventParams timeParamsTemplate_;
  std::int32_t levelId_ = 0;
  engine::Timer::Ptr revealTimer_;
  std::int32_t wrongTaps_ = 0;
  bool continued_ = false;
  std::int32_t earnedStars_ = 0;
  bool isDrag_ = false;
  float lastDistance_ = 0;
  float lastScale_ = 1;
  engine::Vector2 lastOnePos_{}, lastTwoPos_{}, lastSinglePos_{};
};

}  // namespace Games::Lumora
