#pragma once
// A bundle fetched from an URL with HTTP GET. When the dependency manifest gives its hash,
// the file is kept in the bundle cache under that hash and read from there next time.

#include <string>

#include "platform/io/Http.h"
#include "resources/Bundle.h"

class WebBundle : public Bundle {
public:
  WebBundle(std::string url, std::string bundleName, BundleCheck check, bool cache);

  bool cache = false;
  std::string hash;  // the content hash the cache is keyed by (SHA-256 hex)

  bool isDone() override;
  float progress() override;
  void Load() override;
  void Unload() override;

  // The cache file of a bundle and hash.
  static std::string CachePath(const std::string& bundleName, const std::string& hash);

private:
  void Fetch();
  engine::HttpRequestHandle _request;
  float progress_ = 0;
};
