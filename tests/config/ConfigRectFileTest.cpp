/*
 * Checks that rectangle text is parsed strictly: a JSON array of objects with integer fields
 * becomes a list in file order, and other text gives an error with an empty list. Hand-written
 * texts pin down the accepted shape and the error wording, while the writer supplies input for the
 * round trip and for truncated files. The tests share no state, and the random one uses a fixed
 * seed, so a failure can be repeated.
 */
#include "config/ConfigRectFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using peskel::ConfigRect;
using peskel::ParseConfigRects;

// The second object lists its keys in another order and carries an extra one, \"kind\"; neither
// affects the result.
TEST(ConfigRectFile, ReadsTheRectanglesInFileOrder) {
  auto result = ParseConfigRects(
      R"([{"x": 10, "y": 20, "w": 40, "h": 50, "angle": -30},
          {"angle": 0, "h": 44, "w": 41, "y": 700, "x": 1000, "kind": "recolour"}])");
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.rects, (std::vector<ConfigRect>{{10, 20, 40, 50, -30}, {1000, 700, 41, 44, 0}}));
}

TEST(ConfigRectFile, AnEmptyArrayHasNoRectangles) {
  auto result = ParseConfigRects("[]");
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(result.rects.empty());
}

TEST(ConfigRectFile, TextThatIsNotARectangleFileGivesAnErrorAndNoRectangles) {
  struct Case {
    const char* text;
    const char* errorPart;
  };
  // Errors name the element or key at fault. The last two cases sit just outside the 32-bit range:
  // 2147483648 is one above the largest value and -2147483649 one below the smallest, so they must
  // be refused and not wrapped.
  const Case cases[] = {
      {"", "JSON"},
      {"[{\"x\":1,", "JSON"},
      {"{\"x\":1,\"y\":2,\"w\":3,\"h\":4,\"angle\":5}", "array"},
      {"[{\"x\":1,\"y\":2,\"w\":3,\"h\":4,\"angle\":5}, 7]", "element 1: not an object"},
      {"[{\"x\":1,\"y\":2,\"w\":3,\"h\":4}]", "missing key \"angle\""},
      {"[{\"x\":1.5,\"y\":2,\"w\":3,\"h\":4,\"angle\":5}]", "\"x\" is not an integer"},
      {"[{\"x\":1,\"y\":\"2\",\"w\":3,\"h\":4,\"angle\":5}]", "\"y\" is not an integer"},
      {"[{\"x\":1,\"y\":2,\"w\":null,\"h\":4,\"angle\":5}]", "\"w\" is not an integer"},
      {"[{\"x\":1,\"y\":2,\"w\":3,\"h\":2147483648,\"angle\":5}]", "\"h\" does not fit"},
      {"[{\"x\":-2147483649,\"y\":2,\"w\":3,\"h\":4,\"angle\":5}]", "\"x\" does not fit"},
  };
  for (const auto& c : cases) {
    auto result = ParseConfigRects(c.text);
    EXPECT_FALSE(result.ok()) << c.text;
    EXPECT_TRUE(result.rects.empty()) << c.text;
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << c.text << " → " << result.error;
  }
}

TEST(ConfigRectFile, WrittenRectanglesReadBack) {
  std::vector<ConfigRect> rects = {{520, 390, 40, 40, 0}, {-1, 2147483647, 300, 41, -45}};
  auto result = ParseConfigRects(peskel::WriteConfigRects(rects));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.rects, rects);
}

TEST(ConfigRectFile, RandomAndTruncatedInputNeverCrashes) {
  std::string good = peskel::WriteConfigRects({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
  std::mt19937 random(3);
  for (int round = 0; round < 500; ++round) {
    std::string noise(random() % 64, '\0');
    const std::string_view alphabet = "[]{}\",:0123456789xywhangle -.e\xff";
    for (char& c : noise) c = alphabet[random() % alphabet.size()];
    // The remainder is at most one less than the size, so the cut is a proper prefix and may be
    // empty.
    std::string cut = good.substr(0, random() % good.size());
    for (const std::string& text : {noise, cut}) {
      auto result = ParseConfigRects(text);
      // Noise can happen to be a valid file, such as \"[]\", so success is allowed; only a failure
      // is bound to leave no rectangles.
      if (!result.ok()) {
        EXPECT_TRUE(result.rects.empty()) << text;
      }
    }
  }
  // Deep nesting must come back as an error, not use up the stack.
  EXPECT_FALSE(ParseConfigRects(std::string(100000, '[')).ok());
}

}  // namespace
