// Found differences as a player sees them: a found ring, in the found ring's own colour,
// drawn round the centre of each found difference on both pictures.

#include "fixtures/Looking.h"
#include "play/BtnItme.h"

namespace wholegame {
namespace {

struct Ring {
  long pixels = 0;
  engine::Vector2 centre{-1, -1};
};

// The pixels of `colour` round a box (with room for a ring a little outside it) and their
// mean position.
Ring RingAround(const Picture& p, const Box& box, Pixel colour) {
  const Box around{box.x0 - box.width() / 4, box.y0 - box.height() / 4, box.x1 + box.width() / 4,
                   box.y1 + box.height() / 4};
  Ring ring;
  double sx = 0, sy = 0;
  for (int y = around.y0; y < around.y1; ++y)
    for (int x = around.x0; x < around.x1; ++x)
      if (Near(p.At(x, y), colour, 40)) sx += x, sy += y, ++ring.pixels;
  if (ring.pixels) ring.centre = {static_cast<float>(sx / ring.pixels), static_cast<float>(sy / ring.pixels)};
  return ring;
}

class LookFoundTest : public LookTest {
protected:
  // The found ring of difference `index` on both pictures is drawn round its centre.
  void ExpectRings(const Picture& p, int index, const std::string& when) {
    auto& play = Controller::Instance();
    for (auto* item : {play.item1.get(), play.item2.get()}) {
      SCOPED_TRACE(when + ", difference " + std::to_string(index) + " on " + item->node()->name());
      Games::Lumora::BtnItme* button = item->Get(index);
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(button->click);
      const Box box = BoundsOf(*button->node());
      const Ring ring = RingAround(p, box, RingColour(*button));
      EXPECT_GT(ring.pixels, static_cast<long>(box.width()) * box.height() / 20) << "a ring is drawn";
      EXPECT_NEAR(ring.centre.x, (box.x0 + box.x1) / 2.0f, box.width() * 0.15) << "round the centre";
      EXPECT_NEAR(ring.centre.y, (box.y0 + box.y1) / 2.0f, box.height() * 0.15) << "round the centre";
    }
  }
  static Pixel RingColour(Games::Lumora::BtnItme& button) {
    const engine::Color c = button.click->color();
    return {static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
            static_cast<std::uint8_t>(c.b * 255), 255};
  }
};

TEST_F(LookFoundTest, TheFirstFoundDifferenceGetsARingRoundItsCentreOnBothPictures) {
  ReachPlayWithPictures();
  Advance(0.5);
  auto& play = Controller::Instance();
  const Picture before = Shot("before-first-find");
  Games::Lumora::BtnItme* button = play.item1->Get(0);
  ASSERT_NE(button, nullptr);
  EXPECT_LT(RingAround(before, BoundsOf(*button->node()), RingColour(*button)).pixels, 20) << "no ring before the find";

  ASSERT_EQ(RunScript("finddiff\nwait 1.5\n"), "");
  ASSERT_EQ(play.Get(0), Games::Lumora::ItemStatus::Click);
  ExpectRings(Shot("after-first-find"), 0, "after the first find");
}

TEST_F(LookFoundTest, EveryFoundDifferenceKeepsItsRingWhileThePlayGoesOn) {
  ReachPlayWithPictures();
  Advance(0.5);
  ASSERT_EQ(RunScript("finddiff\nwait 1.5\nfinddiff\nwait 1.5\n"), "");
  const Picture after = Shot("after-second-find");
  ExpectRings(after, 0, "after the second find");
  ExpectRings(after, 1, "after the second find");
}

}  // namespace
}  // namespace wholegame
