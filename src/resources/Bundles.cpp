/*
 * Keeps one shared record of bundle units and takes each from its read to its unloading. Load
 * finds or creates the unit for a location, starts or queues its read and loads its direct
 * dependencies the same way. Update does the frame's work in a fixed order: finished reads leave,
 * queued reads start, waiters are answered, released bundles are unloaded and their dependencies
 * given back. Initialize has to succeed before ordinary loads, because variants, checks and
 * dependencies come from the manifest it stores. Its success callback runs from Update, so it
 * needs running frames.
 */
#include "resources/Bundles.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"
#include "resources/Assets.h"
#include "resources/Bundle.h"
#include "resources/FileUtils.h"
#include "resources/Utility.h"
#include "resources/WebBundle.h"

namespace {

// The pointer keeps the object in memory until the callback has run, but it is not a counted
// reference; whoever waits must hold one of their own.
struct Waiter {
  std::shared_ptr<Bundle> bundle;
  std::function<void(Bundle&)> onDone;
};

struct BundlesState {
  std::vector<std::shared_ptr<Bundle>> _bundles;
  std::vector<std::shared_ptr<Bundle>> _unusedBundles;
  std::vector<std::shared_ptr<Bundle>> _ready2Load;
  std::vector<std::shared_ptr<Bundle>> _loading;
  std::vector<std::string> activeVariants;
  std::string dataPath;
  std::optional<DependencyManifest> manifest;
  std::optional<DependencyManifest> packageManifest;
  std::vector<std::pair<int, Bundles::RemovedListener>> removedListeners;
  std::vector<std::pair<int, Bundles::OverrideHandler>> OverrideBaseDownloadingUrl;
  // One counter serves both the override handlers and the removal listeners, so an id never stands
  // in both lists.
  int nextOverrideId = 1;
  std::vector<Waiter> waiters;
  // Bundles whose count went down, to look at in the next Update (Asset::changeNoted).
  std::vector<std::shared_ptr<Bundle>> changed;
  std::size_t visited = 0;
};

// Built on first use, so it does not depend on the order of static initialization. It takes no
// lock: calls belong on one thread.
BundlesState& state() {
  static BundlesState s;
  return s;
}

}  // namespace

namespace {

// The dependency manifest held in an opened bundle read from `location`.
std::optional<DependencyManifest> ManifestIn(const BundleArchive* archive, const std::string& location,
                                             std::string& error) {
  // A null archive, a missing entry and text that does not parse all end in the same error.
  auto text = archive ? archive->Read(DependencyManifest::EntryName) : std::nullopt;
  std::optional<DependencyManifest> parsed = text ? DependencyManifest::Parse(*text) : std::nullopt;
  if (!parsed) error = location + " holds no " + DependencyManifest::EntryName;
  return parsed;
}

}  // namespace

// `error` is written on success too, with the read's detail, so callers judge by the returned
// value and not by the text.
std::optional<DependencyManifest> Bundles::ReadDependencyManifest(const std::string& location, std::string* error) {
  BundleReadResult read = ReadBundleFile(location, BundleCheck{});
  std::string why = read.detail;
  std::optional<DependencyManifest> parsed;
  if (read.archive) parsed = ManifestIn(read.archive.get(), location, why);
  if (error) *error = why;
  return parsed;
}

void Bundles::Initialize(const std::string& path, const std::string& platform, std::function<void()> onSuccess,
                         std::function<void(const std::string&)> onError) {
  Assets::EnsureDriver();
  state().dataPath = path;
  // Cleared up front because it is set again only when a downloaded manifest turns out to be the
  // one in use.
  state().packageManifest.reset();
  auto unit = Load(platform, true, true);
  if (!unit) {
    if (onError) onError("assetBundleName == null");
    return;
  }
  WhenDone(unit, [unit, platform, onSuccess, onError](Bundle& bundle) {
    BundlesState& s = state();
    const std::string packageCopy = s.dataPath + platform;
    std::string error = bundle.error();
    std::optional<DependencyManifest> parsed;
    if (error.empty()) parsed = ManifestIn(bundle.archive().get(), bundle.name, error);
    // Decides between three outcomes. A downloaded manifest that parses is used, with the
    // package's kept beside it for Load's second check. One that does not parse gives way to the
    // package's. If the package's copy was read already, a parse failure is final, since reading
    // the same file again would change nothing.
    const bool fromPackage = bundle.readFrom() == packageCopy;
    if (!parsed && !fromPackage) {
      // A downloaded dependency manifest that opens but holds none: the package's serves.
      RemoveBadDownload(platform, bundle.name, error);
      parsed = ReadDependencyManifest(packageCopy, &error);
    } else if (parsed && !fromPackage) {
      s.packageManifest = ReadDependencyManifest(packageCopy);
    }
    // The manifest object is kept; the bundle itself is closed.
    bundle.asset.reset();
    Unload(unit);
    if (!parsed) {
      if (onError) onError(error);
      return;
    }
    // Replaced only after a successful parse, so when a second Initialize fails the earlier
    // manifest stays in use.
    s.manifest = std::move(parsed);
    if (onSuccess) onSuccess();
  });
}

