#include "platform/scene/RectTransform.h"

#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/scene/Node.h"

using engine::Node;
using engine::Rect;
using engine::Vector2;

namespace {

class RectTransformTest : public testsupport::HostTest {
protected:
  // A 1080 x 1920 screen-space root with its pivot at the bottom-left corner.
  Node* Screen() {
    Node* root = Node::Create("screen");
    root->rect().SetRootOverride(true, {1080, 1920}, engine::Affine2D{});
    root->rect().SetPivot({0, 0});
    return root;
  }
};

void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  Node* screen = Screen();
  Node* bar = Node::Create("bar", screen);
  auto& r = bar->rect();
  // Stretched across the top: full width, 200 high, hanging from the top edge.
  r.SetAnchors({0, 1}, {1, 1});
  r.SetPivot({0.5f, 1});
  r.SetSizeDelta({-40, 200});
  r.SetAnchoredPosition({0, -10});
  EXPECT_EQ(r.size(), Vector2(1040, 200));
  EXPECT_EQ(r.rect(), Rect(-520, -200, 1040, 200));
  ExpectNear(r.position(), {540, 1910});
  Vector2 corners[4];
  r.GetWorldCorners(corners);
  ExpectNear(corners[0], {20, 1710});
  ExpectNear(corners[2], {1060, 1910});

  Node* stretched = Node::Create("fill", bar);
  stretched->rect().StretchToParent();
  EXPECT_EQ(stretched->rect().size(), Vector2(1040, 200));
  stretched->rect().SetSizeWithCurrentAnchors(0, 500);
  EXPECT_EQ(stretched->rect().size().x, 500);
}

TEST_F(RectTransformTest, RotationAndScaleComposeDownTheTree) {
  Node* screen = Screen();
  Node* pic = Node::Create("picture", screen);
  pic->rect().SetAnchors({0, 0}, {0, 0});
  pic->rect().SetAnchoredPosition({540, 960});
  pic->rect().SetSizeDelta({400, 200});
  pic->rect().SetLocalScale({2, 2});
  pic->rect().SetLocalRotation(90);
  Node* dot = Node::Create("dot", pic);
  dot->rect().SetAnchoredPosition({50, 0});
  // (50, 0) scaled by 2 and turned a quarter counter-clockwise: (0, 100) from the centre.
  ExpectNear(dot->rect().position(), {540, 1060});
  EXPECT_NEAR(dot->rect().worldRotation(), 90, 1e-3);
  ExpectNear(dot->rect().lossyScale(), {2, 2});
  // Round trip through the inverse.
  Vector2 world{700, 900};
  ExpectNear(dot->rect().TransformPoint(dot->rect().InverseTransformPoint(world)), world);
  // The picture's rectangle, 800 x 400 on screen but turned: contains points by its own axes.
  EXPECT_TRUE(pic->rect().ContainsWorldPoint({540 + 190, 960 + 390}));   // inside after the turn
  EXPECT_FALSE(pic->rect().ContainsWorldPoint({540 + 390, 960 + 190}));  // inside only if unturned
}

TEST_F(RectTransformTest, CachedMatricesFollowChangesAnywhereAbove) {
  Node* screen = Screen();
  Node* a = Node::Create("a", screen);
  a->rect().SetAnchors({0, 0}, {0, 0});
  Node* b = Node::Create("b", a);
  b->rect().SetAnchoredPosition({10, 0});
  ExpectNear(b->rect().position(), {10, 0});  // a at the screen's bottom-left corner
  a->rect().SetAnchoredPosition({100, 100});
  ExpectNear(b->rect().position(), {110, 100});
  a->rect().SetLocalScale({3, 1});
  ExpectNear(b->rect().position(), {130, 100});
  b->rect().SetPosition({0, 0});
  ExpectNear(b->rect().position(), {0, 0});
  ExpectNear(b->rect().anchoredPosition(), {-100.0f / 3.0f, -100});
}

}  // namespace
