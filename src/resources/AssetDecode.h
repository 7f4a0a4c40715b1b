#pragma once
// Turning the bytes of an asset into its object, by the kind asked for or, for "any
// object", by the file's extension (docs/bundles.md). Safe on worker threads: it touches
// nothing but its inputs.

#include <string>

#include "resources/AssetType.h"
#include "resources/ResObject.h"

struct DecodedAsset {
  ResObject object;
  std::string error;  // empty on success
};

// The kind an "any object" load of this path gives.
AssetType AssetTypeForPath(const std::string& path);
// The file name of a path without its directory and extension.
std::string AssetNameOf(const std::string& path);
DecodedAsset DecodeAsset(const std::string& path, AssetType type, std::string bytes);
