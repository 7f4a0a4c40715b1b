#pragma once
// A text or byte asset (".txt", ".json", ".bytes" and other data files): the file's bytes,
// readable as text.

#include <cstdint>
#include <span>
#include <string>

struct TextAsset {
  std::string name;  // file name without its extension
  std::string data;  // the file's bytes

  const std::string& text() const { return data; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
  }
};
