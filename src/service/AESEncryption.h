#pragma once
// AES-128 in CBC mode with PKCS7 padding (OpenSSL's EVP interface), and standard Base64
// (RFC 4648 alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AESEncryption {
public:
  using Bytes = std::vector<std::uint8_t>;

  // key and iv must be 16 bytes each; none otherwise.
  static std::optional<Bytes> AESEncrypt(std::string_view plain, const Bytes& key, const Bytes& iv);
  // None for a wrong key or iv size, a length that is not whole blocks, or bad padding.
  static std::optional<std::string> AESDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv);

  static std::string Base64Encode(const Bytes& bytes);
  // None for text outside the alphabet or of a length that is not a multiple of 4.
  static std::optional<Bytes> Base64Decode(std::string_view text);
};
