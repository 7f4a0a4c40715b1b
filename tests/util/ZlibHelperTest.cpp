// Inflating with a limit: a stream that inflates to no more than the limit reads whole; one
// that inflates to more is refused as "too large" without the output growing past the
// limit, however far the stream would go.

#include "util/ZlibHelper.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <string>

namespace {

std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A zlib stream of `size` zero bytes, deflated a megabyte at a time so that the input never
// stands whole in memory: a kilobyte of stream per megabyte of output.
std::string ZeroStream(std::size_t size) {
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
  const std::string chunk(1 << 20, '\0');
  std::string out, buffer(1 << 16, '\0');
  for (std::size_t left = size;;) {
    std::size_t take = std::min(left, chunk.size());
    left -= take;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    z.avail_in = static_cast<uInt>(take);
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer.data());
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer.data(), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
    if (left == 0) break;
  }
  deflateEnd(&z);
  return out;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(ZlibHelper, ALimitReadsUpToItAndRefusesOneByteMore) {
  struct Case {
    std::size_t size, limit;
    bool ok;
  };
  const Case kCases[] = {{0, 0, true},          {1, 0, false},         {1000, 1000, true},     {1001, 1000, false},
                         {70000, 70000, true},  {70001, 70000, false}, {70000, 1 << 20, true}, {300000, 16384, false}};
  for (const Case& c : kCases) {
    std::string data(c.size, 'a');
    for (std::size_t i = 0; i < data.size(); i += 7) data[i] = static_cast<char>('a' + i % 23);
    ZlibHelper::InflateResult r = ZlibHelper::Inflate(AsString(ZlibHelper::Deflate(data)), c.limit);
    EXPECT_EQ(r.ok(), c.ok) << c.size << " bytes, limit " << c.limit << ": " << r.error;
    if (c.ok) {
      EXPECT_EQ(r.data, data);
    } else {
      EXPECT_EQ(r.error, "too large: the stream inflates to more than " + std::to_string(c.limit) + " bytes");
      EXPECT_LE(r.data.size(), c.limit + 1);
    }
  }
}

// A stream of 64 KB that inflates to 256 MB took the whole 256 MB (and its doubling copies)
// before anything looked at it; with a limit of 1 MB it now stops there.
TEST(ZlibHelper, AStreamThatInflatesFarPastTheLimitStopsAtTheLimit) {
  const std::string bomb = ZeroStream(std::size_t{256} << 20);
  ASSERT_LT(bomb.size(), std::size_t{512} << 10);
  long before = PeakKilobytes();
  ZlibHelper::InflateResult r = ZlibHelper::Inflate(bomb, std::size_t{1} << 20);
  long grown = PeakKilobytes() - before;
  EXPECT_EQ(r.error, "too large: the stream inflates to more than 1048576 bytes");
  EXPECT_LT(grown, 16 * 1024) << "kilobytes of peak memory for the inflate";
  // The same stream under a limit it fits inflates whole, so the refusal was the limit's.
  ZlibHelper::InflateResult whole = ZlibHelper::Inflate(ZeroStream(3 << 20), std::size_t{4} << 20);
  EXPECT_TRUE(whole.ok()) << whole.error;
  EXPECT_EQ(whole.data.size(), std::size_t{3} << 20);
}

TEST(ZlibHelper, DamageIsStillReportedAsDamage) {
  std::string stream = AsString(ZlibHelper::Deflate(std::string(5000, 'q')));
  EXPECT_EQ(ZlibHelper::Inflate(stream.substr(0, stream.size() / 2), 100000).error, "zlib: the stream ends early");
  EXPECT_EQ(ZlibHelper::Inflate("", 100000).error, "zlib: no data");
  stream[2] = static_cast<char>(stream[2] ^ 0x40);
  EXPECT_EQ(ZlibHelper::Inflate(stream, 100000).error.rfind("zlib: ", 0), 0u);
}

}  // namespace
