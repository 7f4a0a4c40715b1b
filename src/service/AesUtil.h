#pragma once
// The service's cipher on texts: the AES-128 key is the 16-byte MD5 digest of the UTF-8 key
// text, the initialisation vector the UTF-8 bytes of the IV text (TavikDefine::IV() unless
// given), CBC with PKCS7 padding; ciphertext travels as standard Base64. The same as
//   openssl enc -aes-128-cbc -base64 -A -K <md5 of key, hex> -iv <iv bytes, hex>

#include <optional>
#include <string>
#include <string_view>

class AesUtil {
public:
  // Base64 of the encrypted UTF-8 message; empty when the key is empty or the IV is not 16
  // bytes.
  static std::string encryptWithAES(std::string_view key, std::string_view message);
  static std::string encryptWithAES(std::string_view key, std::string_view message, std::string_view iv);
  // The message; none when the text is not Base64 of a ciphertext under this key and IV.
  static std::optional<std::string> decryptWithAES(std::string_view key, std::string_view message);
  static std::optional<std::string> decryptWithAES(std::string_view key, std::string_view message,
                                                   std::string_view iv);
};
