/*
 * Fetches one URL and turns the reply into an object, a text or raw bytes, depending on assetType.
 * Load sends the request; the reply handler either finishes at once or, for a texture, hands the
 * body to a worker and finishes in a second callback. pending_ covers both stages, and each ending
 * calls UpdateState.
 */
#include "resources/WebAsset.h"

#include "platform/core/WorkerPool.h"
#include "resources/AssetDecode.h"

bool WebAsset::isDone() {
  if (loadState == LoadState::Init) return false;
  if (loadState != LoadState::LoadAsset) return true;
  // A failed request leaves loadState at LoadAsset, so the cleared pending_ or the error text is
  // what ends the wait.
  if (!pending_ || !error_.empty()) return true;
  return false;
}

float WebAsset::progress() {
  if (loadState == LoadState::Loaded || loadState == LoadState::Unload) return 1;
  return progress_;
}

void WebAsset::Load() {
  loadState = LoadState::LoadAsset;
  pending_ = true;
  engine::HttpRequest request = engine::HttpRequest::Get(name);
  request.onProgress = [this](std::int64_t received, std::int64_t total) {
    // A total of zero or less gives no fraction, so the last value stays.
    if (total > 0) progress_ = static_cast<float>(received) / static_cast<float>(total);
  };
  _www = engine::Http::Send(std::move(request), JobOwner(), [this](const engine::HttpResponse& response) {
    _www = {};
    if (!response.ok()) {
      pending_ = false;
      SetError(response.error.empty() ? name + " HTTP " + std::to_string(response.status) : response.error);
      UpdateState();
      return;
    }
    switch (assetType) {
      case AssetType::Texture:
        // The worker gets its own copies of name and body and does not touch this object. pending_
        // stays true meanwhile, so isDone() remains false after the download ends.
        engine::WorkerPool::Run([path = name, body = response.body]() mutable {
          return DecodeAsset(path, AssetType::Texture, std::move(body));
        }, JobOwner(), [this](DecodedAsset decoded) {
          pending_ = false;
          asset = std::move(decoded.object);
          if (!decoded.error.empty()) SetError(decoded.error);
          loadState = LoadState::Loaded;
          UpdateState();
        });
        return;
      case AssetType::AudioClip: asset = DecodeAsset(name, AssetType::AudioClip, response.body).object; break;
      case AssetType::TextAsset: text = response.body; break;
      default: bytes = response.body; break;
    }
    pending_ = false;
    loadState = LoadState::Loaded;
    UpdateState();
  });
}

void WebAsset::Unload() {
  // Request and decode job are both cancelled before the results are dropped, so neither should
  // fill them again.
  _www.Cancel();
  _www = {};
  pending_ = false;
  CancelJobs();
  asset.reset();
  text.clear();
  bytes.clear();
  loadState = LoadState::Unload;
  UpdateState();
}
