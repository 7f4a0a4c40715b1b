// The stars a win earns: time left and wrong taps, and a continue.

#include <gtest/gtest.h>

#include "play/LevelStars.h"

namespace {

using Games::Lumora::LevelStars;

// Checks the star count of a win on both sides of each limit, from plain numbers without a scene.
TEST(LevelStarsTest, TimeLeftAndWrongTapsDecideTheStars) {
  struct Case {
    int left, total, wrong;
    bool continued;
    int stars;
  };
  // Of 90 s, 45 still earns three stars and 44 two; 23 earns two and 22 one, a quarter being 22.5.
  // One wrong tap still allows three stars, three allow two, and four leave one. A continue gives
  // one star however much time is left, and a total of 0 also gives one.
  for (const Case c : {Case{90, 90, 0, false, 3}, Case{45, 90, 1, false, 3}, Case{44, 90, 0, false, 2},
                       Case{60, 90, 2, false, 2}, Case{23, 90, 3, false, 2}, Case{22, 90, 0, false, 1},
                       Case{80, 90, 4, false, 1}, Case{80, 90, 0, true, 1}, Case{0, 0, 0, false, 1}}) {
    EXPECT_EQ(LevelStars::Earned(c.left, c.total, c.wrong, c.continued), c.stars)
        << c.left << "/" << c.total << " s, " << c.wrong << " wrong" << (c.continued ? ", continued" : "");
  }
}

}  // namespace
