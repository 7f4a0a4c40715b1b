/*
 * Shares one asset per path among the loaders of many owners and unloads those left idle. A path
 * first asked for is loaded into cacheAssetDic; a periodic scan moves idle entries to
 * ReleaseQueue, and later frames take assets from its front and check them again before unloading.
 * An asset keeps the cache's reference while it waits in the queue. Update drives both stages and
 * has to be called regularly.
 */
#include "resources/LoadingControl.h"

#include <algorithm>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "resources/Asset.h"
#include "resources/Assets.h"
#include "resources/Loader.h"
#include "resources/ResMgr.h"
#include "util/GameUtil.h"

LoadingControl::LoadingControl(ResMgr* owner) : mgr(owner), upCheckReleaseTime(Now()) {}

LoadingControl::~LoadingControl() {
  // Loaders are shared and can outlive this control, for instance in a MonoResLoading, so their
  // raw back pointer is cleared here.
  for (const auto& loader : cacheResLoadingList) loader->loadingControl_ = nullptr;
}

double LoadingControl::Now() { return Asset::UseClock(); }

std::shared_ptr<Loader> LoadingControl::Get(const ResUser& target) {
  if (engine::FrameLoop::IsQuitting() || !target.IsSet()) {
    engine::Log::Error("You cannot use this method 'ResMgr.GetResLoading' at non-runtime " +
                       (target.IsSet() ? target.name() : std::string("null")));
    return nullptr;
  }
  for (const auto& loader : cacheResLoadingList)
    if (loader->target() == target) return loader;
  auto loader = std::make_shared<Loader>(target, this);
  Add(target, loader);
  return loader;
}

bool LoadingControl::Add(const ResUser& target, const std::shared_ptr<Loader>& loader) {
  if (!loader) return false;
  for (const auto& existing : cacheResLoadingList) {
    if (existing->target() == target) {
      loader->SetError(GameUtil::Format(
          "ResLoading 一个Object对象只能绑定一个 ResLoading , 当前对象 '{0}' 已经存在绑定了.请尝试使用 ResLoading.Get(object) . ",
          target.name()));
      return false;
    }
  }
  loader->loadingControl_ = this;
  cacheResLoadingList.push_back(loader);
  return true;
}

void LoadingControl::Remove(const ResUser& target) {
  std::erase_if(cacheResLoadingList, [&](const std::shared_ptr<Loader>& l) { return l->target() == target; });
}

std::shared_ptr<Asset> LoadingControl::TryGetAsset(const std::string& path) const {
  auto it = cacheAssetDic.find(path);
  return it == cacheAssetDic.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> LoadingControl::GetOrLoadAsset(const std::string& path) {
  // A load that failed is tried afresh (the package may have been mended, a download fixed).
  if (auto cached = TryGetAsset(path); cached && !(cached->isDone() && !cached->error().empty())) return cached;
  // A path waiting in ReleaseQueue is no longer in cacheAssetDic, so asking for it again comes
  // here too. A null result is not cached, and the next call tries again.
  auto asset = Assets::LoadAsync(path, AssetType::Object);
  if (asset) cacheAssetDic[path] = asset;
  return asset;
}

void LoadingControl::Update() {
  if (!isRelease) return;
  double now = Now();
  // A frame either scans or unloads a batch, so what this scan queues waits at least until the
  // next Update.
  if (now - upCheckReleaseTime > mgr->autoReleaseCheckInterval) {
    CheckAutoRelease();
    DropDeadLoaders();
    upCheckReleaseTime = now;
  } else if (!ReleaseQueue.empty()) {
    // A negative count becomes 0; cast directly to size_t it would turn into a huge limit.
    TakeQueued(static_cast<std::size_t>(std::max(0, mgr->autoReleaseCount)));
  }
}

void LoadingControl::TakeQueued(std::size_t limit) {
  std::size_t taken = 0;
  while (taken < limit && taken < ReleaseQueue.size()) {
    auto asset = ReleaseQueue.front();
    ReleaseQueue.pop_front();
    ++taken;
    CheckUnloadAsset(asset);
  }
}

bool LoadingControl::IsRelease(const Asset& asset) const {
  // One reference belongs to the cache. With RefCount 3 and heldForUsers 2 the difference is 1 and
  // the idle time decides; with heldForUsers 1 it is 2, so somebody else still needs the asset.
  if (asset.RefCount() - asset.heldForUsers > 1) return false;
  return Now() - asset.recentUseTime > mgr->autoReleaseTime;
}

void LoadingControl::CheckAutoRelease() {
  for (auto it = cacheAssetDic.begin(); it != cacheAssetDic.end();) {
    const Asset& asset = *it->second;
    if (IsRelease(asset)) {
      ReleaseQueue.push_back(it->second);
      it = cacheAssetDic.erase(it);
    } else {
      ++it;
    }
  }
}

bool LoadingControl::CheckUnloadAsset(const std::shared_ptr<Asset>& asset) {
  if (IsRelease(*asset)) {
    // The loaders give back their references first, then Unload gives back the cache's own.
    ForgetInLoaders(asset);
    Assets::Unload(asset);
    return true;
  }
  // Used again while queued: the cache's own reference is still held, so the asset goes
  // back into the cache; when a new request has cached it again meanwhile, that request
  // took a second reference for the cache, which is given back.
  auto it = cacheAssetDic.find(asset->name);
  if (it == cacheAssetDic.end())
    cacheAssetDic[asset->name] = asset;
  else if (it->second == asset)
    Assets::Unload(asset);
  return false;
}

void LoadingControl::ReleaseAll(bool isForce) {
  // The scan runs even when isRelease is off, and assets still have to pass IsRelease. Without
  // force, restarting the interval lets the coming Update calls unload queued batches instead of
  // scanning again.
  CheckAutoRelease();
  if (isForce)
    TakeQueued(ReleaseQueue.size());
  else
    upCheckReleaseTime = Now();
}

void LoadingControl::ForgetInLoaders(const std::shared_ptr<Asset>& asset) {
  for (const auto& loader : cacheResLoadingList) loader->Forget(asset);
}

void LoadingControl::DropDeadLoaders() {
  // Loaders whose owner is gone hold nothing any more (the units drop destroyed users).
  std::erase_if(cacheResLoadingList, [](const std::shared_ptr<Loader>& l) { return !l->target().IsAlive(); });
}
