#pragma once
// UTF-8 to code points and back, for text measuring and character limits. Malformed bytes
// decode as U+FFFD, one per byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);
// Code points in the text.
std::size_t Utf8Length(std::string_view text);

}  // namespace engine
