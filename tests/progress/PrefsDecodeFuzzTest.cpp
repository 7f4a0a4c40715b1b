// Generated inputs for the save file decoder: random bytes, every truncation of real save
// files and random byte mutations of them, plain and scrambled. Each input either decodes
// (and then survives an encode/decode round trip unchanged) or is reported with a reason;
// nothing crashes or throws. And for the progress document's recovering read: every
// truncation recovers a document that is a part of the original (nothing invented), and
// mutated documents are read without throwing.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "progress/JsonFields.h"
#include "progress/PrefsCodec.h"
#include "progress/PrefsInfo.h"
#include "progress/StoredJson.h"

namespace {

// Nine items spread over the five arrays, including the limits of int, unsigned and float and text
// outside ASCII. EveryTruncationOfASaveFileIsReported expects at least eight of them back, so a
// change in the number of items must be carried over to that threshold.
PrefsModel SampleModel() {
  PrefsModel m;
  m.StringData = {{"user_GamePrefs", R"({"version":1,"user":{"vit":5,"star":0,"coin":50}})"}, {"名字", "玩家🎮"}};
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
  // -2147483648 would negate a literal of a wider type.
  m.IntData = {{"sound_effect", 1}, {"neg", -2147483647 - 1}};
  m.UintData = {{"u", 4294967295u}};
  m.FloatData = {{"f", 0.25f}, {"g", -1e30f}, {"max", std::numeric_limits<float>::max()}};
  m.BoolData = {{"app_is_ad_unlock", true}};
  return m;
}

// Decodes; a success must encode and decode to the same model, a failure must give a reason.
void CheckOne(const std::string& input, const std::optional<std::string>& codeword) {
  std::string error;
  std::optional<PrefsModel> model;
  // A fatal assertion leaves only CheckOne, so the calling loop still goes on to its next input.
  ASSERT_NO_THROW(model = PrefsCodec::Decode(input, codeword, &error));
  if (model) {
    std::optional<PrefsModel> again = PrefsCodec::Decode(PrefsCodec::Encode(*model, codeword), codeword);
    ASSERT_TRUE(again.has_value());
    // NaN never equals itself, so compare the encoded texts.
    EXPECT_EQ(PrefsCodec::Encode(*again, codeword), PrefsCodec::Encode(*model, codeword));
  } else {
    EXPECT_FALSE(error.empty()) << "a failure names its reason";
    std::vector<std::string> problems;
    // Input that Decode refuses goes through Recover as well. Its result is ignored, since nobody
    // knows what a random input should yield; only an exception counts as a failure.
    ASSERT_NO_THROW(PrefsCodec::Recover(input, codeword, problems));
  }
}

// Every item of `part` is an item of `whole`, in the same array.
template <class Item>
void ExpectItemsOf(const std::vector<Item>& part, const std::vector<Item>& whole, std::size_t n) {
  // Items are compared whole, key and value together, so a value of 50 cut to 5 would not be found
  // in `whole`. Order and repeats are not compared, and n only labels the message.
  for (const auto& item : part) {
    EXPECT_NE(std::find(whole.begin(), whole.end(), item), whole.end()) << "length " << n << ": " << item.Key;
  }
}

// The parameter is the codeword: nullopt stands for a plain file, a text for a scrambled one.
class PrefsDecodeFuzzTest : public ::testing::TestWithParam<std::optional<std::string>> {};

TEST_P(PrefsDecodeFuzzTest, EveryTruncationOfASaveFileIsReported) {
  const std::string full = PrefsCodec::Encode(SampleModel(), GetParam());
  // Shows first that the uncut file decodes to the sample, so that a refusal in the loop can only
  // come from the cut.
  ASSERT_EQ(PrefsCodec::Decode(full, GetParam()), SampleModel());
  const PrefsModel whole = SampleModel();
  std::size_t recoveredItems = 0;
  // Starts with the empty input and stops one byte short of the full file. The cuts count bytes,
  // so some fall inside a multi-byte character.
  for (std::size_t n = 0; n < full.size(); ++n) {
    std::string error;
    EXPECT_FALSE(PrefsCodec::Decode(full.substr(0, n), GetParam(), &error).has_value()) << "length " << n;
    EXPECT_FALSE(error.empty());
    // What is recovered was in the file: nothing half-read, nothing invented.
    std::vector<std::string> problems;
    std::optional<PrefsModel> part = PrefsCodec::Recover(full.substr(0, n), GetParam(), problems);
    // Getting no model at all is an accepted outcome for a cut; only what is returned gets
    // checked.
    if (!part) continue;
    ExpectItemsOf(part->StringData, whole.StringData, n);
    ExpectItemsOf(part->IntData, whole.IntData, n);
    ExpectItemsOf(part->UintData, whole.UintData, n);
    ExpectItemsOf(part->FloatData, whole.FloatData, n);
    ExpectItemsOf(part->BoolData, whole.BoolData, n);
    // Keeps the best result over all cuts. Without it, a Recover that returned nothing each time
    // would pass the whole loop. A cut inside the last of the nine items should leave 8.
    recoveredItems = std::max(recoveredItems, part->StringData.size() + part->IntData.size() + part->UintData.size() +
                                                  part->FloatData.size() + part->BoolData.size());
  }
  EXPECT_GE(recoveredItems, 8u) << "a file cut before its last item keeps the others";
}

TEST_P(PrefsDecodeFuzzTest, MutatedSaveFilesDecodeOrReport) {
  const std::string full = PrefsCodec::Encode(SampleModel(), GetParam());
  // The fixed seed makes a failure repeatable with the same standard library. The generator's
  // sequence is standardized, but the way the distributions use it is not.
  std::mt19937 random(20260301);
  // Both bounds are inclusive, hence the - 1.
  std::uniform_int_distribution<std::size_t> position(0, full.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> edits(1, 4);
  for (int round = 0; round < 3000; ++round) {
    std::string input = full;
    // Overwrites one to four bytes and keeps the length. A position can come up twice and a byte
    // can be replaced by itself, so an unchanged file is possible; CheckOne accepts that as a
    // success.
    for (int e = edits(random); e > 0; --e) input[position(random)] = static_cast<char>(byte(random));
    CheckOne(input, GetParam());
  }
}

TEST_P(PrefsDecodeFuzzTest, RandomInputsDecodeOrReport) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> length(0, 64);
  std::uniform_int_distribution<int> byte(0, 255);
  // Bytes drawn mostly from JSON's own alphabet, so that the parser gets deep into them.
  const std::string alphabet = R"({}[]:,"0123456789.-eE truefalsnKeyValueStringDataIntData\)";
  // Letters that occur several times in the alphabet, such as 'a' and 't', are drawn more often.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    for (int n = length(random); n > 0; --n) {
      // Odd rounds take any byte value and even rounds take the JSON alphabet, so each kind gets
      // 1500 inputs. A drawn length of 0 gives the empty input.
      input.push_back(round % 2 ? static_cast<char>(byte(random)) : alphabet[pick(random)]);
    }
    CheckOne(input, GetParam());
  }
}

