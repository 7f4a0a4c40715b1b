// Rotate spinning about the vertical axis, PageView settling on pages after drags, and
// GridScroller recycling its pool of items as the view scrolls.

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../platform/widgets/WidgetFixture.h"
#include "platform/scene/Template.h"
#include "platform/widgets/ScrollRect.h"
#include "ui/GridScroller.h"
#include "ui/PageView.h"
#include "ui/Rotate.h"

namespace {

using engine::Node;
using engine::ScrollRect;
using engine::Vector2;

// Supplies the simulated clock that turns the coin in steps.
class RotateTest : public widgettest::WidgetTest {};

TEST_F(RotateTest, TurnsAboutTheVerticalAxisAtAHundredDegreesASecondKeepingItsPlaneAngle) {
  Node* coin = Node::Create("coin");
  coin->rect().SetLocalScale({2, 1});
  coin->rect().SetLocalRotation(30);
  auto* rotate = coin->AddComponent<Rotate>();
  struct Case {
    double seconds;  // time run since the last row
    float angle;
    float scaleX;
  };
  // The angle adds up over the rows and wraps at 360: 60, 90, 180, then 360 read as 0. The width
  // is the starting scale 2 times the cosine, so 60 degrees gives 1 and 180 gives -2. It has to
  // come from the remembered starting scale, because a width worked out from the current one could
  // not recover from the 0 at 90 degrees.
  const Case cases[] = {{0.6, 60, 1}, {0.3, 90, 0}, {0.9, 180, -2}, {1.8, 0, 2}};
  for (const Case& c : cases) {
    Run(c.seconds, 0.1);
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(rotate->angle_y, c.angle, 1e-3f);
    EXPECT_NEAR(coin->rect().localScale().x, c.scaleX, 1e-4f);
    EXPECT_FLOAT_EQ(coin->rect().localScale().y, 1);
    EXPECT_FLOAT_EQ(coin->rect().localRotation(), 30);
  }
}

// Five 400-wide pages side by side in a 400 × 400 viewport at the screen centre: page i
// rests at normalized position i / 4.
class PageViewTest : public widgettest::WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Node* canvas = MakeCanvas("canvas");
    view = MakeImage("view", canvas, {0, 0}, {400, 400})->node();
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetVertical(false);
    // Content of 2000 in a 400 viewport leaves 1600 to scroll, so one page is 400 / 1600 = 0.25.
    // The left anchor and pivot put page 0 in view at the start.
    Node* content = MakeRect("content", view, {0, 0}, {2000, 400});
    content->rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    content->rect().SetPivot({0, 0.5f});
    for (int i = 0; i < 5; ++i) MakeRect("page" + std::to_string(i), content, {200.0f + 400 * i, 0}, {400, 400});
    scroll->SetContent(content);
    pages = view->AddComponent<PageView>();
    pages->OnPageChanged = [this](int index) { reported.push_back(index); };
  }
  // A slow drag by dx screen pixels from the view's centre, held still before release.
  void SlowDrag(float dx) {
    const Vector2 from{540, 960};
    Down(from);
    // Ten equal steps, with a negative dx pulling the content left towards later pages.
    for (int i = 1; i <= 10; ++i) MoveTo(from + Vector2{dx * static_cast<float>(i) / 10, 0});
    Frames(30);
    Up(from + Vector2{dx, 0});
  }
  float position() const { return scroll->horizontalNormalizedPosition(); }

  Node* view = nullptr;
  ScrollRect* scroll = nullptr;
  PageView* pages = nullptr;
  std::vector<int> reported;
};

TEST_F(PageViewTest, ADragSettlesOnThePageItWouldCarryOnTo) {
  // No page is current before the first settle. That is why coming to rest on page 0 in the first
  // row still counts as a change and is reported.
  EXPECT_EQ(pages->currentPageIndex, -1);
  EXPECT_EQ(pages->PageCount(), 5);
  struct Case {
    const char* what;
    float dx;
    int page;
  };
  // A drag of 100 px moves 0.0625; taken three times more it reaches 0.25, page 1. A drag
  // of 40 px (0.025, carried to 0.1) is nearer page 0.
  const Case cases[] = {{"short drag back to the first page", -40, 0},
                        {"a quarter page carries to the next page", -100, 1},
                        {"another quarter page", -100, 2},
                        {"back by a quarter page", 100, 1}};
  // Rows build on each other: the third starts at 0.25, is dragged to 0.3125 and carried to 0.5,
  // page 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlowDrag(c.dx);
    // Long enough for the glide to end, which IsMoving confirms below.
    Run(0.3);
    EXPECT_EQ(pages->currentPageIndex, c.page);
    EXPECT_NEAR(position(), c.page / 4.0f, 1e-3f);
    EXPECT_FALSE(pages->IsMoving());
  }
  EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 1}));
}

