#pragma once
// LoadingGameView: the cover shown in the play scene while a level is being set up. On enter
// it keeps its context, shows itself and its native ad slot, and starts the icon circling;
// on exit it hides the slot and itself and stops the icon. The centre and ok buttons close
// it. Template settings (node paths): "icon", "centerBtn", "okBtn", besides the view ones.
//
// The icon circles the position it had when the view was first entered (its centre), in the icon's
// parent space: 12 points 50 units from the centre, starting straight up and stepping -30
// degrees about the screen normal (clockwise on screen), one turn every 2 seconds, linear,
// endlessly. The centre is kept, so showing the view again does not shift the ring.

#include <memory>
#include <string>
#include <vector>

#include "launch/scenes/LoadingGameContext.h"
#include "launch/scenes/SceneComponents.h"  // RegisterSceneViews
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/BaseView.h"

class LoadingGameView : public BaseView {
public:
  static constexpr float ICON_RADIUS = 50;
  static constexpr int ICON_POINTS = 12;
  static constexpr float ICON_STEP_DEGREES = -30;
  static constexpr double ICON_TURN_SECONDS = 2;

  // The closed ring about `centre`: ICON_POINTS points, then the first again.
  static std::vector<engine::Vector2> IconRing(engine::Vector2 centre);

  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;

  engine::Ref<engine::Node> icon;
  engine::Ref<engine::Node> centerBtn;
  engine::Ref<engine::Node> okBtn;

  std::string TypeName() const override { return "LoadingGameView"; }

private:
  void StartIconAnimation();
  void OnCloseClicked();
  void BindButtons(bool bind);

  engine::Tween iconTween_;
  bool hasCentre_ = false;
  engine::Vector2 iconCentre_{};
};
