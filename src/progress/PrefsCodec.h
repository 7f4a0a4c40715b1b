#pragma once
// The text of the save file: the model's JSON, optionally scrambled with a codeword. Header
// only, so the inspection tool decodes save files with exactly the store's code.
//
// Scrambling XORs each UTF-16 code unit of the text with the codeword's code unit at the
// same position modulo the codeword's length; applying it twice gives the text back. The
// texts are UTF-8; a code unit that does not pair into a character (XOR can make lone
// surrogates) is kept as the three-byte form of its value, so no unit is ever lost.

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/JsonRead.h"
#include "progress/PrefsModelJson.h"
#include "progress/StoredJson.h"

namespace prefs_codec_detail {

[[noreturn]] inline void Malformed() { throw std::invalid_argument("text is not UTF-8"); }

inline std::vector<std::uint16_t> ToUnits(std::string_view text) {
  std::vector<std::uint16_t> units;
  units.reserve(text.size());
  std::size_t i = 0;
  auto continuation = [&](std::size_t at) -> std::uint32_t {
    if (at >= text.size()) Malformed();
    auto c = static_cast<unsigned char>(text[at]);
    if ((c & 0xC0) != 0x80) Malformed();
    return c & 0x3F;
  };
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
      i += 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = ((c & 0x1Fu) << 6) | continuation(i + 1);
      if (cp < 0x80) Malformed();
      i += 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = ((c & 0x0Fu) << 12) | (continuation(i + 1) << 6) | continuation(i + 2);
      if (cp < 0x800) Malformed();
      i += 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = ((c & 0x07u) << 18) | (continuation(i + 1) << 12) | (continuation(i + 2) << 6) | continuation(i + 3);
      if (cp < 0x10000 || cp > 0x10FFFF) Malformed();
      i += 4;
    } else {
      Malformed();
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(cp));
    }
  }
  return units;
}

inline void AppendCodePoint(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

inline std::string FromUnits(const std::vector<std::uint16_t>& units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t u = units[i];
    bool high = u >= 0xD800 && u <= 0xDBFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      AppendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
      ++i;
    } else {
      AppendCodePoint(out, u);
    }
  }
  return out;
}

}  // namespace prefs_codec_detail

struct PrefsCodec {
  // The settings key (assets/settings.json) that holds the save file's codeword; an empty
  // or absent value means a plain JSON save file.
  static constexpr const char* CODEWORD_SETTING = "prefsEncryptionCodeword";

  // An empty codeword leaves the text as it is; text that is not valid (generalised) UTF-8
  // raises std::invalid_argument.
  static std::string Scramble(std::string_view text, std::string_view codeword) {
    using namespace prefs_codec_detail;
    if (codeword.empty()) return std::string(text);
    std::vector<std::uint16_t> key = ToUnits(codeword);
    std::vector<std::uint16_t> units = ToUnits(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i] = static_cast<std::uint16_t>(units[i] ^ key[i % key.size()]);
    }
    return FromUnits(units);
  }

  // The JSON text of a model, scrambled when a codeword is given. Invalid UTF-8 inside a
  // stored string is replaced rather than failing the whole save.
  static std::string Encode(const PrefsModel& model, const std::optional<std::string>& codeword) {
    std::string text =
        nlohmann::ordered_json(model).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (codeword && !codeword->empty()) text = Scramble(text, *codeword);
    return text;
  }

  // What can be read of a save file's text that Decode refuses: the items standing before a
  // break in the text, less the items that cannot be read, each noted in `problems`. None
  // when nothing of a model is there. Never throws.
  static std::optional<PrefsModel> Recover(std::string_view text, const std::optional<std::string>& codeword,
                                           std::vector<std::string>& problems) {
    try {
      std::string plain = codeword && !codeword->empty() ? Scramble(text, *codeword) : std::string(text);
      progress_json::StoredJson parsed = progress_json::ParseStoredJson(plain);
      if (!parsed.value.is_object()) return std::nullopt;
      if (!parsed.complete) problems.push_back("the text breaks off (" + parsed.error + ")");
      PrefsModel model;
      ReadPrefsModel(parsed.value, model, &problems);
      return model;
    } catch (const std::exception& e) {
      problems.push_back(e.what());
      return std::nullopt;
    }
  }

  // The model in a save file's text, or none with the reason in `error`. Never throws.
  static std::optional<PrefsModel> Decode(std::string_view text, const std::optional<std::string>& codeword,
                                          std::string* error = nullptr) {
    try {
      std::string plain = codeword && !codeword->empty() ? Scramble(text, *codeword) : std::string(text);
      return engine::ParseJson(plain).get<PrefsModel>();
    } catch (const std::exception& e) {
      if (error) *error = e.what();
      return std::nullopt;
    }
  }
};
