// Layout groups place their children exactly; fitters size to content; only dirty layouts
// are rebuilt, in the layout pass.

#include <cmath>

#include "WidgetFixture.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/layout/ContentSizeFitter.h"
#include "platform/widgets/layout/GridLayoutGroup.h"
#include "platform/widgets/layout/HorizontalOrVerticalLayoutGroup.h"
#include "platform/widgets/layout/LayoutElement.h"

namespace widgettest {
namespace {

using engine::Rect;
using engine::TextAnchor;

// A child's rectangle as offsets from the container's top-left corner: left, top, width,
// height (y grows downwards, as layouts count).
struct Placed {
  float left, top, width, height;
};

Placed PlacedIn(Node* container, Node* child) {
  Vector2 c[4];
  child->rect().GetWorldCorners(c);
  Vector2 tl = container->rect().InverseTransformPoint(c[1]);
  Vector2 br = container->rect().InverseTransformPoint(c[3]);
  Rect box = container->rect().rect();
  return {tl.x - box.xMin(), box.yMax() - tl.y, br.x - tl.x, tl.y - br.y};
}

void ExpectPlaced(Node* container, Node* child, Placed want) {
  Placed got = PlacedIn(container, child);
  SCOPED_TRACE(child->name());
  EXPECT_NEAR(got.left, want.left, 1e-3f);
  EXPECT_NEAR(got.top, want.top, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class LayoutTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    canvas = MakeCanvas("canvas");
    container = MakeRect("container", canvas, {0, 0}, {400, 600});
  }
  // Children A 100 × 50, B 120 × 60, C 80 × 40, as preferred sizes and as own sizes.
  std::vector<Node*> ThreeChildren() {
    const Vector2 sizes[] = {{100, 50}, {120, 60}, {80, 40}};
    const char* names[] = {"A", "B", "C"};
    std::vector<Node*> out;
    for (int i = 0; i < 3; ++i) {
      Node* n = MakeRect(names[i], container, {0, 0}, sizes[i]);
      auto* e = n->AddComponent<engine::LayoutElement>();
      e->SetPreferredWidth(sizes[i].x);
      e->SetPreferredHeight(sizes[i].y);
      out.push_back(n);
    }
    return out;
  }
  Node* canvas = nullptr;
  Node* container = nullptr;
};

// Container 400 × 600, padding left 10, right 20, top 30, bottom 40, spacing 5. The preferred
// column is 30 + 50 + 5 + 60 + 5 + 40 + 40 = 230 high.
TEST_F(LayoutTest, VerticalGroupPlacesChildrenExactly) {
  struct Case {
    const char* what;
    TextAnchor alignment;
    bool expandWidth, expandHeight;
    Placed a, b, c;
  };
  const float third = 370.0f / 3;  // the 600 - 230 spare pixels shared by three flexible children
  const Case cases[] = {
      {"upper left", TextAnchor::UpperLeft, false, false, {10, 30, 100, 50}, {10, 85, 120, 60}, {10, 150, 80, 40}},
      // Centred: the column starts at 30 + (600 - 230) / 2 = 215; each child centred in 370.
      {"middle centre", TextAnchor::MiddleCenter, false, false,
       {145, 215, 100, 50}, {135, 270, 120, 60}, {155, 335, 80, 40}},
      {"lower right", TextAnchor::LowerRight, false, false,
       {280, 400, 100, 50}, {260, 455, 120, 60}, {300, 520, 80, 40}},
      {"expanded", TextAnchor::UpperLeft, true, true,
       {10, 30, 370, 50 + third}, {10, 85 + third, 370, 60 + third}, {10, 150 + 2 * third, 370, 40 + third}},
  };
  auto kids = ThreeChildren();
  auto* group = container->AddComponent<engine::VerticalLayoutGroup>();
  group->SetPadding({10, 20, 30, 40});
  group->SetSpacing(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    group->SetChildAlignment(c.alignment);
    group->SetChildForceExpandWidth(c.expandWidth);
    group->SetChildForceExpandHeight(c.expandHeight);
    Frames(1);
    ExpectPlaced(container, kids[0], c.a);
    ExpectPlaced(container, kids[1], c.b);
    ExpectPlaced(container, kids[2], c.c);
    EXPECT_FLOAT_EQ(group->preferredHeight(), 230);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 150);  // widest child 120 + padding 30
  }
}

// Without control the children keep their own sizes; the row (100 + 120 + 80 + 2 × 5 = 310
// wide) sits at the right, each child centred vertically in the padded height.
TEST_F(LayoutTest, HorizontalGroupWithoutSizeControlKeepsChildSizes) {
  auto kids = ThreeChildren();
  for (Node* k : kids) k->GetComponent<engine::LayoutElement>()->SetEnabled(false);
  auto* group = container->AddComponent<engine::HorizontalLayoutGroup>();
  group->SetPadding({10, 20, 30, 40});
  group->SetSpacing(5);
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  group->SetChildAlignment(TextAnchor::MiddleRight);
  Frames(1);
  ExpectPlaced(container, kids[0], {70, 270, 100, 50});
  ExpectPlaced(container, kids[1], {175, 265, 120, 60});
  ExpectPlaced(container, kids[2], {300, 275, 80, 40});
}

TEST_F(LayoutTest, InactiveAndIgnoringChildrenAreLeftOut) {
  auto kids = ThreeChildren();
  auto* group = container->AddComponent<engine::VerticalLayoutGroup>();
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  kids[0]->SetActive(false);
  kids[1]->GetComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
  kids[1]->rect().SetAnchoredPosition({7, 7});
  Frames(1);
  ExpectPlaced(container, kids[2], {0, 0, 80, 40});
  EXPECT_EQ(kids[1]->rect().anchoredPosition(), (Vector2{7, 7}));
}

// Cells 100 × 50, spacing 10 × 5, padding left 10 / top 20, three columns, seven children.
TEST_F(LayoutTest, GridPlacesCellsByCornerAndAxis) {
  using G = engine::GridLayoutGroup;
  struct Case {
    const char* what;
    G::Corner corner;
    G::Axis axis;
    TextAnchor alignment;
    // Column and row of child i.
    std::function<std::pair<int, int>(int)> cell;
    float startLeft;
  };
  const Case cases[] = {
      {"upper left, rows first", G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft,
       [](int i) { return std::pair{i % 3, i / 3}; }, 10},
      {"upper right", G::Corner::UpperRight, G::Axis::Horizontal, TextAnchor::UpperLeft,
       [](int i) { return std::pair{2 - i % 3, i / 3}; }, 10},
      {"lower left", G::Corner::LowerLeft, G::Axis::Horizontal, TextAnchor::UpperLeft,
       [](int i) { return std::pair{i % 3, 2 - i / 3}; }, 10},
      {"columns first", G::Corner::UpperLeft, G::Axis::Vertical, TextAnchor::UpperLeft,
       [](int i) { return std::pair{i / 3, i % 3}; }, 10},
      // The 320-wide block centred: 10 + (400 - 10 - 320) / 2 = 45.
      {"centred block", G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperCenter,
       [](int i) { return std::pair{i % 3, i / 3}; }, 45},
  };
  std::vector<Node*> kids;
  for (int i = 0; i < 7; ++i) kids.push_back(MakeRect("cell" + std::to_string(i), container, {0, 0}, {1, 1}));
  auto* grid = container->AddComponent<G>();
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 5});
  grid->SetPadding({10, 0, 20, 0});
  grid->SetConstraint(G::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    grid->SetChildAlignment(c.alignment);
    Frames(1);
    for (int i = 0; i < 7; ++i) {
      auto [col, row] = c.cell(i);
      ExpectPlaced(container, kids[i],
                   {c.startLeft + 110 * static_cast<float>(col), 20 + 55 * static_cast<float>(row), 100, 50});
    }
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 20 + 3 * 55 - 5);
    EXPECT_FLOAT_EQ(grid->preferredWidth(), 10 + 3 * 110 - 10);
  }
}

