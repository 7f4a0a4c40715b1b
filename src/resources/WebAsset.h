#pragma once
// An asset fetched from an URL with HTTP GET: a texture (decoded off the main thread) or an
// audio clip for those kinds, the text for a text asset, the bytes otherwise.

#include <string>

#include "platform/io/Http.h"
#include "resources/Asset.h"

class WebAsset : public Asset {
public:
  using Asset::Asset;

  bool isDone() override;
  float progress() override;
  void Load() override;
  void Unload() override;

private:
  engine::HttpRequestHandle _www;
  bool pending_ = false;
  float progress_ = 0;
};
