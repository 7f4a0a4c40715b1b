/*
 * Turns key and IV texts into cipher material and chains the cipher with Base64. Encryption runs
 * the cipher first and Base64 second; decryption undoes them in reverse. The overloads without an
 * IV read TavikDefine::IV() on each call, so both sides need the same setting.
 */
#include "service/AesUtil.h"

#include "service/AESEncryption.h"
#include "service/TavikDefine.h"
#include "util/GameUtil.h"

namespace {

struct Material {
  AESEncryption::Bytes key;
  AESEncryption::Bytes iv;
};

std::optional<Material> MaterialOf(std::string_view key, std::string_view iv) {
  auto digest = GameUtil::MD5Util::MD5Byte(key, GameUtil::MD5Util::Encoding::UTF8);
  // The IV length is counted in bytes, not characters. The digest needs no such check, since MD5
  // gives 16 bytes.
  if (!digest || iv.size() != 16) return std::nullopt;
  return Material{std::move(*digest), AESEncryption::Bytes(iv.begin(), iv.end())};
}

}  // namespace

std::string AesUtil::encryptWithAES(std::string_view key, std::string_view message) {
  return encryptWithAES(key, message, TavikDefine::IV());
}

std::string AesUtil::encryptWithAES(std::string_view key, std::string_view message, std::string_view iv) {
  const auto material = MaterialOf(key, iv);
  if (!material) return "";
  const auto cipher = AESEncryption::AESEncrypt(message, material->key, material->iv);
  // Even an empty message encrypts to one 16-byte block, which is 24 Base64 characters, so an
  // empty result means failure.
  return cipher ? AESEncryption::Base64Encode(*cipher) : "";
}

std::optional<std::string> AesUtil::decryptWithAES(std::string_view key, std::string_view message) {
  return decryptWithAES(key, message, TavikDefine::IV());
}

std::optional<std::string> AesUtil::decryptWithAES(std::string_view key, std::string_view message,
                                                   std::string_view iv) {
  const auto material = MaterialOf(key, iv);
  if (!material) return std::nullopt;
  const auto cipher = AESEncryption::Base64Decode(message);
  if (!cipher) return std::nullopt;
  return AESEncryption::AESDecrypt(*cipher, material->key, material->iv);
}
