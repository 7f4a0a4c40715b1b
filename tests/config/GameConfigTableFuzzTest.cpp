// Generated inputs for the configuration table decoder: every cut of a real table, random
// edits of its compressed bytes and of the message inside (compressed again so that they
// reach the message decoder), and random bytes. Each input either decodes to a table that
// writes and decodes again to the same records, or gives an error and no table.

#include "config/GameConfigTable.h"

#include <google/protobuf/stubs/logging.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mutations.h"
#include "util/ZlibHelper.h"

namespace {

using peskel::DecodeGameConfigTable;
using peskel::GameConfigAll;

std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Two records of each kind with texts, negative values and flags set.
GameConfigAll SampleTable() {
  GameConfigAll all;
  all.constants().emplace().SetPUSH_DAILY_LEVEL(30);
  for (int i = 1; i <= 2; ++i) {
    auto& band = all.dailyMatchs().emplace_back();
    band.SetUId(i);
    band.SetMode(peskel::GameConfigDailyMatch::MODE::HELL);
    band.SetMinLevel(-i);
    band.SetMaxLevel(100 * i);
    auto& world = all.worlds().emplace_back();
    world.SetUId(10 + i);
    world.SetNeedUnlock(i == 2);
    world.SetWorldName("花园 " + std::to_string(i));
    world.SetBlockColor("#12ab34");
    auto& level = all.levels().emplace_back();
    level.SetUId(100 + i);
    level.SetWorldId(10 + i);
    level.SetIsGuide(i == 1);
    level.SetGameTime(120);
    level.SetNoClickGuideCount(-2147483647 - 1);
    level.SetGroupName("garden");
    level.SetGroupId(i);
  }
  return all;
}

void CheckOne(const std::string& bytes) {
  peskel::GameConfigDecodeResult result;
  ASSERT_NO_THROW(result = DecodeGameConfigTable(bytes));
  if (!result.table) {
    EXPECT_FALSE(result.error.empty()) << "a failure names its reason";
    return;
  }
  EXPECT_TRUE(result.error.empty()) << result.error;
  std::string again = peskel::ToMessage(*result.table).SerializeAsString();
  auto back = DecodeGameConfigTable(peskel::WriteGameConfigTable(*result.table));
  ASSERT_TRUE(back.table) << back.error;
  EXPECT_EQ(peskel::ToMessage(*back.table).SerializeAsString(), again);
}

TEST(GameConfigTableFuzz, EveryCutOfATableIsReported) {
  const std::string full = AsString(peskel::WriteGameConfigTable(SampleTable()));
  ASSERT_TRUE(DecodeGameConfigTable(full).table);
  for (std::size_t n : testsupport::CutLengths(full.size())) {
    auto result = DecodeGameConfigTable(full.substr(0, n));
    EXPECT_FALSE(result.table) << "length " << n;
    EXPECT_FALSE(result.error.empty()) << "length " << n;
  }
}

TEST(GameConfigTableFuzz, EditedCompressedBytesDecodeOrReport) {
  const std::string full = AsString(peskel::WriteGameConfigTable(SampleTable()));
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 3000; ++round) CheckOne(mutator.Mutate(full));
}

TEST(GameConfigTableFuzz, EditedMessagesDecodeOrReport) {
  const std::string message = peskel::ToMessage(SampleTable()).SerializeAsString();
  testsupport::Mutator mutator(31);
  // Texts that are not UTF-8 are read as they stand; protobuf's complaint about each is noise here.
  google::protobuf::LogSilencer quiet;
  for (int round = 0; round < 3000; ++round) CheckOne(AsString(ZlibHelper::Deflate(mutator.Mutate(message))));
  // Every cut of the message: a cut inside a field is an error, one between fields a table.
  for (std::size_t n : testsupport::CutLengths(message.size())) CheckOne(AsString(ZlibHelper::Deflate(message.substr(0, n))));
}

TEST(GameConfigTableFuzz, RandomBytesDecodeOrReport) {
  testsupport::Mutator mutator(7);
  for (int round = 0; round < 1000; ++round) {
    std::string noise = mutator.Random(200);
    CheckOne(noise);
    CheckOne(AsString(ZlibHelper::Deflate(noise)));
  }
}

}  // namespace

namespace {

// A table that inflated to a gigabyte took that gigabyte before the decoder saw it, and one
// of a few hundred kilobytes could list millions of empty records; both are refused now,
// by their inflated size and by their record count, before any record is built.
TEST(GameConfigTableFuzz, TablesPastTheLimitsAreRefusedAsTooLarge) {
  // One level record: field 4, 2 bytes long, holding uId = 1.
  const std::string oneLevel("\x22\x02\x08\x01", 4);
  std::string manyLevels;
  for (std::size_t i = 0; i <= peskel::kMaxGameConfigRecords; ++i) manyLevels += oneLevel;
  std::string fewerLevels = manyLevels.substr(oneLevel.size());  // exactly the limit

  struct Case {
    const char* what;
    std::string inflated;
    bool reads;
  };
  const Case kCases[] = {
      {"one byte past the inflated limit", std::string(peskel::kMaxGameConfigBytes + 1, '\0'), false},
      {"one record past the record limit", manyLevels, false},
      {"records up to the limit", fewerLevels, true},
  };
  for (const Case& c : kCases) {
    auto result = DecodeGameConfigTable(AsString(ZlibHelper::Deflate(c.inflated)));
    if (c.reads) {
      ASSERT_TRUE(result.table) << c.what << ": " << result.error;
      EXPECT_EQ(result.table->levels().size(), peskel::kMaxGameConfigRecords) << c.what;
    } else {
      EXPECT_FALSE(result.table) << c.what;
      EXPECT_NE(result.error.find("too large"), std::string::npos) << c.what << ": " << result.error;
      EXPECT_EQ(result.error.find("ends early"), std::string::npos) << c.what << ": " << result.error;
    }
  }
}

}  // namespace
