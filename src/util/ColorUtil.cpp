/*
 * Turns eight hex digits into a colour with four float channels, rejecting other text with an
 * exception.
 */
#include "util/ColorUtil.h"

#include <stdexcept>
#include <string>

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Negative marks a character that is no hex digit; the caller tests for it.
  return -1;
}

}  // namespace

engine::Color ColorUtil::HexToColor(std::string_view hex) {
  std::string_view digits = hex;
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  if (digits.size() != 8) throw std::invalid_argument("not an RRGGBBAA colour: \"" + std::string(hex) + "\"");
  float c[4];
  for (int i = 0; i < 4; ++i) {
    int hi = hexDigit(digits[2 * i]), lo = hexDigit(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("not an RRGGBBAA colour: \"" + std::string(hex) + "\"");
    // For "FF800040" the bytes 255, 128, 0 and 64 give about 1, 0.502, 0 and 0.251.
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {c[0], c[1], c[2], c[3]};
}
