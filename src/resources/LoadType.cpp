/*
 * Turns a load type into its name and into the file suffix for paths of that kind. The two are
 * linked, because some suffixes are made from the name.
 */
#include "resources/LoadType.h"

#include <cctype>

const char* LoadTypeName(LoadType type) {
  // Without a default case, compilers can warn about an enumerator not handled here. A number
  // outside the enum falls through to "NONE".
  switch (type) {
    case LoadType::NONE: return "NONE";
    case LoadType::PREFAB: return "PREFAB";
    case LoadType::JPG: return "JPG";
    case LoadType::JPEG: return "JPEG";
    case LoadType::PNG: return "PNG";
    case LoadType::AUDIO_CLIP_OGG: return "AUDIO_CLIP_OGG";
    case LoadType::AUDIO_CLIP_WAV: return "AUDIO_CLIP_WAV";
    case LoadType::AUDIO_CLIP_MP3: return "AUDIO_CLIP_MP3";
    case LoadType::ANIMATION_CLIP: return "ANIMATION_CLIP";
    case LoadType::SCENE: return "SCENE";
    case LoadType::TXT_BYTES: return "TXT_BYTES";
    case LoadType::TXT_JSON: return "TXT_JSON";
    case LoadType::TXT: return "TXT";
    case LoadType::ASSET: return "ASSET";
  }
  return "NONE";
}

std::string GetSuffix(LoadType type) {
  switch (type) {
    case LoadType::PREFAB:
    case LoadType::JPG:
    case LoadType::JPEG:
    case LoadType::PNG:
    case LoadType::ASSET: {
      // JPEG gives ".jpeg" and JPG ".jpg". Renaming one of these five in LoadTypeName therefore
      // changes which files are looked for. The cast to unsigned char is there because tolower is
      // undefined for negative values.
      std::string suffix = ".";
      for (const char* c = LoadTypeName(type); *c; ++c)
        suffix += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
      return suffix;
    }
    case LoadType::AUDIO_CLIP_OGG: return ".ogg";
    case LoadType::AUDIO_CLIP_WAV: return ".wav";
    case LoadType::AUDIO_CLIP_MP3: return ".mp3";
    case LoadType::ANIMATION_CLIP: return ".anim";
    case LoadType::SCENE: return ".scene";
    case LoadType::TXT_BYTES: return ".bytes";
    case LoadType::TXT_JSON: return ".json";
    case LoadType::TXT: return ".txt";
    case LoadType::NONE: break;
  }
  return "";
}
