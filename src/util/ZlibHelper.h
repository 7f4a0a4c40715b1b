#pragma once
// zlib streams (RFC 1950) of the game's tables. Inflating copies the input through the
// inflater in chunks of at most 2000 bytes; a stream that is damaged or ends early is an
// error, never an exception.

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

  static InflateResult Inflate(std::string_view compressed);
  static std::vector<std::uint8_t> Deflate(std::string_view data);
};
