// Scroll views: clamped movement stays within the edges, elastic movement stretches past
// them and springs back, inertia carries a flick on, normalized positions.

#include <cmath>

#include "WidgetFixture.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"

namespace widgettest {
namespace {

using engine::ScrollRect;
using Movement = engine::ScrollRect::MovementType;

// A 400 × 400 viewport at the screen centre over a 400 × 1200 column whose top starts at
// the viewport's top: the content can move up by 800.
class ScrollRectTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Node* canvas = MakeCanvas("canvas");
    view = MakeImage("view", canvas, {0, 0}, {400, 400})->node();
    view->AddComponent<engine::RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    content = MakeRect("content", view, {0, 0}, {400, 1200});
    content->rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    content->rect().SetPivot({0.5f, 1});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
  }
  float y() const { return content->rect().anchoredPosition().y; }
  // A slow drag (no fling left over) by dy screen pixels from the view's centre.
  void SlowDrag(float dy) {
    Vector2 from{540, 960};
    Down(from);
    for (int i = 1; i <= 10; ++i) MoveTo(from + Vector2{0, dy * static_cast<float>(i) / 10});
    Frames(30);  // held still: the drag's speed decays
    Up(from + Vector2{0, dy});
  }

  Node* view = nullptr;
  Node* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ClampedMovementStopsAtTheEdges) {
  scroll->SetMovementType(Movement::Clamped);
  scroll->SetInertia(false);
  struct Case {
    const char* what;
    float drag;
    float end;
  };
  const Case cases[] = {
      {"down past the top edge", -150, 0},
      {"up within the content", 300, 300},
      {"further up past the bottom edge", 700, 800},
      {"back down a little", -100, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlowDrag(c.drag);
    Frames(10);
    EXPECT_NEAR(y(), c.end, 1e-3f);
  }
}

TEST_F(ScrollRectTest, ElasticMovementStretchesPastTheEdgeAndReturns) {
  scroll->SetMovementType(Movement::Elastic);
  scroll->SetInertia(false);
  Vector2 from{540, 960};
  Down(from);
  for (int i = 1; i <= 5; ++i) MoveTo(from + Vector2{0, -20.0f * static_cast<float>(i)});
  // Pulled 100 px down past the top edge: the content follows, but less than the finger.
  float stretched = y();
  EXPECT_LT(stretched, -10);
  EXPECT_GT(stretched, -100);
  // Further pulls stretch further but ever less per pixel.
  MoveTo(from + Vector2{0, -200});
  float further = y();
  EXPECT_LT(further, stretched);
  EXPECT_GT(further - stretched, -100);
  Up(from + Vector2{0, -200});
  // Released, it springs back to the edge, steadily, without overshooting.
  float last = y();
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    EXPECT_GE(y(), last);
    EXPECT_LE(y(), 0);
    last = y();
  }
  EXPECT_NEAR(y(), 0, 0.05f);  // the spring's last fraction of a pixel takes a little longer
  // Within the content an elastic view stays where it is left.
  float start = y();
  SlowDrag(250);
  Frames(60);
  EXPECT_NEAR(y(), start + 250, 1e-3f);
}

TEST_F(ScrollRectTest, InertiaCarriesAFlickOnAndSlowsDown) {
  scroll->SetMovementType(Movement::Clamped);
  Vector2 from{540, 960};
  Down(from);
  for (int i = 1; i <= 4; ++i) MoveTo(from + Vector2{0, 30.0f * static_cast<float>(i)});
  float atRelease = y();
  EXPECT_NEAR(atRelease, 120, 1e-3f);  // the content follows the finger exactly
  Up(from + Vector2{0, 120});
  float speed = scroll->velocity().y;
  EXPECT_GT(speed, 0);
  float last = atRelease;
  int frames = 0;
  while (scroll->velocity().y != 0 && frames < 600) {
    Frames(1);
    ++frames;
    EXPECT_GE(y(), last);
    EXPECT_LE(scroll->velocity().y, speed);
    speed = scroll->velocity().y;
    last = y();
  }
  EXPECT_GT(y(), atRelease + 50);  // it went on after the finger left
  EXPECT_LT(frames, 600);          // and came to rest
  EXPECT_LE(y(), 800);
  // Without inertia a release stops it where the finger left it.
  scroll->SetInertia(false);
  float before = y();
  Down(from);
  for (int i = 1; i <= 4; ++i) MoveTo(from + Vector2{0, -30.0f * static_cast<float>(i)});
  Up(from + Vector2{0, -120});
  Frames(30);
  EXPECT_NEAR(y(), before - 120, 1e-3f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheBottomEndToTheTopEnd) {
  Frames(1);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);  // top of the content shown
  struct Case {
    float normalized;
    float y;
  };
  for (Case c : {Case{0, 800}, Case{0.25f, 600}, Case{1, 0}, Case{0.5f, 400}}) {
    SCOPED_TRACE(c.normalized);
    scroll->SetVerticalNormalizedPosition(c.normalized);
    EXPECT_NEAR(y(), c.y, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-5f);
  }
  std::vector<Vector2> seen;
  scroll->onValueChanged.Add([&](Vector2 p) { seen.push_back(p); });
  Frames(1);
  content->rect().SetAnchoredPosition({0, 200});
  Frames(1);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back().y, 0.75f, 1e-5f);
}

}  // namespace
}  // namespace widgettest
