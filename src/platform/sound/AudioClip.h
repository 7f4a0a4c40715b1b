#pragma once
// A sound as the scene sees it: a name, the path it was loaded from and its length. The
// resource layer makes clips and shares them by pointer; a backend keeps what it decoded
// from the clip's bytes in backendData.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  std::string path;
  double length = 0;  // seconds
  // The encoded file (OGG, WAV or MP3) when the loader has read it; a playing backend decodes
  // it the first time the clip starts.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  // Backend data (a decoded chunk or an opened music stream), owned by the backend.
  std::shared_ptr<void> backendData;
};

}  // namespace engine
