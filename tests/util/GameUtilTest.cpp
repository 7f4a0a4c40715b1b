/*
 * Covers the GameUtil helpers for logging, guarded callbacks, stream copying, UUIDs, device facts,
 * key/value JSON, rotation and MD5. Log output is observed through a LogCapture that each test
 * creates before the calls it checks. Stream copies end in a RecordingBuf, which keeps the size of
 * every write as well as the data. Tests that set device values run on the HostTest fixture, and
 * most others loop over a small table of cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "util/GameUtil.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// ---- logging ----

TEST(UtilLog, EachFunctionWritesItsLevel) {
  // Seven calls must give seven lines in call order, so each line is checked by its index below.
  LogCapture capture;
  GameUtil::Log("info line");
  GameUtil::LogWarning("warning line");
  GameUtil::LogError("error line");
  GameUtil::LogExceptionText("exception line");
  GameUtil::LogException(std::out_of_range("index 9"));
  GameUtil::LogFormat("{0}-{1}", 1, "b");
  GameUtil::LogErrorFormat("code {0:D3}", 7);
  auto lines = capture.Lines();
  // Stops the test on a wrong count, because the checks below index up to lines[6].
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "info line");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "warning line");
  EXPECT_EQ(lines[2].level, LogLevel::Error);
  EXPECT_EQ(lines[2].text, "error line");
  EXPECT_EQ(lines[3].level, LogLevel::Exception);
  EXPECT_EQ(lines[3].text, "exception line");
  EXPECT_EQ(lines[4].level, LogLevel::Exception);
  // A logged exception carries both its type and its message; searching for them leaves the rest
  // of the wording open.
  EXPECT_NE(lines[4].text.find("std::out_of_range"), std::string::npos) << lines[4].text;
  EXPECT_NE(lines[4].text.find("index 9"), std::string::npos) << lines[4].text;
  EXPECT_EQ(lines[5].level, LogLevel::Info);
  EXPECT_EQ(lines[5].text, "1-b");
  EXPECT_EQ(lines[6].level, LogLevel::Error);
  EXPECT_EQ(lines[6].text, "code 007");
}

// ---- TryCatchAction ----

struct LevelUp : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(UtilTryCatchAction, LogsTheFailureAndPassesTheMessageOn) {
  struct Case {
    std::function<void()> body;
    std::string message;
    std::string typeName;
  };
  // The first message contains "{0}" to show that it is passed on as plain text and not treated as
  // a template. LevelUp must appear under its own type, not under its base class. A thrown int has
  // no what(), so fixed texts stand in for its message and type.
  const std::vector<Case> cases = {
      {[] { throw std::runtime_error("bad {0} thing"); }, "bad {0} thing", "std::runtime_error"},
      {[] { throw LevelUp("no level 7"); }, "no level 7", "(anonymous namespace)::LevelUp"},
      {[] { throw 42; }, "unknown exception", "(not a std::exception)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Created anew for each case, so that the count of one line below concerns this case alone.
    LogCapture capture;
    std::vector<std::string> failures;
    GameUtil::TryCatchAction(c.body, [&](const std::string& m) { failures.push_back(m); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], c.message);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    // Compared as a whole, so the double space before the first comma counts too.
    EXPECT_EQ(lines[0].text, "TryCatchAction Exception (callback)  , error : " + c.message +
                                 " , stackTrace: " + c.typeName + " .");
  }
}

TEST(UtilTryCatchAction, QuietWhenNothingFails) {
  LogCapture capture;
  int runs = 0, failures = 0;
  GameUtil::TryCatchAction([&] { ++runs; }, [&](const std::string&) { ++failures; });
  // The body is an empty std::function. Calling it would throw std::bad_function_call, so the zero
  // failures expected below mean that it is skipped.
  GameUtil::TryCatchAction({}, [&](const std::string&) { ++failures; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(capture.Lines().empty());
  // Without a fail callback the failure is still logged and goes no further.
  EXPECT_NO_THROW(GameUtil::TryCatchAction([] { throw std::logic_error("oops"); }));
  EXPECT_TRUE(capture.Contains("error : oops"));
}

// ---- CopyStream ----

// Records every write the stream hands to it and every flush.
class RecordingBuf : public std::streambuf {
public:
  // One entry for each write, which makes the chunk sizes visible and not just the total.
  std::vector<std::streamsize> writes;
  std::string data;
  int syncs = 0;

protected:
  // No buffer area is set up, so a block written to the stream arrives here directly with its full
  // size. Returning n reports that everything was taken.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    writes.push_back(n);
    data.append(s, static_cast<std::size_t>(n));
    return n;
  }
  // Receives characters written one at a time, which count as writes of size 1; a copy done byte
  // by byte would therefore fail the chunk checks.
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      writes.push_back(1);
      data.push_back(traits_type::to_char_type(c));
    }
    // Returns something other than eof, which signals success, even when c itself was eof.
    return traits_type::not_eof(c);
  }
  // Reached when the stream is flushed; 0 means success.
  int sync() override {
    ++syncs;
    return 0;
  }
};

// The letters run a, h, o, v, c and repeat every 26. As 2000 is not a multiple of 26, the second
// chunk starts with 'm' instead of 'a', so a lost, repeated or swapped chunk changes the text.
std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
  return s;
}

TEST(UtilCopyStream, CopiesInChunksOfAtMost2000Bytes) {
  struct Case {
    std::size_t inputSize;
    std::int64_t totalLength;
    std::vector<std::streamsize> writes;
  };
  const std::vector<Case> cases = {
      {4500, 4500, {2000, 2000, 500}},
      {5000, 4500, {2000, 2000, 500}},  // stops at the length with input left over
      {4500, 0, {2000, 2000, 500}},     // no length: to the end of the input
      {4000, 0, {2000, 2000}},
      {300, 1000, {300}},               // the input ends first
      {0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inputSize << " bytes, length " << c.totalLength);
    std::string input = pattern(c.inputSize);
    std::istringstream in(input);
    RecordingBuf buf;
    std::ostream out(&buf);
    std::int64_t copied = GameUtil::CopyStream(in, out, c.totalLength);
    EXPECT_EQ(buf.writes, c.writes);
    std::int64_t expected = 0;
    // The expected total is the sum of the expected chunks: 2000 + 2000 + 500 = 4500.
    for (auto w : c.writes) expected += w;
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(buf.data, input.substr(0, static_cast<std::size_t>(expected)));
    // Exactly one flush for each copy, even when the input is empty and nothing is written.
    EXPECT_EQ(buf.syncs, 1);
    // With 5000 bytes and a length of 4500, the last 500 must still be readable from the input:
    // the copy may not consume more than it writes.
    if (c.totalLength > 0 && c.inputSize > static_cast<std::size_t>(c.totalLength)) {
      std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(rest, input.substr(static_cast<std::size_t>(c.totalLength)));
    }
  }
}

// ---- identifiers, device facts ----

TEST(UtilUuid, VersionFourLowerCaseAndUnique) {
  // The fixed 4 opening the third group is the version, and the fourth group starts with 8, 9, a
  // or b because its top two bits hold the variant.
  const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    std::string id = GameUtil::GetUUID();
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    // insert reports false in second when the identifier was already in the set.
    EXPECT_TRUE(seen.insert(id).second) << "repeated " << id;
  }
}

// Used by the tests that change Device settings, which are reached through static calls and not
// through an object of their own.
class UtilDevice : public testsupport::HostTest {};

TEST_F(UtilDevice, ReachableThroughCarrierOrLocalNetwork) {
  using engine::NetworkReachability;
  const std::vector<std::pair<NetworkReachability, bool>> cases = {
      {NetworkReachability::NotReachable, false},
      {NetworkReachability::ReachableViaCarrierDataNetwork, true},
      {NetworkReachability::ReachableViaLocalAreaNetwork, true},
  };
  for (const auto& [reachability, expected] : cases) {
    engine::Device::SetInternetReachability(reachability);
    EXPECT_EQ(GameUtil::IsNetworkReachability(), expected) << static_cast<int>(reachability);
  }
}

TEST_F(UtilDevice, SafeAreaIsTheWholeScreen) {
  engine::Device::SetScreenSize(720, 1280);
  // Leaves 40 units free at both ends of the height (40 + 1200 + 40 = 1280), so the result below
  // shows that GetSafeArea goes by the screen size and ignores this rectangle.
  engine::Device::SetSafeArea(engine::Rect(0, 40, 720, 1200));
  EXPECT_EQ(GameUtil::GetSafeArea(), engine::Rect(0, 0, 720, 1280));
}

// ---- key/value JSON ----

TEST(UtilKeyValueJson, PairsInOrderOrEmptyText) {
  struct Case {
    std::vector<std::string> infos;
    std::string expected;
  };
  // Texts are read in twos as key and value; an odd count gives no JSON at all. The pair "b" stays
  // ahead of "a", so keys are not sorted. Quotes and line breaks are escaped, Chinese text is kept
  // as it is, and the byte FF, which is not valid UTF-8, becomes the replacement character U+FFFD.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"a"}, ""},
      {{"a", "1", "b"}, ""},
      {{"b", "2", "a", "1"}, R"({"b":"2","a":"1"})"},
      {{"say", "\"hi\"\n"}, R"({"say":"\"hi\"\n"})"},
      {{"名字", "小明"}, R"({"名字":"小明"})"},
      {{"", ""}, R"({"":""})"},
      {{"bad", std::string("\xFF", 1)}, "{\"bad\":\"\xEF\xBF\xBD\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(GameUtil::ConvertKeyValue2Json(c.infos), c.expected);
  }
}

TEST(UtilKeyValueJson, RepeatedKeyRaises) {
  try {
    // The two "level" keys are not adjacent, so comparing neighbours would not be enough to find
    // the repeat.
    GameUtil::ConvertKeyValue2Json({"level", "1", "world", "2", "level", "3"});
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: level");
  }
}

// ---- rotation ----

TEST(UtilRotate, RotatesAboutAnAxisThroughAPoint) {
  using engine::Vector3;
  struct Case {
    Vector3 origin;
    float angle;
    Vector3 point;
    Vector3 axis;
    Vector3 expected;
  };
  // A positive angle about +z turns +x towards +y. In the third row the offset from the point is
  // (1,0,0); it turns to (0,1,0), and adding the point (1,1,0) back gives (1,2,0). A turn of 120
  // degrees about (1,1,1) moves x to y, y to z and z to x, so (1,2,3) becomes (3,1,2).
  const std::vector<Case> cases = {
      {{1, 0, 0}, 90, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, -90, {0, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{2, 1, 0}, 90, {1, 1, 0}, {0, 0, 1}, {1, 2, 0}},
      {{1, 0, 0}, 90, {0, 0, 0}, {0, 0, 5}, {0, 1, 0}},  // the axis length does not matter
      {{0, 1, 0}, 90, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      {{1, 0, 0}, 180, {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
      {{1, 2, 3}, 120, {0, 0, 0}, {1, 1, 1}, {3, 1, 2}},
      {{3, 4, 5}, 45, {3, 4, 0}, {0, 0, 1}, {3, 4, 5}},  // on the axis: stays
      {{1, 2, 3}, 30, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}},  // no axis: no rotation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " deg to " << c.expected.x << "," << c.expected.y << ","
                                    << c.expected.z);
    Vector3 r = GameUtil::V3RotateAround(c.origin, c.angle, c.point, c.axis);
    // Compared with a tolerance, since float sines and cosines of these angles are not exact.
    EXPECT_NEAR(r.x, c.expected.x, 1e-5);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5);
    EXPECT_NEAR(r.z, c.expected.z, 1e-5);
  }
  // With point and axis left out, the call must act like the first row: about the origin and +z.
  Vector3 r = GameUtil::V3RotateAround({1, 0, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  EXPECT_NEAR(r.z, 0, 1e-6);
}

// ---- MD5 ----

std::string hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (auto b : bytes) {
    // The high half of the byte goes first, and both halves are always written, so 0x0c gives "0c"
    // and a digest has 32 characters.
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 0xF]);
  }
  return s;
}

using Encoding = GameUtil::MD5Util::Encoding;

TEST(UtilMd5, KnownDigests) {
  // RFC 1321, appendix A.5.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, digest] : cases) {
    auto bytes = GameUtil::MD5Util::MD5Byte(input, Encoding::UTF8);
    // Must hold before the optional is dereferenced below.
    ASSERT_TRUE(bytes.has_value()) << input;
    EXPECT_EQ(bytes->size(), 16u);
    EXPECT_EQ(hex(*bytes), digest) << input;
  }
  for (auto e : {Encoding::UTF8, Encoding::ASCII, Encoding::Unicode}) {
    EXPECT_FALSE(GameUtil::MD5Util::MD5Byte("", e).has_value());
  }
}

TEST(UtilMd5, EncodingsDecideTheBytesDigested) {
  // value() throws when there is no digest, so two missing digests cannot pass as equal.
  auto md5 = [](std::string_view s, Encoding e) { return GameUtil::MD5Util::MD5Byte(s, e).value(); };
  // ASCII: one '?' for every code point outside ASCII.
  EXPECT_EQ(md5("h\xC3\xA9llo", Encoding::ASCII), md5("h?llo", Encoding::UTF8));
  // The emoji is four bytes but one code point, so it becomes a single '?'. The literal is split
  // before "b" because a hex escape takes in every hex digit that follows, and b is one.
  EXPECT_EQ(md5("a\xF0\x9F\x98\x80" "b", Encoding::ASCII), md5("a?b", Encoding::UTF8));
  EXPECT_EQ(md5("abc", Encoding::ASCII), md5("abc", Encoding::UTF8));
  // The é is one '?' byte in ASCII but two bytes in UTF-8, so the digests differ.
  EXPECT_NE(md5("h\xC3\xA9llo", Encoding::ASCII), md5("h\xC3\xA9llo", Encoding::UTF8));
  // Unicode: UTF-16 little-endian, surrogate pairs above U+FFFF.
  EXPECT_EQ(md5("abc", Encoding::Unicode), md5(std::string("a\0b\0c\0", 6), Encoding::UTF8));
  // é is U+00E9, bytes E9 00. The emoji U+1F600 is the pair D83D DE00, bytes 3D D8 00 DE. The
  // explicit length 6 keeps the zero bytes, at which a plain C string would end.
  EXPECT_EQ(md5("\xC3\xA9\xF0\x9F\x98\x80", Encoding::Unicode),
            md5(std::string("\xE9\x00\x3D\xD8\x00\xDE", 6), Encoding::UTF8));
  // 天 is U+5929, so its low byte 29 comes before 59.
  EXPECT_EQ(md5("\xE5\xA4\xA9", Encoding::Unicode), md5(std::string("\x29\x59", 2), Encoding::UTF8));  // 天
}

}  // namespace
