// GameUtil: logging, guarded callbacks, stream copying, identifiers, reachability,
// key/value JSON, the safe area, rotation and MD5. Format lives in Format.cpp, the time
// functions in GameUtilTime.cpp.

#include "util/GameUtil.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <ostream>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

// ---- logging ----

void GameUtil::Log(std::string_view message) { engine::Log::Info(message); }
void GameUtil::LogWarning(std::string_view message) { engine::Log::Warning(message); }
void GameUtil::LogError(std::string_view message) { engine::Log::Error(message); }
void GameUtil::LogException(const std::exception& e) { engine::Log::Exception(e); }
// Takes finished text rather than an exception object, which is what lets LogExceptionFormat write
// at the Exception level.
void GameUtil::LogExceptionText(std::string_view message) { engine::Log::Write(engine::LogLevel::Exception, message); }

// ---- guarded callbacks ----

void GameUtil::TryCatchAction(const std::function<void()>& callback,
                              const std::function<void(const std::string&)>& failCallBack) {
  // An empty callback returns here, so nothing is logged and failCallBack does not run.
  if (!callback) return;
  std::string message, trace;
  try {
    callback();
    return;
  } catch (const std::exception& e) {
    // No stack trace is kept with a C++ exception; its type names where it came from.
    message = e.what();
    trace = engine::ExceptionTypeName(e);
  } catch (...) {
    message = "unknown exception";
    trace = "(not a std::exception)";
  }
  // The handlers only copy text out, so logging and failCallBack run after the try has ended; an
  // exception thrown by failCallBack therefore reaches the caller of TryCatchAction.
  LogError(Format("TryCatchAction Exception (callback)  , error : {0} , stackTrace: {1} .", message, trace));
  if (failCallBack) failCallBack(message);
}

// ---- streams ----

std::int64_t GameUtil::CopyStream(std::istream& input, std::ostream& output, std::int64_t totalLength) {
  constexpr std::int64_t kChunk = 2000;
  char buffer[kChunk];
  std::int64_t copied = 0;
  // A totalLength of zero or less sets no limit. With 4500 and enough input, the passes ask for
  // 2000, 2000 and 500 bytes, and then the condition ends the loop.
  while (totalLength <= 0 || copied < totalLength) {
    std::int64_t want = totalLength > 0 ? std::min(kChunk, totalLength - copied) : kChunk;
    input.read(buffer, static_cast<std::streamsize>(want));
    std::streamsize got = input.gcount();
    // Reached with zero when the previous chunk used up the input exactly, for example on the
    // third pass over 4000 bytes without a limit.
    if (got <= 0) break;
    output.write(buffer, got);
    copied += got;
    if (got < want) break;  // the input ended
  }
  output.flush();
  return copied;
}

// ---- identifiers and device facts ----

std::string GameUtil::GetUUID() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("GetUUID: no random bytes from OpenSSL");
  // Keeps the low four bits and sets the high four to 4, so 0xE7 becomes 0x47 and the third group
  // starts with 4.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  // Forces the top two bits to 10, so 0xFF becomes 0xBF and the fourth group starts with 8, 9, a
  // or b.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* kHex = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // A dash before bytes 4, 6, 8 and 10 gives the 8-4-4-4-12 grouping: 32 digits and 4 dashes
    // fill the 36 characters reserved.
    if (i == 4 || i == 6 || i == 8 || i == 10) id.push_back('-');
    id.push_back(kHex[bytes[i] >> 4]);
    id.push_back(kHex[bytes[i] & 0x0F]);
  }
  return id;
}

