// The play scene "GameLUMORA" as the game loads it: its canvas and camera, the hidden test
// controls, and one hidden button per rectangle on each picture whose own area is exactly
// the difference's rectangle enlarged by 1.2 and rotated, at any zoom and pan.

#include <gtest/gtest.h>

#include <cmath>

#include "PlayTestSupport.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/RectMask2D.h"
#include "play/BtnItme.h"
#include "play/GameItem.h"
#include "play/HintButton.h"
#include "platform/widgets/Button.h"
#include "progress/GameData.h"

namespace playtest {
namespace {

using Games::Lumora::BtnItme;
using Games::Lumora::GameItem;
using Games::Lumora::ItemStatus;

// A root of the play scene, or of the scene kept across loads (where the view stack moves
// the canvas root it adopts).
engine::Node* FindRoot(const std::string& name) {
  // The active scene is searched first, so its root wins if both scenes have one of that name.
  // Only roots are compared, not their children, and the result is null when neither scene has it.
  for (engine::Scene* scene : {&engine::SceneManager::GetActiveScene(), &engine::SceneManager::DontDestroyOnLoadScene()})
    for (engine::Node* root : scene->GetRootGameObjects())
      if (root->name() == name) return root;
  return nullptr;
}

// A point of the difference's rectangle in its picture's local space: (fx, fy) in -1..1
// across the rectangle enlarged by 1.2, turned by its angle about its centre.
engine::Vector2 RectPoint(const GameItem& item, const peskel::ConfigRect& r, float fx, float fy) {
  // std::cos and std::sin take radians, while the configuration gives the angle in degrees.
  const float a = static_cast<float>(r.angle) * 3.14159265f / 180;
  const engine::Vector2 half{1.2f * r.w / 2 * fx, 1.2f * r.h / 2 * fy};
  const engine::Vector2 turned{half.x * std::cos(a) - half.y * std::sin(a), half.x * std::sin(a) + half.y * std::cos(a)};
  // The configuration gives the rectangle's centre from the picture's top left corner with y
  // downwards, while local space starts at the picture's middle with y upwards. In a picture of
  // 1000 by 800, for example, (300, 260) becomes (-200, 140).
  const engine::Vector2 centre{r.x - item.size.x / 2, -(r.y - item.size.y / 2)};
  return centre + turned;
}

// Starts a level in the loaded scene and compares what the scene holds with the configuration it
// came from. Expected positions come from RectPoint, which works from the rectangle alone, so the
// buttons' transforms and the hit tests are checked against a calculation of their own. StartLevel
// has to come first in each test, since the controller and its pictures are used right after it.
class PlaySceneTest : public PlayTest {};

TEST_F(PlaySceneTest, SceneHasItsCanvasRootUiCameraAndHiddenTestControls) {
  StartLevel(1);
  engine::Node* canvasRoot = FindRoot("CanvasRoot");
  ASSERT_NE(canvasRoot, nullptr);
  // Two separate canvases are on screen, the root and the controller's own node. Both need the
  // same reference resolution, or their contents would scale differently.
  for (engine::Node* canvas : {canvasRoot, Controller().node()}) {
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr) << canvas->name();
    EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{1080, 1920})) << canvas->name();
  }
  engine::Camera* camera = engine::Camera::FindWithTag("uiCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->Culls(engine::LayerMask::NameToLayer("OutUI")));
  EXPECT_FALSE(camera->Culls(engine::LayerMask::NameToLayer("UI")));
  EXPECT_FALSE(camera->Culls(engine::LayerMask::NameToLayer("ForwardUI")));
  for (const auto& control : {Controller().slider, Controller().inputField, Controller().btnToLevel}) {
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->activeSelf()) << control->name();
  }
  // The first picture above the second.
  EXPECT_GT(Controller().item1->node()->rect().position().y, Controller().item2->node()->rect().position().y);
}