std::shared_ptr<Bundle> Bundles::Load(const std::string& assetBundleName) { return Load(assetBundleName, false, false); }
std::shared_ptr<Bundle> Bundles::LoadAsync(const std::string& assetBundleName) {
  return Load(assetBundleName, false, true);
}

std::shared_ptr<Bundle> Bundles::Load(const std::string& assetBundleName, bool isLoadingAssetBundleManifest,
                                      bool async) {
  BundlesState& s = state();
  if (assetBundleName.empty()) {
    engine::Log::Error("assetBundleName == null");
    return nullptr;
  }
  // The dependency manifest itself is the one bundle that can be loaded before a manifest exists.
  if (!isLoadingAssetBundleManifest && !s.manifest) {
    engine::Log::Error("Please initialize AssetBundleManifest by calling Bundles.Initialize()");
    return nullptr;
  }
  if (!Utility::IsSafeName(assetBundleName)) {
    engine::Log::Error("refused bundle name \"" + assetBundleName + "\": a bundle name holds no path separator or \"..\"");
    return nullptr;
  }
  Assets::EnsureDriver();
  std::string bundleName = isLoadingAssetBundleManifest ? assetBundleName : MapVariant(assetBundleName);
  // Folder and name are joined as they stand, so the folder must end in a separator: "data/" and
  // "ui" give "data/ui". The result is also the key under which a unit is shared.
  std::string url = GetDataPath(bundleName) + bundleName;
  for (const auto& b : s._bundles) {
    // A read that failed is not shared: the next load reads the file afresh.
    if (b->name == url && !(b->isDone() && !b->error().empty())) {
      // Only this unit's count rises. Its dependencies were retained once, when it was created,
      // and Update gives them back once, when it is unloaded.
      b->Retain();
      return b;
    }
  }
  const BundleInfo* info = (!isLoadingAssetBundleManifest && s.manifest) ? s.manifest->Find(bundleName) : nullptr;
  BundleCheck check = BundleCheck::From(bundleName, info);
  std::shared_ptr<Bundle> unit;
  bool web = Utility::IsWebPath(url);
  // A downloaded copy has the package's copy to fall back on; the package's copy may match
  // the package's own dependency manifest where the downloaded one lists another hash.
  std::optional<BundleFallback> fallback;
  if (!web) {
    const std::string packageCopy = s.dataPath + bundleName;
    const BundleInfo* shipped = (!isLoadingAssetBundleManifest && s.packageManifest)
                                    ? s.packageManifest->Find(bundleName) : nullptr;
    // The whole record is compared, so a different size or dependency list counts as well as a
    // different hash. Say the manifest in use lists hash aa and the package's lists bb: a
    // downloaded copy falls back to the package's file with the checks aa, then bb, while a unit
    // already reading the package's file gets that same file again with bb alone.
    const bool otherShippedCheck = shipped && (!info || *shipped != *info);
    if (url != packageCopy) fallback = BundleFallback{packageCopy, {check}};
    if (otherShippedCheck) {
      if (!fallback) fallback = BundleFallback{packageCopy, {}};
      fallback->checks.push_back(BundleCheck::From(bundleName, shipped));
    }
  }
  if (web)
    unit = std::make_shared<WebBundle>(url, bundleName, check, s.manifest.has_value());
  else if (async)
    unit = std::make_shared<BundleAsync>(url, bundleName, check, std::move(fallback));
  else
    unit = std::make_shared<Bundle>(url, bundleName, check, std::move(fallback));
  s._bundles.push_back(unit);
  // With a limit of 0 Update would never take anything from the queue, so the read then starts at
  // once. Web and synchronous loads skip the queue too and do not count toward the limit.
  if (async && !web && MAX_LOAD_SIZE_PERFREME > 0)
    s._ready2Load.push_back(unit);
  else
    unit->Load();
  if (!isLoadingAssetBundleManifest) {
    // The manifest is present here, as the check at the top returned otherwise. A dependency whose
    // Load gives null is left out and does not stop the bundle itself.
    for (const auto& dependency : s.manifest->GetDirectDependencies(bundleName))
      if (auto d = Load(dependency, false, async)) unit->dependencies.push_back(std::move(d));
  }
  unit->Retain();
  return unit;
}

