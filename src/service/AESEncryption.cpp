/*
 * Encrypts and decrypts whole buffers with OpenSSL and converts bytes to and from Base64 text.
 * Both cipher directions go through Run, which differs only by its encrypt flag and reports any
 * failure as none. The Base64 functions are independent of the cipher and add the strictness and
 * length corrections that OpenSSL's block functions lack.
 */
#include "service/AESEncryption.h"

#include <memory>

#include <openssl/evp.h>

namespace {

constexpr std::size_t kBlock = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<AESEncryption::Bytes> Run(bool encrypt, const std::uint8_t* in, std::size_t size,
                                        const AESEncryption::Bytes& key, const AESEncryption::Bytes& iv) {
  if (key.size() != kBlock || iv.size() != kBlock) return std::nullopt;
  // OpenSSL takes and returns lengths as int, so the input plus one extra block must still fit in
  // one.
  if (size > static_cast<std::size_t>(INT32_MAX) - kBlock) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Padding adds 1 to 16 bytes: 5 bytes encrypt to 16, and 16 bytes to 32. One spare block is
  // therefore enough.
  AESEncryption::Bytes out(size + kBlock);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(size)) != 1) return std::nullopt;
  int last = 0;
  // Encrypting, this writes the padded last block; decrypting, it checks and removes the padding,
  // and fails when that is malformed.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
  // Cuts the spare room down to the bytes really written.
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

std::optional<AESEncryption::Bytes> AESEncryption::AESEncrypt(std::string_view plain, const Bytes& key,
                                                              const Bytes& iv) {
  return Run(true, reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(), key, iv);
}

std::optional<std::string> AESEncryption::AESDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
  if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
  const auto plain = Run(false, cipher.data(), cipher.size(), key, iv);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::string AESEncryption::Base64Encode(const Bytes& bytes) {
  // Four characters for each started group of three bytes: 5 bytes give 4 * ((5 + 2) / 3) = 8. The
  // NUL that EVP_EncodeBlock adds lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) return out;
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<AESEncryption::Bytes> AESEncryption::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return Bytes{};
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                    c == '/' || c == '=';
    if (!ok) return std::nullopt;  // EVP_DecodeBlock would skip white space silently
  }
  // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off afterwards. "TQ=="
  // has pad 2 and decodes to 3 bytes, of which 1 remains. "====" also has pad 2, but the "=" signs
  // before it make it invalid.
  std::size_t pad = 0;
  if (text.back() == '=') ++pad;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++pad;
  // "=" only as the padding at the very end.
  if (text.substr(0, text.size() - pad).find('=') != std::string_view::npos) return std::nullopt;
  Bytes out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) < pad) return std::nullopt;
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}
