/*
 * Gives the printable name of an asset kind; Manifest prints as "AssetsManifest", and a value
 * outside the enum falls back to "Object".
 */
#include "resources/AssetType.h"

const char* AssetTypeName(AssetType type) {
  switch (type) {
    case AssetType::Object: return "Object";
    case AssetType::Texture: return "Texture";
    case AssetType::AudioClip: return "AudioClip";
    case AssetType::TextAsset: return "TextAsset";
    case AssetType::Template: return "Template";
    case AssetType::Manifest: return "AssetsManifest";
    case AssetType::DependencyManifest: return "DependencyManifest";
    case AssetType::Scene: return "Scene";
  }
  return "Object";
}
