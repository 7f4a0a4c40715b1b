// The launcher, the tutorial level and its result screen as a player sees them: the
// launcher's title, tip and a bar that fills; both pictures drawn inside their rectangles,
// the Chinese level title, and a countdown that changes on screen; after the win, the result
// screen over the pictures with its win decoration and next button.

#include "fixtures/Looking.h"
#include "launch/LauncherView.h"
#include "platform/widgets/Text.h"
#include "play/GameView.h"

namespace wholegame {
namespace {

class LookScreensTest : public LookTest {};

TEST_F(LookScreensTest, LauncherShowsItsTitleItsTipAndABarThatFills) {
  ASSERT_TRUE(StepUntil([](const nlohmann::json&) { return LauncherView::_instance != nullptr; }, 5));
  Advance(2 * kFrame);
  LauncherView& launcher = *LauncherView::_instance;
  ASSERT_TRUE(launcher.tipText && launcher.sliderProgress);
  const Picture early = Shot("launcher-early");

  engine::Node* title = NodeExtension::FindChild(launcher.node(), "Title");
  ASSERT_NE(title, nullptr);
  EXPECT_GT(DrawnShare(*title), 0.05) << "the title's letters are drawn in its rectangle";
  EXPECT_GT(DrawnShare(*launcher.tipText->node()), 0.03) << "the tip's letters are drawn: " << launcher.tipText->text();

  // The bar's fill covers more of the bar once the launch has gone on.
  engine::Node* fillArea = NodeExtension::FindChild(launcher.sliderProgress->node(), "FillArea");
  ASSERT_NE(fillArea, nullptr);
  const Box bar = BoundsOf(*fillArea);
  EXPECT_LT(FillShare(early, bar), 0.1) << "the bar starts empty";
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return s["launch"]["bar"].get<double>() >= 50; }, 30));
  Advance(0.1);
  ASSERT_NE(LauncherView::_instance, nullptr) << "the launcher went before it was looked at";
  const Picture later = Shot("launcher-later");
  EXPECT_GT(FillShare(later, bar), 0.3) << "the fill has moved across the bar";
  EXPECT_LT(FillShare(later, bar), 0.9) << "but not yet to its end";
}

TEST_F(LookScreensTest, TutorialLevelShowsBothPicturesItsTitleAndACountdownThatChanges) {
  ReachPlayWithPictures();
  Advance(0.5);  // the loading cover's fade
  const Picture first = Shot("tutorial");
  auto& play = Controller::Instance();

  for (auto* item : {play.item1.get(), play.item2.get()}) {
    SCOPED_TRACE(item->node()->name());
    const Box box = BoundsOf(*item->image->node());
    ASSERT_GT(box.width(), 300);
    ASSERT_GT(box.height(), 300);
    // What lies around the picture: just outside its frame, to its left.
    const Pixel outside = first.At(std::max(0, box.x0 - 40), (box.y0 + box.y1) / 2);
    std::set<std::uint32_t> colours;
    int likeOutside = 0, samples = 0;
    for (int gy = 1; gy < 8; ++gy) {
      for (int gx = 1; gx < 8; ++gx, ++samples) {
        const Pixel p = first.At(box.x0 + box.width() * gx / 8, box.y0 + box.height() * gy / 8);
        colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
        if (Near(p, outside)) ++likeOutside;
      }
    }
    EXPECT_GE(colours.size(), 6u) << "a picture, not a flat fill";
    EXPECT_LT(likeOutside, samples / 4) << "the picture covers its rectangle";
  }

  engine::Node* view = FindAnywhere("GameView");
  ASSERT_NE(view, nullptr);
  auto* game = view->GetComponent<GameView>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->txtTitle && game->txtTime);
  EXPECT_EQ(game->txtTitle->text(), "第1关");
  EXPECT_GT(DrawnShare(*game->txtTitle->node()), 0.03) << "the level title's letters are drawn";

  const std::string before = game->txtTime->text();
  const Box time = BoundsOf(*game->txtTime->node());
  Advance(2.0);
  const Picture later = Shot("tutorial-later");
  EXPECT_NE(game->txtTime->text(), before);
  EXPECT_GT(ChangedShare(first, later, time), 0.005) << "the countdown's digits changed on screen";
}

TEST_F(LookScreensTest, TheWonTutorialShowsTheResultScreenWithItsWinDecorationAndNextButton) {
  ReachPlayWithPictures();
  Advance(0.5);
  auto& play = Controller::Instance();
  const Picture before = Shot("before-win");
  ASSERT_EQ(RunScript("finddiff\nwait 1.5\nfinddiff\nwait 1.5\nfinddiff\n"), "");
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return OnResult(s); }, 15)) << Dump().dump(2);
  Advance(1.5);  // its entry animation
  const Picture result = Shot("result");
  engine::Node* decoration = FindAnywhere("SucceedGo");
  ASSERT_NE(decoration, nullptr);
  EXPECT_TRUE(decoration->activeInHierarchy());
  EXPECT_GT(DrawnShare(*decoration), 0.03) << "the win decoration is drawn";
  engine::Node* next = FindAnywhere("BtnNext");
  ASSERT_NE(next, nullptr);
  EXPECT_GT(DrawnShare(*next), 0.2) << "the next button is drawn";
  // The result screen covers the pictures: their middle no longer looks as it did.
  EXPECT_GT(ChangedShare(before, result, BoundsOf(*play.item1->image->node())), 0.3);
}

}  // namespace
}  // namespace wholegame
