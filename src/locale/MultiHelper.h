#pragma once
// A pass-through for texts that carry their own font: the key itself, no font name. There is
// no table behind it.

#include <string>

class MultiHelper {
public:
  // `key` itself (empty for an empty key); fontName is set to the empty string.
  static std::string GetString(const std::string& key, std::string& fontName) {
    fontName.clear();
    return key;
  }
};
