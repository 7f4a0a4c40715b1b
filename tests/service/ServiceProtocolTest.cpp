// The protocol pieces on their own: the cipher (against the openssl command line), money
// texts, version numbers, the repair of empty lists and the records' reading rules.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "TestHost.h"
#include "service/AESEncryption.h"
#include "service/AesUtil.h"
#include "service/TavikHandler.h"
#include "service/TavikRecords.h"
#include "service/TavikTools.h"
#include "util/GameUtil.h"

namespace {

constexpr const char* kKey = "tSYuMUV2f9VQ71";
// Used as it stands, one byte per character: 16 bytes, the size of an AES block. The key text has
// 14 characters and becomes a 16-byte key through MD5, see KeyArgs.
constexpr const char* kIv = "h0oGa5K3rV1VYS9I";

// Two lower-case digits per byte, the form the openssl options -K and -iv read. The buffer's third
// char holds the terminating zero.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char buf[3];
  for (auto b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

// Runs the openssl command line on a file; its standard output. Every argument is the test's own.
std::string OpenSsl(const std::string& args, const std::string& input, const testsupport::TempDir& dir) {
  const auto in = dir / "in.txt";
  std::ofstream(in, std::ios::binary) << input;
  // Error output is merged into the result, so when openssl fails its message appears in the text
  // of the failed expectation below.
  const std::string command = "openssl enc -aes-128-cbc " + args + " -in '" + in.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buf[4096];
  // Reads by byte count, so the output may hold any bytes and any length; a count of 0 ends the
  // loop.
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(pipe), 0) << command << "\n" << out;
  return out;
}

// Passing the key with -K and the IV with -iv keeps openssl from deriving them from a password and
// from writing a salt header. The key is the MD5 digest of the key text, the IV the raw bytes of
// its text.
std::string KeyArgs() {
  const auto digest = GameUtil::MD5Util::MD5Byte(kKey, GameUtil::MD5Util::Encoding::UTF8);
  const std::string iv(kIv);
  return "-K " + Hex(*digest) + " -iv " + Hex(std::vector<std::uint8_t>(iv.begin(), iv.end()));
}

// Holds non-ASCII characters, so the round trips also show that UTF-8 bytes pass through the
// cipher unchanged.
const std::string kBody = R"({"location":"CN","name":"张三","payNumber":"13800000000@alipay","version":1012})";

TEST(ServiceCipher, BodyOfTheGameDecryptsWithTheOpensslCommandLine) {
  testsupport::TempDir dir;
  const std::string cipher = AesUtil::encryptWithAES(kKey, kBody, kIv);
  ASSERT_FALSE(cipher.empty());
  // With -A openssl reads the Base64 as one line, the way encryptWithAES writes it.
  EXPECT_EQ(OpenSsl("-d -base64 -A " + KeyArgs(), cipher, dir), kBody);
}

TEST(ServiceCipher, TextOfTheOpensslCommandLineDecryptsInTheGame) {
  testsupport::TempDir dir;
  std::string cipher = OpenSsl("-base64 -A " + KeyArgs(), kBody, dir);
  while (!cipher.empty() && (cipher.back() == '\n' || cipher.back() == '\r')) cipher.pop_back();
  // CBC with a fixed key and IV gives the same output for the same text, so the two ciphertexts
  // can be compared character by character.
  EXPECT_EQ(cipher, AesUtil::encryptWithAES(kKey, kBody, kIv));
  EXPECT_EQ(AesUtil::decryptWithAES(kKey, cipher, kIv), kBody);
}

TEST(ServiceCipher, RefusesWhatIsNotACiphertextOfTheKey) {
  const std::string good = AesUtil::encryptWithAES(kKey, kBody, kIv);
  std::string flipped = good;
  // Putting in 'A', or 'B' where an 'A' already stands, makes sure the character differs from the
  // original.
  flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';  // the last block's padding
  // The cases fail at different stages: some are not well-formed Base64, while the five bytes
  // decode but do not fill a 16-byte block. Each must give an empty optional, not a partial text.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not Base64", "@@@@"},
      {"white space inside", good.substr(0, 4) + " " + good.substr(5)},
      {"not whole blocks", AESEncryption::Base64Encode({1, 2, 3, 4, 5})},
      {"a padding in the middle", "AA==AAAA"},
      {"a changed last block", flipped},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_FALSE(AesUtil::decryptWithAES(kKey, c.text, kIv).has_value()) << c.what;
  // A wrong key may fail the padding check or leave garbage whose padding happens to fit.
  // Comparing the optional with the body accepts both outcomes, as an empty optional equals no
  // string.
  EXPECT_FALSE(AesUtil::decryptWithAES("another key", good, kIv) == kBody);
  // This IV has 8 characters instead of 16. Encryption reports a bad IV or an empty key by
  // returning an empty string.
  EXPECT_EQ(AesUtil::encryptWithAES(kKey, kBody, "short iv"), "");
  EXPECT_EQ(AesUtil::encryptWithAES("", kBody, kIv), "");
}

// The last pair tells the standard alphabet from the URL form: the bytes fb ff split into the
// six-bit values 62, 63 and 60, written as '+', '/' and '8', and one '=' fills the group.
TEST(ServiceCipher, Base64IsTheStandardAlphabetWithPadding) {
  const struct {
    std::string bytes, text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
  for (const auto& c : cases) {
    const AESEncryption::Bytes bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(AESEncryption::Base64Encode(bytes), c.text);
    EXPECT_EQ(AESEncryption::Base64Decode(c.text), bytes) << c.text;
  }
}

// Without decimals the amount is rounded to whole yuan, halves away from zero: 1230 gives 12, 1250
// gives 13, 49 gives 0 and -150 gives -2.
TEST(ServiceMoney, TextsOfHundredthsOfAYuan) {
  const struct {
    long long cents;
    bool hasFloat;
    const char* text;
  } cases[] = {{50, true, "0.50元"},  {1230, true, "12.30元"}, {0, true, "0.00元"},  {7, true, "0.07元"},
               {-50, true, "-0.50元"}, {1230, false, "12元"},   {1250, false, "13元"}, {49, false, "0元"},
               {10000, false, "100元"}, {-150, false, "-2元"}};
  for (const auto& c : cases) EXPECT_EQ(TavikTools::GetMoneyString(c.cents, c.hasFloat), c.text) << c.cents;
}

// "1.0.12" becomes "1012" and then 1012. Text with other characters gives 0, and so does
// 9999999999, which is beyond a 32-bit int.
TEST(ServiceVersion, DotsRemovedAndReadAsANumber) {
  const struct {
    const char* text;
    int version;
  } cases[] = {{"1.0.12", 1012}, {"2.0.10", 2010}, {"1.2.3", 123}, {"1.0.0", 100}, {"", 0}, {"1.0-beta", 0},
               {"99999.99999", 0}};
  for (const auto& c : cases) EXPECT_EQ(BasePostInfo::VersionOf(c.text), c.version) << c.text;
}

// The repair turns a colon followed directly by a closing brace into ":[]}", but only outside
// quoted text. The last case has an escaped quote, which must not be taken for the end of the
// string.
TEST(ServiceHandlerRepair, AnEmptyLastMemberBecomesAnEmptyList) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {R"({"totalBattle":0,"list":})", R"({"totalBattle":0,"list":[]})"},
      {R"({"a":{"list":}})", R"({"a":{"list":[]}})"},
      {R"({"name":"a:}b","list":})", R"({"name":"a:}b","list":[]})"},  // text values stay
      {R"({"name":"q\":}","list":[]})", R"({"name":"q\":}","list":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(TavikHandler::RepairEmptyLists(c.in), c.out) << c.in;
}

TEST(ServiceRecords, RepliesReadWithDefaultsAndRefuseWrongKinds) {
  const auto account = nlohmann::json::parse(R"({"token":"t","total":120,"redraw":10000})").get<UserAccountSettings>();
  EXPECT_EQ(account.token, "t");
  EXPECT_EQ(account.total, 120);
  EXPECT_EQ(account.bonusMax, 100);  // absent
  EXPECT_EQ(account.redraw, 10000);
  EXPECT_THROW(nlohmann::json::parse(R"({"total":"12"})").get<BaseResponseInfo>(), nlohmann::json::exception);
  // The library's own conversion to int would accept this number although it is out of range, so
  // the refusal comes from the record's reading rules.
  EXPECT_THROW(nlohmann::json::parse(R"({"total":1e12})").get<BaseResponseInfo>(), nlohmann::json::exception);
  EXPECT_THROW(nlohmann::json::parse(R"([1])").get<BaseResponseInfo>(), nlohmann::json::exception);
  const auto history = nlohmann::json::parse(R"([{"redrawM":"R1","bonusT":1772366400000}])")
                           .get<std::vector<RedrawHistoryData>>();
  ASSERT_EQ(history.size(), 1u);
  // A time in milliseconds does not fit in 32 bits, so the field has to be wider than that.
  EXPECT_EQ(history[0].bonusT, 1772366400000);
  // The version is written beside the other members, not as a nested object. The comparison
  // ignores the order of members.
  const nlohmann::json redraw = PostRedrawInfo{{1012}, "p", "138", "n"};
  EXPECT_EQ(redraw, nlohmann::json::parse(R"({"version":1012,"payNumber":"p","phoneNumber":"138","name":"n"})"));
}

}  // namespace
