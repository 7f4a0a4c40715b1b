#pragma once
// Load types of the resource facade: each names the kind of object an asset path holds and
// the file suffix the facade appends to a path of that kind.

#include <string>

enum class LoadType : int {
  NONE = 0,
  PREFAB = 1,
  JPG = 2,
  JPEG = 3,
  PNG = 4,
  AUDIO_CLIP_OGG = 5,
  AUDIO_CLIP_WAV = 6,
  AUDIO_CLIP_MP3 = 7,
  ANIMATION_CLIP = 8,
  SCENE = 9,
  TXT_BYTES = 10,
  TXT_JSON = 11,
  TXT = 12,
  ASSET = 13,
};

// The value's name as written above ("PREFAB", "PNG", ...).
const char* LoadTypeName(LoadType type);

// The file suffix of a load type: ".ogg", ".wav", ".mp3", ".anim", ".bytes", ".json", ".txt";
// a dot and the value's name in lower case for PREFAB, JPG, JPEG, PNG and ASSET (".prefab",
// ".png", ...); the scene-file suffix ".scene" for SCENE; nothing for NONE.
std::string GetSuffix(LoadType type);
