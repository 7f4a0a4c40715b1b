/*
 * Loads a bundle from its cache file when there is one, otherwise from its URL. Load picks the
 * source; a cache file that does not open as an archive leads back to Fetch. File reading and
 * bundle opening run on workers with copied arguments, and Apply receives the result through a
 * callback. Fetch also writes the cache file, after the downloaded bytes have opened successfully.
 */
#include "resources/WebBundle.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

namespace {

// Accepts lower-case digits only. The hash becomes part of a file name, so anything else,
// including an empty hash, turns caching off for that bundle.
bool isHex(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

WebBundle::WebBundle(std::string url, std::string bundleName, BundleCheck check, bool useCache)
    : Bundle(std::move(url), std::move(bundleName), std::move(check)), cache(useCache) {
  hash = check_.sha256;
}

std::string WebBundle::CachePath(const std::string& bundleName, const std::string& hash) {
  return (engine::Paths::PersistentDataPath() / "BundleCache" / (bundleName + "-" + hash)).string();
}

bool WebBundle::isDone() {
  if (loadState == LoadState::Init) return false;
  if (loadState == LoadState::Loaded || loadState == LoadState::Unload) return true;
  // While loading, only an error counts as done; success shows through loadState.
  return !error_.empty();
}

float WebBundle::progress() {
  if (loadState == LoadState::Loaded || loadState == LoadState::Unload) return 1;
  return progress_;
}

void WebBundle::Load() {
  loadState = LoadState::LoadAssetBundle;
  // Starts a repeated load from 0 instead of the fraction the previous one reached.
  progress_ = 0;
  bool cacheable = cache && isHex(hash);
  if (cacheable && std::filesystem::exists(CachePath(assetBundleName_, hash))) {
    engine::WorkerPool::Run(
        [path = CachePath(assetBundleName_, hash), check = check_] { return ReadBundleFile(path, check); }, JobOwner(),
        [this](BundleReadResult result) {
          if (result.archive) {
            Apply(std::move(result));
          } else {
            // A cache file that cannot be used is not an error of the bundle: the download
            // replaces it.
            engine::Log::Warning(result.detail + "; fetching " + name + " again");
            Fetch();
          }
        });
    return;
  }
  Fetch();
}

void WebBundle::Fetch() {
  engine::HttpRequest request = engine::HttpRequest::Get(name);
  request.onProgress = [this](std::int64_t received, std::int64_t total) {
    if (total > 0) progress_ = static_cast<float>(received) / static_cast<float>(total);
  };
  bool cacheable = cache && isHex(hash);
  // An empty path tells the worker below not to write a cache file.
  std::string cachePath = cacheable ? CachePath(assetBundleName_, hash) : std::string();
  _request = engine::Http::Send(std::move(request), JobOwner(), [this, cachePath](const engine::HttpResponse& response) {
    _request = {};
    if (!response.ok()) {
      std::string why = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
      engine::Log::Error("bundle " + assetBundleName_ + " from " + name + ": " + why);
      SetError(name + " " + why);
      UpdateState();
      return;
    }
    engine::WorkerPool::Run(
        [location = name, body = response.body, check = check_, cachePath]() mutable {
          // Copied first because body is moved into OpenBundleBytes on the next line; without
          // caching the copy is skipped to save memory.
          std::string copy = cachePath.empty() ? std::string() : body;
          BundleReadResult result = OpenBundleBytes(location, std::move(body), check);
          // Only bytes that opened under check are stored, so a rejected download does not become
          // the cache file for this hash.
          if (result.archive && !cachePath.empty()) {
            // With ec, a folder that cannot be created does not throw on the worker.
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(cachePath).parent_path(), ec);
            engine::WriteFileAtomically(cachePath, copy);
          }
          return result;
        },
        JobOwner(), [this](BundleReadResult result) { Apply(std::move(result)); });
  });
}

void WebBundle::Unload() {
  // The download is stopped before the base class unloads the rest.
  _request.Cancel();
  _request = {};
  Bundle::Unload();
}
