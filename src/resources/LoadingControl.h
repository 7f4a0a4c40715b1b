#pragma once
// The loading control: one shared loading unit per full path for all loaders, the registry
// of loaders by owner, and the automatic release of idle assets. An asset is releasable
// when nothing but the loading bookkeeping holds it (the cache's reference and those group
// loaders hold for the users they load for, Asset::heldForUsers) and no user has been
// added for autoReleaseTime seconds of real time; the cache is scanned every
// autoReleaseCheckInterval seconds and at most autoReleaseCount released assets are
// unloaded per frame. A released asset is forgotten by every loader that had it, so a group
// (a world's pictures, say) that no level uses any more is given back, bundle and all.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/ResUser.h"

class Asset;
class Loader;
class ResMgr;

class LoadingControl {
public:
  explicit LoadingControl(ResMgr* mgr);
  ~LoadingControl();

  bool isRelease = true;

  // The owner's loader, made on first use; nullptr (with a log line) once the app quits.
  std::shared_ptr<Loader> Get(const ResUser& target);
  // Registers a loader for its target; refused (with the loader's Error set) when the target
  // already has one.
  bool Add(const ResUser& target, const std::shared_ptr<Loader>& loader);
  void Remove(const ResUser& target);

  // The shared unit of a path, if one is cached.
  std::shared_ptr<Asset> TryGetAsset(const std::string& path) const;
  // The shared unit of a path, its load started when it is not cached yet.
  std::shared_ptr<Asset> GetOrLoadAsset(const std::string& path);

  void Update();
  void CheckAutoRelease();
  bool IsRelease(const Asset& asset) const;
  // Unloads a queued asset when it is still releasable (true); one used again meanwhile goes
  // back into the cache.
  bool CheckUnloadAsset(const std::shared_ptr<Asset>& asset);
  void ReleaseAll(bool isForce);

  std::size_t CachedAssetCount() const { return cacheAssetDic.size(); }
  std::size_t QueuedReleaseCount() const { return ReleaseQueue.size(); }
  std::size_t LoaderCount() const { return cacheResLoadingList.size(); }

private:
  // Seconds on the clock of Asset::recentUseTime.
  static double Now();
  void TakeQueued(std::size_t limit);
  // Every loader that has the asset forgets it (giving back what it held for its users).
  void ForgetInLoaders(const std::shared_ptr<Asset>& asset);
  void DropDeadLoaders();

  ResMgr* mgr;
  std::map<std::string, std::shared_ptr<Asset>> cacheAssetDic;
  std::deque<std::shared_ptr<Asset>> ReleaseQueue;
  // The loaders by owner (owners compare by handle, so a list serves as the dictionary).
  std::vector<std::shared_ptr<Loader>> cacheResLoadingList;
  double upCheckReleaseTime = 0;
};