// Gives back one reference taken by Load; null is ignored. The dependencies are not touched here
// but in Update, once the bundle itself is unloaded.
void Bundles::Unload(const std::shared_ptr<Bundle>& bundle) {
  if (!bundle) return;
  bundle->Release();
  BundlesState& s = state();
  for (auto it = s._unusedBundles.begin(); it != s._unusedBundles.end(); ++it) {
    if ((*it)->name == bundle->name) {
      auto unused = *it;
      s._unusedBundles.erase(it);
      unused->Unload();
      break;
    }
  }
}

// The name is compared as given, without MapVariant, and only the first match loses a reference.
void Bundles::Unload(const std::string& assetBundleName) {
  for (const auto& b : state()._bundles) {
    if (b->assetBundleName() == assetBundleName) {
      Unload(b);
      return;
    }
  }
}

std::vector<std::string> Bundles::GetAllDependencies(const std::string& assetBundleName) {
  const auto& m = state().manifest;
  return m ? m->GetAllDependencies(assetBundleName) : std::vector<std::string>{};
}

void Bundles::Update() {
  BundlesState& s = state();
  // Finished reads leave first, so that a read ending in this frame frees its place now.
  std::erase_if(s._loading, [](const std::shared_ptr<Bundle>& b) { return b->isDone(); });
  // With 5 reads queued and none in flight, 3 start now and 2 wait for a later frame.
  while (static_cast<int>(s._loading.size()) < MAX_LOAD_SIZE_PERFREME && !s._ready2Load.empty()) {
    auto next = s._ready2Load.front();
    s._ready2Load.erase(s._ready2Load.begin());
    // A unit whose state has moved on while it was queued is dropped without using up a place.
    if (next->loadState != LoadState::Init) continue;
    next->Load();
    s._loading.push_back(next);
  }

  // Finished waiters are moved out before any callback runs, because a callback may call WhenDone
  // and so change the list being walked. They run ahead of the unload pass, so a bundle released
  // in a callback is looked at in this same Update.
  if (!s.waiters.empty()) {
    std::vector<Waiter> ready;
    for (auto it = s.waiters.begin(); it != s.waiters.end();) {
      if (it->bundle->isDone()) {
        ready.push_back(std::move(*it));
        it = s.waiters.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& w : ready) engine::Guarded("bundle " + w.bundle->name, [&] { w.onDone(*w.bundle); });
  }

  s.visited = 0;
  // Taken out of the state first, so that whatever NoteChanged adds during this pass lands in a
  // fresh list for the next Update.
  auto changed = std::move(s.changed);
  s.changed.clear();
  for (const auto& b : changed) {
    // Has to be cleared before the NoteChanged below, which ignores a bundle still marked.
    b->changeNoted = false;
    ++s.visited;
    if (!b->IsUnused()) continue;
    if (!b->isDone()) {  // given back while reading: unloaded once the read is done
      NoteChanged(*b);
      continue;
    }
    if (auto it = std::find(s._bundles.begin(), s._bundles.end(), b); it != s._bundles.end()) {
      s._bundles.erase(it);
      s._unusedBundles.push_back(b);
    }
  }
  auto unused = std::move(s._unusedBundles);
  s._unusedBundles.clear();
  for (const auto& b : unused) {
    b->Unload();
    // Dependencies are released only after the bundle that uses them is unloaded. Their own turn
    // comes in the next Update, so a chain a, b, c is taken down over three frames.
    auto dependencies = std::move(b->dependencies);
    b->dependencies.clear();
    for (const auto& d : dependencies) Unload(d);
  }
}

void Bundles::NoteChanged(Bundle& bundle) {
  // The mark keeps a bundle in the list once, however often its count changes before the next
  // Update.
  if (bundle.changeNoted) return;
  auto self = std::static_pointer_cast<Bundle>(bundle.weak_from_this().lock());
  // No shared pointer owns the bundle, so there is nothing to keep for later.
  if (!self) return;
  bundle.changeNoted = true;
  state().changed.push_back(std::move(self));
}

std::size_t Bundles::VisitedLastUpdate() { return state().visited; }

std::string Bundles::GetDataPath(const std::string& assetBundleName) {
  // Walks a copy, so a handler may add or remove handlers while it is being asked.
  auto handlers = state().OverrideBaseDownloadingUrl;
  for (const auto& [id, handler] : handlers)
    if (auto folder = handler(assetBundleName)) return *folder;
  return state().dataPath;
}

std::string Bundles::MapVariant(const std::string& assetBundleName) {
  BundlesState& s = state();
  // A name with a dot is taken to carry its variant already. Otherwise the order of the active
  // variants decides: "ui" with hd, sd tries "ui.hd", then "ui.sd", and stays "ui" when neither is
  // listed.
  if (!s.manifest || assetBundleName.find('.') != std::string::npos) return assetBundleName;
  for (const auto& variant : s.activeVariants) {
    std::string candidate = assetBundleName + "." + variant;
    if (s.manifest->Find(candidate)) return candidate;
  }
  return assetBundleName;
}

int Bundles::AddOverrideBaseDownloadingUrl(OverrideHandler handler) {
  int id = state().nextOverrideId++;
  state().OverrideBaseDownloadingUrl.emplace_back(id, std::move(handler));
  return id;
}

void Bundles::RemoveOverrideBaseDownloadingUrl(int id) {
  std::erase_if(state().OverrideBaseDownloadingUrl, [id](const auto& entry) { return entry.first == id; });
}

const DependencyManifest* Bundles::packageManifest() {
  return state().packageManifest ? &*state().packageManifest : nullptr;
}

void Bundles::RemoveBadDownload(const std::string& assetBundleName, const std::string& location,
                                const std::string& why) {
  const std::filesystem::path file(location);
  std::error_code ec;
  // symlink_status does not follow links, so a link with a missing target still counts as present
  // and reaches the checks below.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
  if (!FileUtils::IsInsideWithoutLinks(engine::Paths::PersistentDataPath(), file)) {
    engine::Log::Warning("the downloaded copy of bundle " + assetBundleName + " does not check out (" + why +
                         "); it lies outside the data folder and is left where it is");
    return;
  }
  engine::Log::Warning("the downloaded copy of bundle " + assetBundleName + " does not check out (" + why +
                       "); it is removed");
  // Listeners hear only of a copy that is really gone; after a failed delete they are not called.
  if (!FileUtils::DeleteEntry(file)) return;
  auto listeners = state().removedListeners;
  for (const auto& [id, listener] : listeners)
    engine::Guarded("bundle removal " + assetBundleName, [&] { listener(assetBundleName); });
}

int Bundles::AddDownloadRemovedListener(RemovedListener listener) {
  int id = state().nextOverrideId++;
  state().removedListeners.emplace_back(id, std::move(listener));
  return id;
}

void Bundles::RemoveDownloadRemovedListener(int id) {
  std::erase_if(state().removedListeners, [id](const auto& entry) { return entry.first == id; });
}

// The callback is queued even when the bundle is done already, so it never runs inside this call.
// With a null bundle it is dropped and not called.
void Bundles::WhenDone(const std::shared_ptr<Bundle>& bundle, std::function<void(Bundle&)> onDone) {
  if (bundle && onDone) state().waiters.push_back({bundle, std::move(onDone)});
}

// Points into the shared state: do not keep it across an Initialize or Reset.
const DependencyManifest* Bundles::manifest() { return state().manifest ? &*state().manifest : nullptr; }
const std::string& Bundles::dataPath() { return state().dataPath; }
void Bundles::SetActiveVariants(std::vector<std::string> variants) { state().activeVariants = std::move(variants); }
std::size_t Bundles::LiveCount() { return state()._bundles.size(); }
// A finished read is still counted until the next Update removes it.
std::size_t Bundles::LoadingCount() { return state()._loading.size(); }
std::size_t Bundles::QueuedCount() { return state()._ready2Load.size(); }

// Takes the full location, not the bundle name, and does not add a reference.
std::shared_ptr<Bundle> Bundles::Find(const std::string& location) {
  for (const auto& b : state()._bundles)
    if (b->name == location) return b;
  return nullptr;
}

void Bundles::Reset() {
  BundlesState& s = state();
  auto live = std::move(s._bundles);
  for (const auto& b : live) {
    b->Unload();
    b->dependencies.clear();
  }
  for (const auto& b : s._unusedBundles) b->Unload();
  // Also drops queued reads, handlers, listeners and waiters, the last without calling them. Ids
  // start from 1 again, so those given out earlier must not be used any more.
  s = BundlesState{};
}
