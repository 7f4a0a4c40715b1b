// Generated inputs for the rectangle file reader: every cut of a real file, random edits of
// it and random texts over JSON's alphabet. Each input either reads as rectangles that
// write and read back the same, or gives an error and no rectangles.

#include "config/ConfigRectFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mutations.h"

namespace {

using peskel::ParseConfigRects;

const std::vector<peskel::ConfigRect> kRects = {{12, 34, 56, 78, 0}, {-5, 0, 2147483647, 1, 90}, {1, 2, 3, 4, -45}};

void CheckOne(const std::string& text) {
  peskel::ConfigRectsResult result;
  ASSERT_NO_THROW(result = ParseConfigRects(text));
  if (!result.ok()) {
    EXPECT_TRUE(result.rects.empty()) << text;
    return;
  }
  auto back = ParseConfigRects(peskel::WriteConfigRects(result.rects));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.rects, result.rects) << text;
}

TEST(ConfigRectFileFuzz, EveryCutOfAFileIsReported) {
  const std::string full = peskel::WriteConfigRects(kRects);
  ASSERT_EQ(ParseConfigRects(full).rects, kRects);
  for (std::size_t n : testsupport::CutLengths(full.size())) {
    auto result = ParseConfigRects(full.substr(0, n));
    EXPECT_FALSE(result.ok()) << "length " << n;
    EXPECT_TRUE(result.rects.empty()) << "length " << n;
  }
}

TEST(ConfigRectFileFuzz, EditedFilesReadOrReport) {
  const std::string full = peskel::WriteConfigRects(kRects);
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 3000; ++round) CheckOne(mutator.Mutate(full));
}

TEST(ConfigRectFileFuzz, FilesWithAwkwardValuesReadOrReport) {
  const nlohmann::json full = nlohmann::json::parse(peskel::WriteConfigRects(kRects));
  testsupport::Mutator mutator(13);
  for (int round = 0; round < 3000; ++round) CheckOne(mutator.MutateJson(full).dump());
}

TEST(ConfigRectFileFuzz, RandomTextsReadOrReport) {
  testsupport::Mutator mutator(5);
  for (int round = 0; round < 3000; ++round) {
    CheckOne(round % 2 ? mutator.Random(64) : mutator.Random(64, "[]{}\",:0123456789xywhangle -.eE+tfn\\u"));
  }
}

// Nesting a hundred thousand levels deep took the reader's stack with it, and a file of any
// size was parsed whole; both are refused now with their reason.
TEST(ConfigRectFileFuzz, DeepAndOversizedFilesAreRefusedWithTheirReason) {
  const std::string rect = R"({"x":1,"y":2,"w":3,"h":4,"angle":0})";
  std::string big = "[" + rect;
  while (big.size() <= peskel::kMaxConfigRectFileBytes) big += "," + rect;
  big += "]";
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const Case kCases[] = {
      {"100,000 levels deep", std::string(100000, '[') + std::string(100000, ']'), "nested too deep"},
      {"65 levels deep", std::string(65, '[') + std::string(65, ']'), "nested too deep"},
      {"past the size limit", big, "too large"},
  };
  for (const Case& c : kCases) {
    peskel::ConfigRectsResult result;
    ASSERT_NO_THROW(result = ParseConfigRects(c.text)) << c.what;
    EXPECT_TRUE(result.rects.empty()) << c.what;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
  }
  // 64 levels are within the limit: the file reads, and fails only for its shape.
  EXPECT_EQ(ParseConfigRects(std::string(64, '[') + std::string(64, ']')).error, "element 0: not an object");
}

}  // namespace