TEST_F(PlaySceneTest, EachPictureHasOneButtonPerRectangleWhereTheRectangleSays) {
  StartLevel(1);
  const auto& rects = Level().GetRects();
  ASSERT_FALSE(rects.empty());
  for (GameItem* item : {Controller().item1.get(), Controller().item2.get()}) {
    ASSERT_EQ(item->itemDic.size(), rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE("difference " + std::to_string(i));
      BtnItme* b = item->Get(static_cast<std::int32_t>(i));
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->index, static_cast<std::int32_t>(i));
      const engine::RectTransform& rt = b->node()->rect();
      // The size stays that of the configuration, and the enlargement is in the scale alone. A
      // rectangle of 160 by 80 thus takes taps over 192 by 96; enlarging the size as well would
      // apply the 1.2 twice.
      EXPECT_EQ(rt.size(), (engine::Vector2{float(rects[i].w), float(rects[i].h)}));
      EXPECT_EQ(rt.localPosition(), RectPoint(*item, rects[i], 0, 0));
      EXPECT_EQ(rt.localRotation(), float(rects[i].angle));
      EXPECT_EQ(rt.localScale(), (engine::Vector2{1.2f, 1.2f}));
      // The guide is a child turned back by the button's angle, so it stands upright on a turned
      // difference: 30 and -30 add up to 0.
      EXPECT_EQ(b->guide->node()->rect().localRotation(), -float(rects[i].angle));
      EXPECT_FALSE(b->guide->node()->activeSelf());
      EXPECT_FALSE(b->click->node()->activeSelf());
    }
  }
}

TEST_F(PlaySceneTest, HitTestIsTheEnlargedTurnedRectangleAtAnyZoomAndPan) {
  // One rectangle is turned each way, so that a wrong sign of the angle shows up.
  const std::vector<peskel::ConfigRect> rects{{300, 260, 160, 80, 30}, {760, 520, 120, 120, -45}};
  StartLevel(1, [&](peskel::GameConfigLevel& level) {
    level.SetRects(rects);
    level.SetNoClickGuideTime(0);
    level.SetSuccessCnt(3);
  });
  struct Case {
    float fx, fy;
    bool inside;
  };
  // The fractions are of the enlarged half size. For the first rectangle that is 96 by 48, so 0.95
  // lies at 91.2, beyond the plain half width of 80, and fails if the enlargement is lost. The
  // point at 1.05 across lies outside the turned rectangle but inside its upright bounding box, so
  // a test that ignored the turn would fail too.
  const Case cases[] = {{0, 0, true},       {0.95f, 0.95f, true}, {-0.95f, 0.9f, true},
                        {1.05f, 0, false},  {0, -1.08f, false},   {1.03f, 1.03f, false}};
  struct View {
    float zoom;
    engine::Vector2 pan;
  };
  auto frameOf = [](const GameItem& item) -> engine::RectMask2D& {
    return *item.node()->parent()->GetComponent<engine::RectMask2D>();
  };
  // The unzoomed view can add at most 2 pictures * 2 rectangles * 6 points = 24, so a higher count
  // proves that points were also checked while zoomed in.
  int checked = 0;
  for (const View v : {View{1, {}}, View{2, {120, -80}}, View{3, {-400, 300}}}) {
    Controller().SetScale(v.zoom, false);
    for (GameItem* item : {Controller().item1.get(), Controller().item2.get()}) item->SetMove(v.pan);
    Frames(1);
    for (int picture : {1, 2}) {
      GameItem* item = (picture == 1 ? Controller().item1 : Controller().item2).get();
      for (std::size_t i = 0; i < rects.size(); ++i) {
        for (const Case& c : cases) {
          SCOPED_TRACE("zoom " + std::to_string(v.zoom) + " picture " + std::to_string(picture) + " rect " +
                       std::to_string(i) + " at " + std::to_string(c.fx) + "," + std::to_string(c.fy));
          // The picture's own transform carries the zoom and the pan, so the same local point is
          // used in each view and only its place on the screen moves.
          const engine::Vector2 screen = item->node()->rect().TransformPoint(RectPoint(*item, rects[i], c.fx, c.fy));
          if (!frameOf(*item).ContainsScreenPoint(screen)) continue;  // panned out of the frame
          ++checked;
          engine::RaycastResult hit;
          // Points outside a difference must still hit something within the frame; what is checked
          // for them is that the node hit has no BtnItme.
          ASSERT_TRUE(engine::CanvasRenderer::Raycast(screen, hit));
          const BtnItme* button = hit.node ? hit.node->GetComponent<BtnItme>() : nullptr;
          if (c.inside) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->index, static_cast<std::int32_t>(i));
          } else {
            EXPECT_EQ(button, nullptr);
          }
        }
      }
    }
  }
  // Zoomed in, part of each picture is out of its frame; most points stay in view.
  EXPECT_GT(checked, 2 * 2 * 6) << "no point checked zoomed in";
}

