/*
 * Shows a cover whose icon runs round a closed path while it is open. OnEnter binds the buttons
 * and starts the tween, and OnExit undoes both. A click pops the view through UIPopSelf.
 */
#include "launch/scenes/LoadingGameView.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/widgets/Button.h"
#include "util/GameUtil.h"

namespace {

// Gives null both for an unset node and for one without a Button; BindButtons skips either.
engine::Button* ButtonOn(const engine::Ref<engine::Node>& node) {
  return node ? node->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

std::vector<engine::Vector2> LoadingGameView::IconRing(engine::Vector2 centre) {
  const engine::Vector3 pivot{centre.x, centre.y, 0};
  const engine::Vector3 top{centre.x, centre.y + ICON_RADIUS, 0};
  std::vector<engine::Vector2> ring;
  for (int i = 0; i < ICON_POINTS; ++i) {
    // With the centre at (0, 0), i = 0 gives (0, 50) and i = 3, turned by -90 degrees, gives (50,
    // 0).
    engine::Vector3 p = GameUtil::V3RotateAround(top, static_cast<float>(i) * ICON_STEP_DEGREES, pivot, {0, 0, 1});
    ring.push_back({p.x, p.y});
  }
  // The thirteenth entry equals the first, so the path ends where its next loop begins.
  ring.push_back(ring.front());
  return ring;
}

void LoadingGameView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetContext(context);
  SetActive(true);
  BaseView::OnEnter(context);  // shows the native ad slot when the view has one
  BindButtons(true);
  StartIconAnimation();
}

void LoadingGameView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnExit(context);  // hides the native ad slot
  BindButtons(false);
  iconTween_.Kill();
  SetActive(false);
}

void LoadingGameView::StartIconAnimation() {
  engine::Node* iconNode = icon.get();
  if (!iconNode) return;
  iconTween_.Kill();
  // Must be read before SetLocalPosition below moves the icon, or a ring point would be taken for
  // the centre.
  if (!hasCentre_) {
    iconCentre_ = iconNode->rect().localPosition();
    hasCentre_ = true;
  }
  std::vector<engine::Vector2> ring = IconRing(iconCentre_);
  iconNode->rect().SetLocalPosition(ring.front());
  iconTween_ = engine::DOLocalPath(iconNode, ring, ICON_TURN_SECONDS).SetEase(engine::Ease::Linear).SetLoops(-1);
}

void LoadingGameView::OnCloseClicked() { UIPopSelf(); }

void LoadingGameView::BindButtons(bool bind) {
  for (engine::Button* button : {ButtonOn(centerBtn), ButtonOn(okBtn)}) {
    if (!button) continue;
    // Removing first keeps a repeated bind from adding the handler twice.
    button->onClick.Remove({this, &LoadingGameView::OnCloseClicked});
    if (bind) button->onClick.Add({this, &LoadingGameView::OnCloseClicked});
  }
}