bool GameUtil::IsNetworkReachability() {
  auto r = engine::Device::InternetReachability();
  return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
         r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

engine::Rect GameUtil::GetSafeArea() {
  return {0, 0, static_cast<float>(engine::Device::ScreenWidth()), static_cast<float>(engine::Device::ScreenHeight())};
}

// ---- key/value JSON ----

std::string GameUtil::ConvertKeyValue2Json(const std::vector<std::string>& infos) {
  if (infos.empty() || infos.size() % 2 != 0) return {};
  // The ordered variant keeps insertion order; plain nlohmann::json would sort the keys.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < infos.size(); i += 2) {
    const std::string& key = infos[i];
    // Checked before the assignment because operator[] would silently overwrite the earlier value.
    if (object.contains(key)) {
      throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    }
    // The even size checked at the top keeps i + 1 in range.
    object[key] = infos[i + 1];
  }
  // Bytes that are not UTF-8 become U+FFFD rather than failing the whole record.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// ---- rotation ----

engine::Vector3 GameUtil::V3RotateAround(engine::Vector3 origin, float angle, engine::Vector3 point,
                                         engine::Vector3 axis) {
  double kx = axis.x, ky = axis.y, kz = axis.z;
  double length = std::sqrt(kx * kx + ky * ky + kz * kz);
  if (length == 0) return origin;  // no axis: no rotation
  // The formula below holds only for a unit axis, so callers may pass one of any non-zero length.
  kx /= length;
  ky /= length;
  kz /= length;
  // Works on the offset from point, which is added back in the result. Turning (1,0,0) by 90
  // degrees about (0,0,1) through zero gives c = 0, s = 1 and dot = 0, hence (0,1,0) up to
  // rounding.
  double vx = double{origin.x} - point.x, vy = double{origin.y} - point.y, vz = double{origin.z} - point.z;
  double theta = double{angle} * std::numbers::pi / 180.0;
  double c = std::cos(theta), s = std::sin(theta);
  // Rodrigues: v cos θ + (k × v) sin θ + k (k · v)(1 − cos θ)
  double dot = kx * vx + ky * vy + kz * vz;
  double rx = vx * c + (ky * vz - kz * vy) * s + kx * dot * (1 - c);
  double ry = vy * c + (kz * vx - kx * vz) * s + ky * dot * (1 - c);
  double rz = vz * c + (kx * vy - ky * vx) * s + kz * dot * (1 - c);
  return {static_cast<float>(point.x + rx), static_cast<float>(point.y + ry), static_cast<float>(point.z + rz)};
}

engine::Vector3 GameUtil::V3RotateAround(engine::Vector3 origin, float angle) {
  return V3RotateAround(origin, angle, engine::Vector3{}, engine::Vector3::Forward());
}

// ---- MD5 ----

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Next code point of UTF-8 text; a malformed sequence yields U+FFFD for its first byte.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  // Needs i < text.size(). The lead byte is consumed at once, so every early return below moves on
  // by exactly one byte and the caller's loop always ends.
  unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp, min;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return kReplacement;
  }
  std::size_t j = i;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) return kReplacement;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
  }
  // Rejects overlong forms, such as E0 80 80 (0, below the minimum 0x800), values past the Unicode
  // range, and surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  // Moves i only once the whole sequence is valid. In E2 82 41 the first two bytes each give
  // U+FFFD and the 'A' survives.
  i = j;
  return cp;
}

std::string encode(std::string_view input, GameUtil::MD5Util::Encoding encoding) {
  using Encoding = GameUtil::MD5Util::Encoding;
  // UTF-8 input passes through byte for byte, so malformed sequences are not replaced as they are
  // in the other encodings.
  if (encoding == Encoding::UTF8) return std::string(input);
  std::string bytes;
  for (std::size_t i = 0; i < input.size();) {
    char32_t cp = nextCodePoint(input, i);
    if (encoding == Encoding::ASCII) {
      // One '?' stands for each code point outside ASCII, not for each of its bytes.
      bytes.push_back(cp < 0x80 ? static_cast<char>(cp) : '?');
      continue;
    }
    auto unit = [&](char32_t u) {
      bytes.push_back(static_cast<char>(u & 0xFF));
      bytes.push_back(static_cast<char>(u >> 8));
    };
    if (cp < 0x10000) {
      unit(cp);
    } else {
      // Splits the 20 bits above 0x10000 into a surrogate pair: U+1F600 leaves 0xF600, giving D83D
      // and DE00, stored as 3D D8 00 DE.
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> GameUtil::MD5Util::MD5Byte(std::string_view input, Encoding encoding) {
  if (input.empty()) return std::nullopt;
  std::string bytes = encode(input, encoding);
  // Sized for the largest digest OpenSSL can write; the resize below trims it to the length
  // reported in size.
  std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5Byte: the OpenSSL digest failed");
  }
  digest.resize(size);
  return digest;
}
