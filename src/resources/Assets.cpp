/*
 * Keeps the table of live units by path, hands them out with a reference added, and drives them
 * once a frame. In bundle mode Initialize loads the manifest, and takeManifest fills the maps that
 * Load and LoadScene use to choose a bundle. Units queue themselves through NoteChanged; Update
 * collects the references of gone users, fires completions, then unloads finished units nobody
 * holds. Everything shares one AssetsState without locking, so calls have to stay on the thread
 * that runs the frame loop.
 */
#include "resources/Assets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/scene/Template.h"
#include "resources/AssetDecode.h"
#include "resources/AssetsManifest.h"
#include "resources/Bundle.h"
#include "resources/BundleAsset.h"
#include "resources/Bundles.h"
#include "resources/SceneAsset.h"
#include "resources/TemplateAsset.h"
#include "resources/Utility.h"
#include "resources/WebAsset.h"

namespace {

// A user and the units it is recorded on: the driver checks each user once a frame and
// visits only the units of users that are gone.
struct UserWatch {
  ResUser user;
  // Held weakly, so watching a user does not keep its units alive.
  std::vector<std::weak_ptr<Asset>> units;
};

struct AssetsState {
  std::vector<std::string> _bundles;
  std::vector<BundleGroup> _bundleGroups;
  // Asset path to index in _bundles; takeManifest refills both together, since an index means
  // nothing against another list.
  std::map<std::string, int> _bundleAssets;
  // Bundle name to index in _bundleGroups.
  std::map<std::string, int> _bundleGroupDictionary;
  // The live units by path (a failed unit and its retry may share a path).
  std::multimap<std::string, std::shared_ptr<Asset>> _assets;
  // Filled and emptied within one Update: units already out of _assets that wait for their Unload.
  std::vector<std::shared_ptr<Asset>> _unusedAssets;
  // Units to look at in the next frame, each once (Asset::changeNoted).
  std::vector<std::shared_ptr<Asset>> changed;
  std::vector<UserWatch> users;
  std::size_t visited = 0;
  std::string updatePath;
  bool driverHooked = false;
  // Negative until Initialize has registered the download override, which keeps a second
  // Initialize from adding another.
  int overrideId = -1;
};

AssetsState& state() {
  static AssetsState s;
  return s;
}

struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { Assets::Reset(); });
  }
} resetHook;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Template text: from a loaded template asset of that path, else from the package folder.
std::optional<std::string> templateSource(const std::string& path) {
  // Matches the path stored in the template object rather than the map key, so it walks all live
  // units.
  for (const auto& [name, unit] : state()._assets)
    if (auto t = unit->asset.As<TemplateAsset>(); t && t->path == path) return t->text;
  return engine::ReadFile(engine::Paths::PackagePath() / path);
}

void takeManifest(const AssetsManifest& m) {
  AssetsState& s = state();
  // An address set before the manifest arrives takes precedence over the manifest's own.
  if (Utility::downloadURL.empty()) Utility::downloadURL = m.downloadURL;
  Bundles::SetActiveVariants(m.activeVariants);
  s._bundles = m.bundles;
  s._bundleGroups = m.bundleGroups;
  s._bundleAssets.clear();
  for (const auto& a : m.assets) {
    // Indices come from file data and are used to subscript below. With 3 bundles only 0 to 2
    // pass; an entry with 3 is skipped and the rest still load.
    if (a.dir < 0 || a.dir >= static_cast<int>(m.dirs.size()) || a.bundle < 0 ||
        a.bundle >= static_cast<int>(m.bundles.size())) {
      engine::Log::Warning("manifest entry " + a.name + " names no bundle or directory; skipped");
      continue;
    }
    // The key is the directory, a slash and the name, so "ui" and "icon.png" are found as
    // "ui/icon.png"; callers must ask with exactly that spelling.
    s._bundleAssets[m.dirs[static_cast<std::size_t>(a.dir)] + "/" + a.name] = a.bundle;
  }
  // A bundle listed in several groups ends up with the last of them.
  s._bundleGroupDictionary.clear();
  for (std::size_t i = 0; i < m.bundleGroups.size(); ++i)
    for (const auto& b : m.bundleGroups[i].bundles) s._bundleGroupDictionary[b] = static_cast<int>(i);
  // New content may bring new versions of templates parsed before.
  engine::Templates::ClearCache();
}

}  // namespace

