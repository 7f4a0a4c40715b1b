/*
 * Works out how long a WAV clip lasts by walking its RIFF chunks: the size of "data" is divided by
 * the byte rate from "fmt ", and input that does not fit gives nullopt.
 */
#include "audio/ClipLength.h"

#include <cstddef>
#include <cstring>

namespace {

// Joins four bytes, lowest first: 44 AC 00 00 gives 0xAC44, or 44100. The caller must make sure
// that four bytes are there.
std::uint32_t ReadLE32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<double> WavLengthSeconds(const std::vector<std::uint8_t>& bytes) {
  if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) return std::nullopt;
  std::uint32_t byteRate = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = ReadLE32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (TagAt(bytes, at, "fmt ")) {
      if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
      byteRate = ReadLE32(bytes, body + 8);
    } else if (TagAt(bytes, at, "data")) {
      // Also refuses a data chunk that comes before "fmt ", since the rate is still 0 then.
      if (byteRate == 0) return std::nullopt;
      // A data chunk cut short (a header written before the size was known) counts what is there.
      const std::size_t present = bytes.size() - body;
      const std::size_t dataSize = size < present ? size : present;
      return static_cast<double>(dataSize) / byteRate;
    }
    // Chunks are padded to an even size.
    const std::size_t next = body + static_cast<std::size_t>(size) + (size & 1u);
    // Where size_t has 32 bits a huge size can wrap around; stopping here keeps the walk from
    // going backwards.
    if (next <= at) return std::nullopt;
    at = next;
  }
  return std::nullopt;
}
