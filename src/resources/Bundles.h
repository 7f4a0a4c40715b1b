#pragma once
// The bundle loader: bundle units by location, shared and reference counted, with their
// dependencies from the dependency manifest (the bundle named like the platform, read
// first by Initialize). Asynchronous reads wait in a queue and at most
// MAX_LOAD_SIZE_PERFREME of them are in flight; Update, run once a frame by the driver,
// starts queued reads and unloads bundles nobody holds.
//
// Bundle names come from manifests and version lists, so a name that could leave its
// folder (a separator or "..") is refused.
//
// Each bundle is read from where it checks out: its downloaded copy when there is one and it
// matches the dependency manifest, else the package's copy (checked against the dependency
// manifest, or against the package's own when that lists another hash). A downloaded copy
// that does not check out is removed (logged) and the removal listeners are told, so the
// updater can forget its version; the dependency manifest itself falls back the same way.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resources/DependencyManifest.h"

class Bundle;

class Bundles {
public:
  static constexpr int MAX_LOAD_SIZE_PERFREME = 3;
  // Handlers asked in turn for the folder of a bundle; the first folder given wins.
  using OverrideHandler = std::function<std::optional<std::string>(const std::string& bundleName)>;

  // Reads the dependency manifest `platform` from the folder `path`.
  static void Initialize(const std::string& path, const std::string& platform, std::function<void()> onSuccess,
                         std::function<void(const std::string&)> onError);
  static std::shared_ptr<Bundle> Load(const std::string& assetBundleName);
  static std::shared_ptr<Bundle> LoadAsync(const std::string& assetBundleName);
  // One reference less; a bundle of that name waiting to be unloaded goes at once.
  static void Unload(const std::shared_ptr<Bundle>& bundle);
  static void Unload(const std::string& assetBundleName);
  static std::vector<std::string> GetAllDependencies(const std::string& assetBundleName);
  // Per frame: starts queued reads, answers waiters, and unloads the bundles whose count
  // fell to zero since (only those are looked at).
  static void Update();
  // A bundle's count changed (from Bundle::Release).
  static void NoteChanged(Bundle& bundle);
  // Bundles looked at for unloading by the last Update.
  static std::size_t VisitedLastUpdate();

  // Where the bundle's file is: the first folder an override handler gives, else dataPath.
  static std::string GetDataPath(const std::string& assetBundleName);
  // A name mapped to its active variant, when the dependency manifest lists one.
  static std::string MapVariant(const std::string& assetBundleName);
  static int AddOverrideBaseDownloadingUrl(OverrideHandler handler);
  static void RemoveOverrideBaseDownloadingUrl(int id);

  // Reads the dependency manifest from the bundle file at `location` (synchronously).
  static std::optional<DependencyManifest> ReadDependencyManifest(const std::string& location,
                                                                  std::string* error = nullptr);
  // The package's own dependency manifest, when the one in use is the downloaded one.
  static const DependencyManifest* packageManifest();
  // Removes the downloaded copy of a bundle at `location` that did not check out (`why`),
  // unless the path leads out of the data folder through a link; tells the listeners.
  static void RemoveBadDownload(const std::string& assetBundleName, const std::string& location,
                                const std::string& why);
  using RemovedListener = std::function<void(const std::string& assetBundleName)>;
  static int AddDownloadRemovedListener(RemovedListener listener);
  static void RemoveDownloadRemovedListener(int id);

  // Calls back once the unit is done (from Update).
  static void WhenDone(const std::shared_ptr<Bundle>& bundle, std::function<void(Bundle&)> onDone);

  static const DependencyManifest* manifest();
  static const std::string& dataPath();
  static void SetActiveVariants(std::vector<std::string> variants);
  static std::size_t LiveCount();
  static std::size_t LoadingCount();  // reads in flight
  static std::size_t QueuedCount();   // reads waiting to start
  static std::shared_ptr<Bundle> Find(const std::string& location);

  // Unloads everything and forgets the manifest (also on every host reset).
  static void Reset();

private:
  static std::shared_ptr<Bundle> Load(const std::string& assetBundleName, bool isLoadingAssetBundleManifest,
                                      bool async);
};
