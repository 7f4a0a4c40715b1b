#pragma once
// A template object (a ".prefab" asset): the template's text under its asset path. While the
// asset is loaded, engine::Templates reads that path from it, so Instantiate(path) builds
// the template that came from the bundle.

#include <string>

struct TemplateAsset {
  std::string name;  // file name without its extension
  std::string path;  // the full asset path, the key engine::Templates knows it by
  std::string text;
};
