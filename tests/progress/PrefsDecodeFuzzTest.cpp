// Generated inputs for the save file decoder: random bytes, every truncation of real save
// files and random byte mutations of them, plain and scrambled. Each input either decodes
// (and then survives an encode/decode round trip unchanged) or is reported with a reason;
// nothing crashes or throws.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>

#include "progress/PrefsCodec.h"

namespace {

PrefsModel SampleModel() {
  PrefsModel m;
  m.StringData = {{"user_GamePrefs", R"({"version":1,"user":{"vit":5,"star":0,"coin":50}})"}, {"名字", "玩家🎮"}};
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
  ASSERT_NO_THROW(model = PrefsCodec::Decode(input, codeword, &error));
  if (model) {
    std::optional<PrefsModel> again = PrefsCodec::Decode(PrefsCodec::Encode(*model, codeword), codeword);
    ASSERT_TRUE(again.has_value());
    // NaN never equals itself, so compare the encoded texts.
    EXPECT_EQ(PrefsCodec::Encode(*again, codeword), PrefsCodec::Encode(*model, codeword));
  } else {
    EXPECT_FALSE(error.empty()) << "a failure names its reason";
  }
}

class PrefsDecodeFuzzTest : public ::testing::TestWithParam<std::optional<std::string>> {};

TEST_P(PrefsDecodeFuzzTest, EveryTruncationOfASaveFileIsReported) {
  const std::string full = PrefsCodec::Encode(SampleModel(), GetParam());
  ASSERT_EQ(PrefsCodec::Decode(full, GetParam()), SampleModel());
  for (std::size_t n = 0; n < full.size(); ++n) {
    std::string error;
    EXPECT_FALSE(PrefsCodec::Decode(full.substr(0, n), GetParam(), &error).has_value()) << "length " << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST_P(PrefsDecodeFuzzTest, MutatedSaveFilesDecodeOrReport) {
  const std::string full = PrefsCodec::Encode(SampleModel(), GetParam());
  std::mt19937 random(20260301);
  std::uniform_int_distribution<std::size_t> position(0, full.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> edits(1, 4);
  for (int round = 0; round < 3000; ++round) {
    std::string input = full;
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
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    for (int n = length(random); n > 0; --n) {
      input.push_back(round % 2 ? static_cast<char>(byte(random)) : alphabet[pick(random)]);
    }
    CheckOne(input, GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Codewords, PrefsDecodeFuzzTest,
                         ::testing::Values(std::nullopt, std::optional<std::string>("lumora"),
                                           std::optional<std::string>("密码🎮")),
                         [](const auto& info) { return std::string(info.index == 0 ? "Plain" : "Scrambled") +
                                                       std::to_string(info.index); });

}  // namespace