TEST_F(PlaySceneTest, InjectedTapJustInsideTheEnlargedCornerFindsTheDifference) {
  const std::vector<peskel::ConfigRect> rects{{300, 260, 160, 80, 30}, {760, 520, 120, 120, 0}};
  StartLevel(1, [&](peskel::GameConfigLevel& level) {
    level.SetRects(rects);
    level.SetNoClickGuideTime(0);
  });
  // A tap too soon after another input does not count as a wrong tap, and the first tap below has
  // to cost time.
  WaitPastInputGuard();
  GameItem* item = Controller().item2.get();
  const int left = Controller().gameTime;
  // The enlarged half width is 96, so 1.04 lies at 99.84, less than 4 units past the edge. This
  // tap comes before the find because the status must still be None after it.
  Tap(item->node()->rect().TransformPoint(RectPoint(*item, rects[0], 1.04f, 0)));
  EXPECT_EQ(Controller().Get(0), ItemStatus::None);
  EXPECT_EQ(Controller().gameTime, left - Controller().countdown().errRmTime()) << "just outside is a wrong tap";
  // Near the corner, at 92.16 by 46.08 from the centre, the tap is outside the plain rectangle (80
  // by 40) and is found only through the enlargement.
  Tap(item->node()->rect().TransformPoint(RectPoint(*item, rects[0], 0.96f, -0.96f)));
  EXPECT_EQ(Controller().Get(0), ItemStatus::Click);
}

TEST_F(PlaySceneTest, StandByHintShowsExactlyWhileHintsAreDisabledWhereTheRealOneIs) {
  StartLevel(1, [](peskel::GameConfigLevel& level) { level.SetNoClickGuideTime(0); });
  engine::Node* standBy = Controller().fakeHint.get();
  ASSERT_NE(standBy, nullptr);
  // Going off, on and off again covers the change in both directions, whatever the state was at
  // the start. The stand-by button is the opposite of the hint state, so exactly one of the two is
  // offered.
  for (bool on : {false, true, false}) {
    Controller().SetHint(on);
    EXPECT_EQ(hints.back(), on);
    EXPECT_EQ(standBy->activeSelf(), !on);
  }
  auto* copy = standBy->GetComponent<HintButton>();
  ASSERT_NE(copy, nullptr);
  // The stand-by button carries a HintButton of its own and has to show the same offer as the real
  // one: the text while a free hint is left, otherwise the ad icon, and not both.
  EXPECT_EQ(copy->hintText->activeSelf(), GameData::Instance().HasFreeHint());
  EXPECT_NE(copy->hintText->activeSelf(), copy->adIcon->activeSelf());

  engine::Node* real = engine::Node::Create("RealHint", FindRoot("CanvasRoot"));
  real->rect().SetAnchoredPosition({-222, -333});
  Frames(1);
  Controller().SetFakeBtnPos(real);
  // Positions are compared in the scene and not as anchored positions, which depend on each node's
  // parent and anchors.
  EXPECT_EQ(standBy->rect().position(), real->rect().position());
}

TEST_F(PlaySceneTest, MaskButtonFlipsBothMasksOfBothPictures) {
  StartLevel(1);
  ASSERT_TRUE(Controller().btnMask);
  auto* button = Controller().btnMask->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  // The first press turns the masks off and the second turns them on again, so they start enabled.
  // One press has to reach all four masks, or the two pictures would no longer match.
  for (bool expected : {false, true}) {
    button->onClick.Invoke();
    for (GameItem* item : {Controller().item1.get(), Controller().item2.get()}) {
      EXPECT_EQ(item->mask1->enabled(), expected);
      EXPECT_EQ(item->mask2->enabled(), expected);
    }
  }
}

}  // namespace
}  // namespace playtest