// Names the suites by index, as Plain0, Scrambled1 and Scrambled2, because a test name may hold
// only ASCII letters, digits and underscores and the codewords do not all fit that.
INSTANTIATE_TEST_SUITE_P(Codewords, PrefsDecodeFuzzTest,
                         ::testing::Values(std::nullopt, std::optional<std::string>("lumora"),
                                           std::optional<std::string>("密码🎮")),
                         [](const auto& info) { return std::string(info.index == 0 ? "Plain" : "Scrambled") +
                                                       std::to_string(info.index); });

PrefsInfo SampleDocument() {
  PrefsInfo info;
  info.version = 1;
  info.user = {3, 0, 645};
  info.lastPlayGame = GameType::LUMORA;
  info.lastRecoverVitTime = 1772366400;
  info.daily.r = {4, 5};
  info.daily.d = {{2026, 3, 1, 2}, {2026, 3, 2, 3}};
  PrefsGameInfo game;
  game.version = 1;
  game.gId = GameType::LUMORA;
  for (std::int32_t w = 1; w <= 3; ++w) {
    PrefsWorldInfo world{w, true, {}};
    // i % 3 != 2 holds for i = 0, 1, 3 and 4 and fails for 2 and 5, so each world mixes both
    // values.
    for (std::int32_t i = 0; i < 6; ++i) world.levels.push_back({w * 10 + i, w, i, true, i % 3 != 2, false});
    game.worlds.push_back(world);
  }
  info.games.push_back(game);
  return info;
}

int Completed(const PrefsInfo& info) {
  int n = 0;
  for (const auto& game : info.games) n += game.GetAllCompleteCount();
  return n;
}