namespace {

// The unit already made for `path`, retained once more; null when there is none. A unit
// that failed is not handed out again: the next request tries afresh.
std::shared_ptr<Asset> RetainLoaded(AssetsState& s, const std::string& path) {
  // A failed unit stays live while somebody holds it, so the search goes past it to a retry under
  // the same path.
  auto [from, to] = s._assets.equal_range(path);
  for (auto it = from; it != to; ++it) {
    const auto& unit = it->second;
    if (!(unit->isDone() && !unit->error().empty())) {
      unit->Retain();
      return unit;
    }
  }
  return nullptr;
}

// A new unit: live, and looked at every frame until its completion has fired.
void AddLive(AssetsState& s, const std::shared_ptr<Asset>& unit) {
  // The unit's name is the key here and again in RemoveLive, so it must not change while the unit
  // is live.
  s._assets.emplace(unit->name, unit);
  Assets::NoteChanged(*unit);
}

bool RemoveLive(AssetsState& s, const std::shared_ptr<Asset>& unit) {
  auto [from, to] = s._assets.equal_range(unit->name);
  for (auto it = from; it != to; ++it) {
    // Compared by object, not by path, so that a failed unit and its retry are not mistaken for
    // each other.
    if (it->second == unit) {
      s._assets.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace

void Assets::EnsureDriver() {
  AssetsState& s = state();
  if (s.driverHooked) return;
  s.driverHooked = true;
  engine::FrameLoop::AddHandler(engine::FramePhase::Update, "assets", [] { Assets::Update(); });
  engine::Templates::SetSource(templateSource);
}

void Assets::Initialize(std::function<void()> onSuccess, std::function<void(const std::string&)> onError) {
  try {
    EnsureDriver();
    Utility::dataPath = engine::Paths::PackagePath().string();
    // Without bundles there is no manifest to fetch, and onSuccess runs before Initialize returns.
    if (!Utility::assetBundleMode) {
      if (onSuccess) onSuccess();
      return;
    }
    AssetsState& s = state();
    s.updatePath = Utility::updatePath();
    if (s.overrideId < 0) {
      s.overrideId = Bundles::AddOverrideBaseDownloadingUrl([](const std::string& name) -> std::optional<std::string> {
        // The folder is read at each call, so a later Initialize can change it without registering
        // again. It is joined to the name with no separator and therefore has to end in one.
        const std::string& folder = state().updatePath;
        std::error_code ec;
        if (!folder.empty() && std::filesystem::is_regular_file(folder + name, ec)) return folder;
        return std::nullopt;
      });
    }
    Bundles::Initialize(
        Utility::PackageFolder(), Utility::GetPlatform(),
        [onSuccess, onError] {
          auto unit = LoadAsync(Utility::AssetsManifestAsset, AssetType::Manifest);
          unit->WhenCompleted([unit, onSuccess, onError](Asset& done) {
            auto manifest = done.asset.As<AssetsManifest>();
            if (!manifest) {
              Unload(unit);
              if (onError) onError("manifest == null");
              return;
            }
            // Copies what it needs out of the manifest, so the unit can be released right after.
            takeManifest(*manifest);
            if (onSuccess) onSuccess();
            Unload(unit);
          });
        },
        onError);
  } catch (const std::exception& e) {
    // An exception thrown by the direct onSuccess call above also lands here and is passed to
    // onError.
    engine::Log::Error(std::string("xxx ") + e.what() + " " + engine::ExceptionTypeName(e));
    if (onError) onError(e.what());
  }
}

std::shared_ptr<Asset> Assets::Load(const std::string& path, AssetType type) { return Load(path, type, false); }
std::shared_ptr<Asset> Assets::LoadAsync(const std::string& path, AssetType type) { return Load(path, type, true); }

std::shared_ptr<Asset> Assets::Load(const std::string& path, AssetType type, bool async) {
  if (path.empty()) {
    engine::Log::Error("invalid path");
    return nullptr;
  }
  EnsureDriver();
  AssetsState& s = state();
  // A live unit is shared as it is: the type and async mode of the first request stand, whatever
  // this call asks for.
  if (auto loaded = RetainLoaded(s, path)) return loaded;
  std::shared_ptr<Asset> unit;
  std::string bundle;
  // The bundle map is asked first, so a path listed there is read from its bundle even if it looks
  // like a web path.
  if (GetAssetBundleName(path, bundle)) {
    if (async)
      unit = std::make_shared<BundleAssetAsync>(path, type, bundle);
    else
      unit = std::make_shared<BundleAsset>(path, type, bundle);
  } else if (Utility::IsWebPath(path)) {
    unit = std::make_shared<WebAsset>(path, type);
  } else {
    unit = std::make_shared<Asset>(path, type);
  }
  // Made live before loading, so a request for the same path from within Load finds this unit. The
  // reference is added last, which is early enough because unused units are only looked for in
  // Update.
  AddLive(s, unit);
  unit->Load();
  unit->Retain();
  return unit;
}

void Assets::Unload(const std::shared_ptr<Asset>& asset) {
  // Only gives back a reference; the content is dropped by an Update that finds the unit completed
  // and unused.
  if (asset) asset->Release();
}

std::shared_ptr<Asset> Assets::LoadScene(const std::string& path, bool async, bool addictive) {
  if (path.empty()) {
    engine::Log::Error("invalid path");
    return nullptr;
  }
  EnsureDriver();
  AssetsState& s = state();
  if (auto loaded = RetainLoaded(s, path)) return loaded;
  std::string bundle;
  if (!GetAssetBundleName(path, bundle)) bundle.clear();
  auto mode = addictive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
  std::shared_ptr<Asset> unit;
  if (async)
    unit = std::make_shared<SceneAssetAsync>(path, mode, bundle);
  else
    unit = std::make_shared<SceneAsset>(path, mode, bundle);
  AddLive(s, unit);
  unit->Load();
  unit->Retain();
  return unit;
}

void Assets::UnloadScene(const std::string& path) {
  if (auto unit = Find(path)) Unload(unit);
}

bool Assets::GetAssetBundleName(const std::string& path, std::string& assetBundleName) {
  // The manifest cannot be looked up in a map that it fills itself, so its bundle name is derived
  // from its file name: "Data/Manifest.asset" would give "manifest".
  if (path == Utility::AssetsManifestAsset) {
    assetBundleName = lower(AssetNameOf(path));
    return true;
  }
  AssetsState& s = state();
  auto it = s._bundleAssets.find(path);
  // On failure the output string is left as the caller passed it.
  if (it == s._bundleAssets.end() || it->second < 0 || it->second >= static_cast<int>(s._bundles.size()))
    return false;
  assetBundleName = s._bundles[static_cast<std::size_t>(it->second)];
  return true;
}

std::vector<std::string> Assets::GetAllDependencies(const std::string& path) {
  std::string bundle;
  if (!GetAssetBundleName(path, bundle)) return {};
  return Bundles::GetAllDependencies(bundle);
}

std::string Assets::GetGroup(const std::string& bundle) {
  AssetsState& s = state();
  auto it = s._bundleGroupDictionary.find(bundle);
  if (it == s._bundleGroupDictionary.end() || it->second < 0 ||
      it->second >= static_cast<int>(s._bundleGroups.size()))
    return "";
  return s._bundleGroups[static_cast<std::size_t>(it->second)].groupName;
}

void Assets::CheckAssetExist(const std::string& path, std::function<void(bool)> onCheckFinish) {
  auto answer = [&onCheckFinish](bool exists) {
    if (onCheckFinish) onCheckFinish(exists);
  };
  // Outside bundle mode the answer is yes without looking at any file.
  if (!Utility::assetBundleMode) return answer(true);
  std::string bundle;
  if (!GetAssetBundleName(path, bundle)) return answer(false);
  auto unit = Bundles::LoadAsync(bundle);
  if (!unit) return answer(false);
  unit->missingExpected = true;
  // The check's reference is given back once it has answered: a caller that loads from
  // the bundle in its answer finds it still open, and the bundle closes when the assets
  // read from it are released (kept for ever, it held every checked world's bytes). One
  // that failed is read afresh by a later check (after a download, say).
  Bundles::WhenDone(unit, [unit, onCheckFinish](Bundle& done) {
    bool exists = done.archive() != nullptr;
    if (onCheckFinish) onCheckFinish(exists);
    Bundles::Unload(unit);
  });
}

void Assets::Update() {
  // Gone users are handled before the change list because their releases add units to it; those
  // units can then be unloaded in this same frame.
  AssetsState& s = state();
  s.visited = 0;
  // Users that are gone give back their references (each unit of theirs is visited once).
  for (std::size_t i = 0; i < s.users.size();) {
    if (s.users[i].user.IsAlive()) {
      ++i;
      continue;
    }
    auto units = std::move(s.users[i].units);
    // The last entry fills the gap and the index stays put. With users A, B, C and A gone, C moves
    // to slot 0 and is checked next. The unit list was moved out first because the slot is
    // overwritten.
    s.users[i] = std::move(s.users.back());
    s.users.pop_back();
    for (const auto& weak : units) {
      if (auto unit = weak.lock()) {
        ++s.visited;
        unit->DropDeadUsers();
      }
    }
  }
  // The units that told of a change; one still loading is looked at again next frame.
  auto changed = std::move(s.changed);
  s.changed.clear();
  for (const auto& unit : changed) {
    // Cleared first, so a change made by a handler can queue the unit again.
    unit->changeNoted = false;
    ++s.visited;
    unit->FireCompletedIfDone();
    if (!unit->completedFired()) {
      NoteChanged(*unit);
    } else if (unit->IsUnused() && RemoveLive(s, unit)) {
      // RemoveLive succeeds once for a unit, so one that is noted again after its removal is not
      // unloaded twice.
      s._unusedAssets.push_back(unit);
    }
  }
  auto unused = std::move(s._unusedAssets);
  s._unusedAssets.clear();
  for (const auto& unit : unused) unit->Unload();
  // Comes after the unloads, so bundle references given back by them are already counted.
  Bundles::Update();
}

void Assets::NoteChanged(Asset& unit) {
  if (unit.changeNoted) return;
  auto self = unit.weak_from_this().lock();
  // A unit not owned by a shared_ptr, or already being destroyed, cannot be queued and is ignored.
  if (!self) return;
  unit.changeNoted = true;
  state().changed.push_back(std::move(self));
}

void Assets::NoteUser(const ResUser& user, Asset& unit) {
  if (!user.IsSet()) return;
  std::weak_ptr<Asset> weak = unit.weak_from_this();
  if (weak.expired()) return;
  AssetsState& s = state();
  auto watch = std::find_if(s.users.begin(), s.users.end(), [&](const UserWatch& w) { return w.user == user; });
  if (watch == s.users.end()) {
    s.users.push_back(UserWatch{user, {}});
    watch = std::prev(s.users.end());
  }
  // Neither pointer ordering before the other means both share one owner. This finds a repeat
  // without locking, so a user requiring a unit twice is listed once.
  for (const auto& known : watch->units)
    if (!known.owner_before(weak) && !weak.owner_before(known)) return;
  watch->units.push_back(std::move(weak));
}

void Assets::ForgetUser(const ResUser& user, Asset& unit) {
  AssetsState& s = state();
  auto watch = std::find_if(s.users.begin(), s.users.end(), [&](const UserWatch& w) { return w.user == user; });
  if (watch == s.users.end()) return;
  // Expired units are swept out along with the given one.
  std::erase_if(watch->units, [&unit](const std::weak_ptr<Asset>& w) {
    auto locked = w.lock();
    return !locked || locked.get() == &unit;
  });
  // A user with no units left is dropped, so Update stops checking it.
  if (watch->units.empty()) s.users.erase(watch);
}

std::size_t Assets::VisitedLastUpdate() { return state().visited; }
std::size_t Assets::WatchedUserCount() { return state().users.size(); }

const std::vector<std::string>& Assets::bundles() { return state()._bundles; }
const std::vector<BundleGroup>& Assets::bundleGroups() { return state()._bundleGroups; }

std::vector<std::string> Assets::AllAssetPaths() {
  std::vector<std::string> paths;
  for (const auto& [path, bundle] : state()._bundleAssets) paths.push_back(path);
  return paths;
}

std::size_t Assets::LiveCount() { return state()._assets.size(); }

std::shared_ptr<Asset> Assets::Find(const std::string& path) {
  // Returned without adding a reference, unlike Load.
  auto it = state()._assets.find(path);
  return it == state()._assets.end() ? nullptr : it->second;
}

const std::string& Assets::updatePath() { return state().updatePath; }

void Assets::Reset() {
  AssetsState& s = state();
  // The table is moved out first, so an Unload that reaches back into Assets cannot disturb the
  // loop.
  auto live = std::move(s._assets);
  for (const auto& [name, unit] : live) {
    // Pending handlers are dropped unrun. This also frees what they capture, such as the manifest
    // unit held by its own handler in Initialize.
    unit->completed.Clear();
    unit->Unload();
  }
  for (const auto& unit : s._unusedAssets) unit->Unload();
  // The fresh state also clears driverHooked, so the next Load or Initialize hooks the driver
  // again.
  s = AssetsState{};
  Bundles::Reset();
}