TEST_F(LayoutTest, ContentSizeFitterSizesTheGroupToItsContentAsItGrows) {
  auto kids = ThreeChildren();
  auto* group = container->AddComponent<engine::VerticalLayoutGroup>();
  group->SetPadding({10, 20, 30, 40});
  group->SetSpacing(5);
  group->SetChildForceExpandHeight(false);
  container->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  Frames(1);
  EXPECT_FLOAT_EQ(container->rect().size().y, 230);
  EXPECT_FLOAT_EQ(container->rect().size().x, 400);  // unconstrained axis untouched
  // A new row is picked up in the next layout pass.
  Node* d = MakeRect("D", container, {0, 0}, {10, 10});
  d->AddComponent<engine::LayoutElement>()->SetPreferredHeight(100);
  Frames(1);
  EXPECT_FLOAT_EQ(container->rect().size().y, 335);
  ExpectPlaced(container, d, {10, 195, 370, 100});
  // A child's preferred size changing does too.
  kids[0]->GetComponent<engine::LayoutElement>()->SetPreferredHeight(10);
  Frames(1);
  EXPECT_FLOAT_EQ(container->rect().size().y, 295);
}

TEST_F(LayoutTest, FitterSizesTextToItsMeasuredWidth) {
  Node* label = MakeRect("label", canvas, {0, 0}, {10, 10});
  auto* text = label->AddComponent<engine::Text>();
  text->SetFontSize(20);
  text->SetText("abc你好");  // 3 × 10 + 2 × 20
  auto* fitter = label->AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  Frames(1);
  EXPECT_EQ(label->rect().size(), (Vector2{70, 20}));
  text->SetText("abc你好\nxy");
  Frames(1);
  EXPECT_EQ(label->rect().size(), (Vector2{70, 40}));
}

// Layout happens in the layout pass only, and only for layouts that are dirty: a child moved
// by hand stays where it is until something makes its group dirty.
TEST_F(LayoutTest, OnlyDirtyLayoutsAreRebuiltInTheLayoutPass) {
  auto kids = ThreeChildren();
  auto* group = container->AddComponent<engine::VerticalLayoutGroup>();
  group->SetChildForceExpandHeight(false);
  group->SetChildForceExpandWidth(false);
  Frames(1);
  ExpectPlaced(container, kids[1], {0, 50, 120, 60});
  kids[1]->rect().SetAnchoredPosition(kids[1]->rect().anchoredPosition() + Vector2{33, 0});
  Frames(3);
  ExpectPlaced(container, kids[1], {33, 50, 120, 60});
  group->SetSpacing(10);
  ExpectPlaced(container, kids[1], {33, 50, 120, 60});  // not before the layout pass
  Frames(1);
  ExpectPlaced(container, kids[1], {0, 60, 120, 60});
}

}  // namespace
}  // namespace widgettest
