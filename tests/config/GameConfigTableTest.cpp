/*
 * Tests the configuration table in both directions: records are turned into a protobuf message,
 * serialized and deflated, and decoding inflates and parses them again. Round trips compare the
 * serialized messages, while hand-built bytes reach cases the writer does not produce, such as
 * absent fields and unknown tags. Bad input can fail while inflating or while parsing, and the
 * error text tells which. The random inputs come from fixed seeds, so each run sees the same ones.
 */
#include "config/GameConfigTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "util/ZlibHelper.h"

namespace {

using peskel::DecodeGameConfigTable;
using peskel::GameConfigAll;
using peskel::WriteGameConfigTable;

std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Compressing hand-made bytes gets them through the inflating stage, so that the message parser is
// what sees them.
std::string Deflated(const std::string& data) { return AsString(ZlibHelper::Deflate(data)); }

// A table with a distinct, partly negative value in every field.
GameConfigAll FullTable() {
  GameConfigAll all;
  all.constants().emplace().SetPUSH_DAILY_LEVEL(-7);
  auto& band = all.dailyMatchs().emplace_back();
  band.SetUId(11);
  band.SetMode(peskel::GameConfigDailyMatch::MODE::HELL);
  band.SetUnlockStar(12);
  band.SetMinLevel(-13);
  band.SetMaxLevel(14);
  auto& world = all.worlds().emplace_back();
  world.SetUId(21);
  world.SetNeedUnlock(true);
  world.SetVersion(-22);
  world.SetUnlockStar(23);
  world.SetDifficulty("hard");
  world.SetWorldName("花园");
  world.SetBlockColor("#12ab34");
  auto& level = all.levels().emplace_back();
  level.SetUId(31);
  level.SetWorldId(21);
  level.SetSuccessCnt(5);
  level.SetIsGuide(true);
  level.SetIsHand(true);
  level.SetIsInPackage(true);
  level.SetGuideCount(2);
  level.SetNoClickGuideTime(-1);
  // Written as a subtraction because 2147483648 does not fit an int, so the smallest value cannot
  // be formed by negating an int literal.
  level.SetNoClickGuideCount(-2147483647 - 1);
  level.SetGameTime(2147483647);
  level.SetErrRmTime(-10);
  level.SetGroupName("garden");
  level.SetGroupId(3);
  level.SetGroupIndex(-4);
  return all;
}

TEST(GameConfigTable, EveryFieldRoundTripsIncludingNegativeValues) {
  GameConfigAll all = FullTable();
  auto back = DecodeGameConfigTable(WriteGameConfigTable(all));
  ASSERT_TRUE(back.table) << back.error;
  // Comparing messages covers the fields ToMessage writes, but one it dropped would be missing on
  // both sides and go unnoticed. The checks on single values below read the records themselves.
  EXPECT_EQ(ToMessage(*back.table).SerializeAsString(), ToMessage(all).SerializeAsString());

  const auto& l = back.table->levels().at(0);
  EXPECT_EQ(l.noClickGuideCount(), -2147483647 - 1);
  EXPECT_EQ(l.errRmTime(), -10);
  EXPECT_EQ(l.groupIndex(), -4);
  EXPECT_EQ(back.table->worlds().at(0).worldName(), "花园");
  // The mode comes back as a plain number, and HELL, set in FullTable, is 3.
  EXPECT_EQ(back.table->dailyMatchs().at(0).mode(), 3);
  ASSERT_TRUE(back.table->constants());
  EXPECT_EQ(back.table->constants()->PUSH_DAILY_LEVEL(), -7);
}

TEST(GameConfigTable, NegativeIntegersTakeTenBytesOnTheWire) {
  peskel::pb::GameConfigLevel level;
  level.set_uid(-5);
  // Protobuf extends a negative int32 to 64 bits before encoding it as a varint. At 7 bits a byte,
  // 64 bits need 10 bytes, and the tag of a low-numbered field adds one.
  EXPECT_EQ(level.SerializeAsString().size(), 1u + 10u);
}

TEST(GameConfigTable, ZeroValuedFieldsAreWrittenAndReadAsZero) {
  GameConfigAll all;
  all.constants().emplace();
  all.dailyMatchs().emplace_back();
  all.worlds().emplace_back();
  all.levels().emplace_back();
  std::vector<std::uint8_t> bytes = WriteGameConfigTable(all);

  peskel::pb::GameConfigAll message;
  // The bytes are parsed with the generated message class and not the decoder, because only the
  // message can tell a field written as zero from one left out.
  ASSERT_TRUE(message.ParseFromString(ZlibHelper::Inflate(AsString(bytes)).data));
  ASSERT_EQ(message.levels_size(), 1);
  EXPECT_TRUE(message.levels(0).has_groupname());
  EXPECT_TRUE(message.levels(0).has_successcnt());
  EXPECT_TRUE(message.worlds(0).has_needunlock());
  EXPECT_TRUE(message.constants().has_push_daily_level());

  auto back = DecodeGameConfigTable(bytes);
  ASSERT_TRUE(back.table) << back.error;
  const auto& l = back.table->levels().at(0);
  EXPECT_EQ(l.uId(), 0);
  EXPECT_EQ(l.successCnt(), 0);
  EXPECT_FALSE(l.isHand());
  EXPECT_EQ(l.groupName(), "");
  EXPECT_FALSE(l.isTemp());
  EXPECT_EQ(l.tempUID(), -1);
  EXPECT_EQ(back.table->worlds().at(0).worldName(), "");
  // A constants record with nothing but zeros is still present, unlike one that was never written,
  // which decodes to an empty optional.
  EXPECT_TRUE(back.table->constants());
}

TEST(GameConfigTable, AbsentFieldsReadAsZeroAndUnknownTagsAreSkipped) {
  // A level with only uId and groupIndex, followed by fields the schema does not know:
  // tag 100 varint, tag 101 length-delimited.
  peskel::pb::GameConfigLevel level;
  level.set_uid(9);
  level.set_groupindex(4);
  // A tag is the field number times 8 plus the wire type, split into 7-bit groups with the lowest
  // first. Bytes a0 06 give 32 + 6 * 128 = 800, field 100 as a varint with value 5; aa 06 give
  // 810, field 101 with a length of 2 and the text \"hi\".
  std::string levelBytes =
      level.SerializeAsString() + std::string("\xa0\x06\x05", 3) + std::string("\xaa\x06\x02hi", 5);
  std::string root;
  root += '\x22';  // field 4 (levels), length-delimited
  // One byte is a complete length only below 128; a longer level would need a multi-byte varint
  // here.
  root += static_cast<char>(levelBytes.size());
  root += levelBytes;
  root += std::string("\xf8\x06\x01", 3);  // tag 111 varint on the root

  auto back = DecodeGameConfigTable(Deflated(root));
  ASSERT_TRUE(back.table) << back.error;
  // No constants field was on the wire, so the optional stays empty instead of holding a zeroed
  // record.
  EXPECT_FALSE(back.table->constants());
  EXPECT_TRUE(back.table->worlds().empty());
  ASSERT_EQ(back.table->levels().size(), 1u);
  const auto& l = back.table->levels()[0];
  EXPECT_EQ(l.uId(), 9);
  EXPECT_EQ(l.groupIndex(), 4);
  EXPECT_EQ(l.worldId(), 0);
  EXPECT_EQ(l.gameTime(), 0);
  EXPECT_EQ(l.groupName(), "");
}

TEST(GameConfigTable, ATableLargerThanOneChunkInflatesWhole) {
  GameConfigAll all;
  std::mt19937 random(7);
  // Varied values keep the records from compressing to almost nothing, so the compressed table
  // stays above the 8000 bytes checked below. The generator yields 32 unsigned bits, so the cast
  // also gives negative game times.
  for (int i = 0; i < 3000; ++i) {
    auto& level = all.levels().emplace_back();
    level.SetUId(i + 1);
    level.SetWorldId(static_cast<int>(random() % 9));
    level.SetGroupName("group" + std::to_string(random() % 100000));
    level.SetGameTime(static_cast<int>(random()));
  }
  std::vector<std::uint8_t> bytes = WriteGameConfigTable(all);
  ASSERT_GT(bytes.size(), 4 * 2000u);
  auto back = DecodeGameConfigTable(bytes);
  ASSERT_TRUE(back.table) << back.error;
  ASSERT_EQ(back.table->levels().size(), 3000u);
  EXPECT_EQ(ToMessage(*back.table).SerializeAsString(), ToMessage(all).SerializeAsString());
}

TEST(GameConfigTable, BytesThatAreNotATableGiveAnErrorAndNoTable) {
  std::string good = AsString(WriteGameConfigTable(FullTable()));
  struct Case {
    const char* what;
    std::string bytes;
    const char* errorPart;
  };
  // A zlib stream ends with a four-byte checksum, so dropping two bytes leaves the data whole but
  // the stream unfinished, which must still fail. In the decode cases, ff repeated is a varint
  // that never ends, and 22 30 announces a level of 48 bytes where two follow.
  const Case cases[] = {
      {"empty", "", "inflate"},
      {"not zlib", "this is not a zlib stream", "inflate"},
      {"truncated", good.substr(0, good.size() / 2), "inflate"},
      {"no checksum", good.substr(0, good.size() - 2), "inflate"},
      {"inflates, not a message", Deflated(std::string("\xff\xff\xff\xff", 4)), "decode"},
      {"inflates, field cut short", Deflated(std::string("\x22\x30\x08\x01", 4)), "decode"},
  };
  for (const auto& c : cases) {
    auto result = DecodeGameConfigTable(c.bytes);
    EXPECT_FALSE(result.table) << c.what;
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << c.what << ": " << result.error;
  }
}

TEST(GameConfigTable, RandomAndTruncatedInputNeverCrashes) {
  std::string good = AsString(WriteGameConfigTable(FullTable()));
  std::string inner = ZlibHelper::Inflate(good).data;
  std::mt19937 random(42);
  for (int round = 0; round < 300; ++round) {
    std::string noise(random() % 200, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string flipped = good;
    // The mask lies between 1 and 255, never 0, so the chosen byte really changes.
    flipped[random() % flipped.size()] ^= static_cast<char>(1 + random() % 255);
    std::string innerFlipped = inner;
    innerFlipped[random() % innerFlipped.size()] ^= static_cast<char>(1 + random() % 255);
    // Damaging the inflated message and compressing it again gives a stream with a valid checksum,
    // so the damage reaches the parser. A flip in the compressed bytes is mostly caught while
    // inflating.
    for (const std::string& bytes : {noise, Deflated(noise), flipped, good.substr(0, random() % good.size()),
                                     Deflated(innerFlipped), Deflated(inner.substr(0, random() % inner.size()))}) {
      auto result = DecodeGameConfigTable(bytes);
      // Some damaged input may still decode, so neither outcome is demanded; what must hold is
      // that there is a table exactly when there is no error.
      EXPECT_EQ(static_cast<bool>(result.table), result.error.empty());
    }
  }
}

}  // namespace