TEST(StoredJsonFuzzTest, EveryTruncationOfADocumentRecoversAPartOfIt) {
  const PrefsInfo original = SampleDocument();
  // ordered_json keeps the members in the order they were written, where plain json would sort
  // them by name. Each prefix therefore holds the first members of the document as it is stored.
  const std::string full = nlohmann::ordered_json(original).dump();
  int previous = 0;
  // Runs up to and including the full length, so the last round reads the uncut text and leaves
  // its count in `previous` for the check after the loop.
  for (std::size_t n = 1; n <= full.size(); ++n) {
    progress_json::StoredJson parsed;
    ASSERT_NO_THROW(parsed = progress_json::ParseStoredJson(full.substr(0, n))) << "length " << n;
    EXPECT_EQ(parsed.complete, n == full.size()) << "length " << n;
    ASSERT_TRUE(parsed.value.is_object()) << "length " << n << ": " << parsed.error;
    PrefsInfo info;
    progress_json::Recovery recovery;
    ASSERT_NO_THROW(ReadJson(parsed.value, info, &recovery));
    // A member cut in half has to be dropped while parsing. If part of it got through, the read
    // would meet a value it must report.
    EXPECT_TRUE(recovery.Problems().empty()) << "length " << n << ": nothing half-read is kept";
    const int completed = Completed(info);
    EXPECT_GE(completed, previous) << "length " << n << ": a longer text never recovers less";
    previous = completed;
    // A cut after "6" or "64" would still be a valid number. The coin must therefore be either
    // missing, which leaves 0, or the full 645.
    if (info.user.coin != 0) {
      EXPECT_EQ(info.user.coin, 645) << "length " << n;
    }
    // The emptiness test comes first because the condition itself reads games[0]. Cutting the end
    // moves no earlier element, so w and i point to the same level in both documents.
    for (std::size_t w = 0; !info.games.empty() && w < info.games[0].worlds.size(); ++w) {
      const auto& levels = info.games[0].worlds[w].levels;
      for (std::size_t i = 0; i < levels.size(); ++i) {
        // A level cut in half keeps only the members read in full.
        if (levels[i].IsCompleted) {
          EXPECT_TRUE(original.games[0].worlds[w].levels[i].IsCompleted);
        }
      }
    }
  }
  EXPECT_EQ(previous, Completed(original));
}

TEST(StoredJsonFuzzTest, MutatedDocumentsAreReadWithoutThrowing) {
  const std::string full = nlohmann::ordered_json(SampleDocument()).dump();
  std::mt19937 random(20260302);
  std::uniform_int_distribution<std::size_t> position(0, full.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string alphabet = R"({}[]:,"0123456789.-e truefalsn\)";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string input = full;
    // Rounds 0 to 3 make 1, 2, 3 and 4 edits, and then the pattern repeats. Even rounds, with 1 or
    // 3 edits, draw from the alphabet; odd rounds, with 2 or 4, draw any byte.
    for (int e = 1 + round % 4; e > 0; --e) {
      input[position(random)] = round % 2 ? static_cast<char>(byte(random)) : alphabet[pick(random)];
    }
    progress_json::StoredJson parsed;
    ASSERT_NO_THROW(parsed = progress_json::ParseStoredJson(input));
    // An edit to the outer brace can leave something other than an object, and then there is no
    // document to read.
    if (!parsed.value.is_object()) continue;
    PrefsInfo info;
    progress_json::Recovery recovery;
    ASSERT_NO_THROW(ReadJson(parsed.value, info, &recovery)) << input;
  }
}

TEST(StoredJsonFuzzTest, NestingBeyondTheLimitIsRefusedNotRecovered) {
  // The brackets balance, so this is well-formed JSON and its depth is the only ground for
  // refusing it.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  progress_json::StoredJson parsed = progress_json::ParseStoredJson(deep);
  EXPECT_TRUE(parsed.value.is_discarded());
  EXPECT_NE(parsed.error.find("too deep"), std::string::npos) << parsed.error;
  // The version member before the deep array is intact, yet it is not recovered: too much nesting
  // discards the whole document, unlike a cut.
  const std::string deepInside = R"({"version":1,"games":)" + deep + "}";
  EXPECT_TRUE(progress_json::ParseStoredJson(deepInside).value.is_discarded());
}

}  // namespace
