// Generated inputs for the text table reader: every cut of a real "Data/Lang" file, random
// edits of its compressed bytes and of the XML inside (compressed again so that they reach
// the XML reader), and random texts. Each input either reads as a consistent table or gives
// an error and no texts.

#include "locale/LangFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mutations.h"
#include "util/ZlibHelper.h"

namespace {

std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::string Compressed(const std::string& xml) { return AsString(ZlibHelper::Deflate(xml)); }

const LangFile::Tables kTables = {
    {"CHINESE", {{"网络异常", "网络异常，请稍后再试"}, {"LEVEL", "第{0}关"}, {"two", "a  b & c\nd"}}},
    {"ENGLISH", {{"网络异常", "Network error"}, {"LEVEL", "Level {0}"}, {"two", "x"}}},
};

// Every key of a table finds its own entry, a nested table is present where one is named,
// and nesting stays bounded.
void CheckDict(const LangDict& dict, int depth) {
  EXPECT_LE(depth, 70) << "nesting is bounded";
  EXPECT_EQ(dict.index.size(), dict.items.size());
  for (const auto& [key, value] : dict.items) {
    EXPECT_EQ(dict.Find(key), &value) << key;
    if (value.kind == LangValue::Kind::Dict) {
      EXPECT_TRUE(value.dict) << key;
      if (value.dict) CheckDict(*value.dict, depth + 1);
    }
  }
}

void CheckResult(const LangFile::ParseResult& result) {
  if (result.ok()) {
    CheckDict(result.texts, 0);
  } else {
    EXPECT_TRUE(result.texts.empty()) << result.error;
  }
}

void CheckOne(const std::string& bytes) {
  LangFile::ParseResult result;
  ASSERT_NO_THROW(result = LangFile::Parse(bytes));
  CheckResult(result);
}

TEST(LangFileFuzz, EveryCutOfAFileIsReported) {
  const std::string full = AsString(LangFile::Write(kTables));
  auto whole = LangFile::Parse(full);
  ASSERT_TRUE(whole.ok()) << whole.error;
  ASSERT_TRUE(whole.texts.FindDict("ENGLISH"));
  for (std::size_t n : testsupport::CutLengths(full.size())) {
    auto result = LangFile::Parse(full.substr(0, n));
    EXPECT_FALSE(result.ok()) << "length " << n;
    EXPECT_TRUE(result.texts.empty()) << "length " << n;
  }
}

TEST(LangFileFuzz, EveryCutOfTheXmlReadsOrReports) {
  const std::string xml = LangFile::WriteXml(kTables);
  for (std::size_t n : testsupport::CutLengths(xml.size())) CheckOne(Compressed(xml.substr(0, n)));
}

TEST(LangFileFuzz, EditedFilesReadOrReport) {
  const std::string full = AsString(LangFile::Write(kTables));
  const std::string xml = LangFile::WriteXml(kTables);
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 2000; ++round) {
    CheckOne(mutator.Mutate(full));
    CheckOne(Compressed(mutator.Mutate(xml, 6)));
  }
}

TEST(LangFileFuzz, RandomTextsReadOrReport) {
  testsupport::Mutator mutator(11);
  for (int round = 0; round < 2000; ++round) {
    CheckOne(mutator.Random(128));
    CheckOne(Compressed(mutator.Random(128, "<>/!?-=\" dictkeystringarray&;#\xe4\xb8\x80")));
  }
}

}  // namespace

namespace {

// A text table that inflated to gigabytes was inflated whole before the XML reader saw it;
// past its inflated limit it is now refused as too large, and one at the limit still reads.
TEST(LangFileFuzz, AFileThatInflatesPastTheLimitIsRefusedAsTooLarge) {
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?><plist><dict><key>ENGLISH</key><dict><key>k</key><string>)";
  const std::string tail = "</string></dict></dict></plist>";
  std::string atLimit = head + std::string(LangFile::kMaxInflatedBytes - head.size() - tail.size(), 'x') + tail;
  ASSERT_EQ(atLimit.size(), LangFile::kMaxInflatedBytes);
  auto fits = LangFile::Parse(Compressed(atLimit));
  ASSERT_TRUE(fits.ok()) << fits.error;
  ASSERT_TRUE(fits.texts.FindDict("ENGLISH"));

  std::string past = head + "x" + atLimit.substr(head.size());
  auto refused = LangFile::Parse(Compressed(past));
  EXPECT_FALSE(refused.ok());
  EXPECT_TRUE(refused.texts.empty());
  EXPECT_EQ(refused.error, "the text table does not inflate: too large: the stream inflates to more than " +
                               std::to_string(LangFile::kMaxInflatedBytes) + " bytes");
}

}  // namespace