TEST_F(PageViewTest, PagingCallsClampToThePagesAndReportOnlyChanges) {
  Frames(1);
  pages->pageTo(3);
  // Read without running a frame, so pageTo has to jump at once.
  EXPECT_NEAR(position(), 0.75f, 1e-4f);
  pages->pageToNext();
  // The index changes as the glide begins; the position catches up during the following run.
  EXPECT_EQ(pages->currentPageIndex, 4);
  Run(0.3);
  EXPECT_NEAR(position(), 1.0f, 1e-3f);
  pages->pageToNext();  // already the last page
  // A negative target is clamped to page 0, and pageToPrev from there has nowhere to go, so
  // neither it nor the call on the last page adds a report.
  pages->smoothPageTo(-5);
  Run(0.3);
  EXPECT_NEAR(position(), 0.0f, 1e-3f);
  pages->pageToPrev();
  EXPECT_EQ(reported, (std::vector<int>{3, 4, 0}));
}

// A 300 × 300 vertical viewport over a grid of 100 × 100 items, three to a row: the pool
// holds four rows of three.
class GridScrollerTest : public widgettest::WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Serves the cell template from memory, 100 x 100 in size, and reports every other path as not
    // found.
    engine::Templates::SetSource([](const std::string& path) -> std::optional<std::string> {
      if (path != "Cells/Cell.prefab") return std::nullopt;
      return std::string(R"({"root": {"rect": {"sizeDelta": [100, 100]}}})");
    });
    Node* canvas = MakeCanvas("canvas");
    view = MakeImage("view", canvas, {0, 0}, {300, 300})->node();
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    // Clamped movement keeps the content from being pulled past its ends, where rows would have no
    // valid index.
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    content = MakeRect("content", view, {0, 0}, {300, 0});
    scroll->SetContent(content);
    grid = view->AddComponent<GridScroller>();
    // The prefab and the column count have to be in place before a test calls Init, which builds
    // the pool from them.
    grid->_itemPrefab = "Cells/Cell.prefab";
    grid->constraintCount = 3;
    Frames(1);
  }
  // Logs calls in order, so tests can check both which indices were filled and in what sequence.
  GridScroller::OnChange Recorder() {
    return [this](Node* item, int index) { changes.emplace_back(item, index); };
  }
  // Keyed by index and limited to active items, so the first and last entries are the ends of the
  // visible range. Two active items with the same index would collapse into one, which the size
  // checks would reveal.
  std::map<int, Node*> Shown() const {
    std::map<int, Node*> shown;
    for (const auto& item : grid->items())
      if (item->activeSelf()) shown[grid->IndexOf(item.get())] = item.get();
    return shown;
  }

  Node* view = nullptr;
  Node* content = nullptr;
  ScrollRect* scroll = nullptr;
  GridScroller* grid = nullptr;
  std::vector<std::pair<Node*, int>> changes;
};

TEST_F(GridScrollerTest, FillsThePoolAndRefillsOnlyItemsThatMoveToANewIndex) {
  grid->Init(Recorder(), 100, {0, 1});
  ASSERT_EQ(grid->items().size(), 12u);
  // 100 items in threes need 34 rows, the last one partly filled, hence 34 x 100 = 3400.
  EXPECT_FLOAT_EQ(content->rect().sizeDelta().y, 3400);
  ASSERT_EQ(changes.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(changes[i].second, i);

  changes.clear();
  // At 150 the first row in view is row 1, so the pool covers rows 1 to 4, indices 3 to 14. Only
  // row 0 has left, and its three items are reused for 12, 13 and 14.
  content->rect().SetAnchoredPosition({0, 150});  // scrolled down by a row and a half
  Frames(1);
  std::vector<int> refilled;
  for (const auto& [item, index] : changes) refilled.push_back(index);
  EXPECT_EQ(refilled, (std::vector<int>{12, 13, 14}));
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 12u);
  EXPECT_EQ(shown.begin()->first, 3);
  EXPECT_EQ(shown.rbegin()->first, 14);
  // Index 13: row 4, column 1.
  EXPECT_EQ(shown.at(13)->rect().anchoredPosition(), (Vector2{150, -450}));

  changes.clear();
  // An explicit refresh calls back for the whole pool although no index has changed, as is needed
  // when the data behind the items changes.
  grid->RefreshCurrent();
  EXPECT_EQ(changes.size(), 12u);
}

TEST_F(GridScrollerTest, HidesItemsPastTheLastIndexAndClearsThePool) {
  grid->Init(Recorder(), 7, {0, 1});
  // Seven items take three rows, 300 units, with two places in the last row left empty.
  EXPECT_FLOAT_EQ(content->rect().sizeDelta().y, 300);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown.rbegin()->first, 6);
  // Hidden pool items get no callback, so the handler never sees an index past the data.
  EXPECT_EQ(changes.size(), 7u);
  grid->Clear();
  EXPECT_TRUE(grid->items().empty());
  EXPECT_EQ(grid->itemCount(), 0);
}

}  // namespace
