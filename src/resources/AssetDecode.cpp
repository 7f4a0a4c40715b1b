/*
 * Turns raw bytes into a named asset object. DecodeAsset settles the kind first, from the
 * extension if the caller asked for Object, then builds the matching object. Images and the two
 * manifest kinds can fail, leaving the object empty and the error filled; the other kinds just
 * wrap the bytes.
 */
#include "resources/AssetDecode.h"

#include <cctype>
#include <memory>

#include "platform/render/ImageDecode.h"
#include "platform/render/Sprite.h"
#include "platform/sound/AudioClip.h"
#include "resources/AssetsManifest.h"
#include "resources/DependencyManifest.h"
#include "resources/TemplateAsset.h"
#include "resources/TextAsset.h"

namespace {

std::string extensionOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "pack.v2/readme" has its dot at 4 and its
  // slash at 7, so it has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

std::string AssetNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last dot is cut: "ui/icon.big.png" gives "icon.big".
  auto dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

AssetType AssetTypeForPath(const std::string& path) {
  std::string ext = extensionOf(path);
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetType::Texture;
  if (ext == ".ogg" || ext == ".wav" || ext == ".mp3") return AssetType::AudioClip;
  if (ext == ".prefab" || ext == ".scene") return AssetType::Template;
  // Anything unrecognised, including a path without an extension, is read as text.
  return AssetType::TextAsset;
}

DecodedAsset DecodeAsset(const std::string& path, AssetType type, std::string bytes) {
  // AssetTypeForPath does not return Object, so after this line the kind is a concrete one.
  if (type == AssetType::Object) type = AssetTypeForPath(path);
  std::string name = AssetNameOf(path);
  DecodedAsset out;
  switch (type) {
    case AssetType::Texture: {
      std::string error;
      auto texture = engine::DecodeImage(bytes, path, &error);
      if (!texture) {
        out.error = path + ": " + error;
        break;
      }
      out.object = ResObject(std::move(texture), name);
      break;
    }
    case AssetType::AudioClip: {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = name;
      clip->path = path;
      // The clip keeps the file's bytes as they are; no audio is decoded here, so this branch
      // reports no error.
      clip->bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
      out.object = ResObject(std::move(clip), name);
      break;
    }
    case AssetType::Template:
    case AssetType::Scene: {
      auto t = std::make_shared<TemplateAsset>();
      t->name = name;
      t->path = path;
      t->text = std::move(bytes);
      out.object = ResObject(std::move(t), name);
      break;
    }
    case AssetType::Manifest: {
      // Parse writes its reason straight into the result's error, and the failure branch then puts
      // the path in front of it.
      auto manifest = AssetsManifest::Parse(bytes, &out.error);
      if (manifest) out.object = ResObject(std::make_shared<AssetsManifest>(std::move(*manifest)), name);
      else out.error = path + ": " + out.error;
      break;
    }
    case AssetType::DependencyManifest: {
      auto manifest = DependencyManifest::Parse(bytes, &out.error);
      if (manifest) out.object = ResObject(std::make_shared<DependencyManifest>(std::move(*manifest)), name);
      else out.error = path + ": " + out.error;
      break;
    }
    case AssetType::TextAsset:
    case AssetType::Object: {
      auto t = std::make_shared<TextAsset>();
      t->name = name;
      t->data = std::move(bytes);
      out.object = ResObject(std::move(t), name);
      break;
    }
  }
  return out;
}
