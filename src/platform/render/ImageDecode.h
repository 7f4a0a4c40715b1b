#pragma once
// Decoding PNG and JPEG files from memory into textures with RGBA8 pixels (SDL2_image).
// Safe to call from worker threads; each call decodes independently.

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"

namespace engine {

// A texture named `path` with the decoded pixels, rows from the top; nullptr when the bytes
// are not a picture SDL2_image can read (`error` says why).
std::shared_ptr<Texture> DecodeImage(std::string_view bytes, const std::string& path, std::string* error = nullptr);

}  // namespace engine
