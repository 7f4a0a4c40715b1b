#pragma once
// zlib streams (RFC 1950) of the game's tables. Inflating copies the input through the
// inflater in chunks of at most 2000 bytes; a stream that is damaged or ends early is an
// error, never an exception. Every inflate has a limit on what comes out: the output never
// grows past it, and a stream that would inflate to more is refused as "too large".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZlibHelper {
public:
  struct InflateResult {
    std::string data;   // the inflated bytes (what came out before an error)
    std::string error;  // empty when the whole stream inflated
    bool ok() const { return error.empty(); }
  };

  // For a caller that names no limit of its own.
  static constexpr std::size_t kDefaultMaxInflatedBytes = 64 * 1024 * 1024;

  // `data` holds at most maxBytes; past that the error starts with "too large".
  static InflateResult Inflate(std::string_view compressed, std::size_t maxBytes = kDefaultMaxInflatedBytes);
  static std::vector<std::uint8_t> Deflate(std::string_view data);
};
