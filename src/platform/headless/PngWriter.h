#pragma once
// Writing pictures as PNG through libpng at zlib level 1 with no row filtering: a full
// 1080 × 1920 frame takes milliseconds rather than the second of a thorough encoder. The
// file is written whole or not at all.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Pixels are rows from the top, `pitch` bytes apart, in an SDL pixel format of 32 bits with
// alpha (RGBA32, ARGB8888, ...); the PNG is 8-bit RGBA. False (and `error`) on failure.
bool WritePng(const std::filesystem::path& file, const void* pixels, int width, int height, int pitch,
              Uint32 format, std::string* error = nullptr);

}  // namespace engine
