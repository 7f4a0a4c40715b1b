#pragma once
// The bundle loader's front end: asset paths mapped to their bundles by the manifest
// ("Assets/Resource/Manifest.asset"), loading units shared by path and reference counted,
// and the per-frame driver that completes and unloads them. The driver hooks itself into
// the frame loop on first use.
//
//   Assets::Initialize([] { ... }, [](const std::string& error) { ... });
//   auto unit = Assets::LoadAsync("Assets/Resource/Data/GameConfig.bytes", AssetType::Object);
//   unit->completed.Add([](IResInfo& info) { ... });
//   Assets::Unload(unit);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/Asset.h"
#include "resources/AssetType.h"
#include "resources/BundleGroup.h"

class Assets {
public:
  static void Initialize(std::function<void()> onSuccess, std::function<void(const std::string&)> onError);

  // A unit for the path, shared with every other load of it; nullptr for an empty path.
  static std::shared_ptr<Asset> Load(const std::string& path, AssetType type);
  static std::shared_ptr<Asset> LoadAsync(const std::string& path, AssetType type);
  static void Unload(const std::shared_ptr<Asset>& asset);
  static std::shared_ptr<Asset> LoadScene(const std::string& path, bool async, bool addictive);
  static void UnloadScene(const std::string& path);

  static bool GetAssetBundleName(const std::string& path, std::string& assetBundleName);
  static std::vector<std::string> GetAllDependencies(const std::string& path);
  static std::string GetGroup(const std::string& bundle);
  // Whether the bundle holding the path can be opened now.
  static void CheckAssetExist(const std::string& path, std::function<void(bool)> onCheckFinish);

  // The per-frame work (run by the driver): users that are gone give back their
  // references, and the units that told of a change are looked at (completion fired, an
  // unreferenced unit unloaded). Units nothing happened to are not visited.
  static void Update();
  // Driver hooks for the units: a count or state changed; a user was recorded or forgotten.
  static void NoteChanged(Asset& unit);
  static void NoteUser(const ResUser& user, Asset& unit);
  static void ForgetUser(const ResUser& user, Asset& unit);
  // Units visited by the last Update (a user check or a change looked at).
  static std::size_t VisitedLastUpdate();
  // Distinct users whose liveness the driver checks each frame.
  static std::size_t WatchedUserCount();

  static const std::vector<std::string>& bundles();
  static const std::vector<BundleGroup>& bundleGroups();
  static std::vector<std::string> AllAssetPaths();
  static std::size_t LiveCount();
  static std::shared_ptr<Asset> Find(const std::string& path);
  static const std::string& updatePath();

  // Makes sure the driver runs every frame (and templates read from loaded template assets).
  static void EnsureDriver();
  // Unloads every unit and forgets the manifest (also on every host reset).
  static void Reset();

private:
  static std::shared_ptr<Asset> Load(const std::string& path, AssetType type, bool async);
};
