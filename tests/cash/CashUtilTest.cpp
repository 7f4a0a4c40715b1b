// The small helpers of the red packets: random texts and calendar days.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "cash/RandomStringBuilder.h"
#include "cash/TimeTool.h"

namespace {

// Checks the random texts by their length, character set and spread, since their values cannot be
// predicted, and the day comparison with a table of date pairs.
TEST(RandomStringBuilderTest, NumbersAreDigitsOnlyAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string n = RandomStringBuilder::CreateNum(6);
    ASSERT_EQ(n.size(), 6u);
    EXPECT_TRUE(std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isdigit(c); })) << n;
    seen.insert(n);
  }
  // Up to four repeats among the 50 are tolerated. With a million possible six-digit numbers even
  // one is rare, so a failure points to a poor generator.
  EXPECT_GT(seen.size(), 45u);
  EXPECT_EQ(RandomStringBuilder::CreateNum(0), "");
}

// The 40 texts are joined because a single one of ten characters may well lack a digit or a case;
// among 400 characters that is practically impossible.
TEST(RandomStringBuilderTest, TextsMixDigitsAndBothCases) {
  std::string all;
  for (int i = 0; i < 40; ++i) all += RandomStringBuilder::Create(10);
  ASSERT_EQ(all.size(), 400u);
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](unsigned char c) { return std::isalnum(c); }));
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](unsigned char c) { return std::isdigit(c); }));
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](unsigned char c) { return std::isupper(c); }));
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](unsigned char c) { return std::islower(c); }));
}

TEST(TimeToolTest, SameDayMeansTheSameYearAndDayOfTheYear) {
  using engine::DateTime;
  struct Case {
    DateTime a, b;
    bool same;
  };
  // The pairs cover both edges of a day, midnight itself and equal dates in different years. 31
  // December is day 366 in 2024 but day 365 in 2025.
  const Case cases[] = {
      {DateTime::FromParts(2026, 3, 1, 0, 0, 0), DateTime::FromParts(2026, 3, 1, 23, 59, 59), true},
      {DateTime::FromParts(2026, 3, 1, 23, 59, 59), DateTime::FromParts(2026, 3, 2, 0, 0, 0), false},
      {DateTime::FromParts(2025, 3, 1), DateTime::FromParts(2026, 3, 1), false},
      {DateTime::FromParts(2024, 12, 31), DateTime::FromParts(2025, 12, 31), false},
      {DateTime::FromParts(2024, 3, 1), DateTime::FromParts(2024, 3, 1, 12), true},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeTool::IsSameDay(c.a, c.b), c.same) << c.a.ToIso() << " " << c.b.ToIso();
}

}  // namespace
