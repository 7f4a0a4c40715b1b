/*
 * Loads assets on behalf of one owner and keeps each by path, so that the owner holds one
 * reference per asset however often it is asked for. Every load goes through TryGet, which fetches
 * from the loading control on the first request; the callers then wait for completion or, in
 * GetCore, take what is already finished. References taken in TryGet are returned through
 * GiveBack, by Forget for one asset or by Dispose for all.
 */
#include "resources/Loader.h"

#include "platform/core/Log.h"
#include "resources/Asset.h"
#include "resources/LoadingControl.h"
#include "util/GameUtil.h"

namespace {

const char* stateName(ResInfoState state) {
  switch (state) {
    case ResInfoState::Init: return "Init";
    case ResInfoState::LoadAssetBundle: return "LoadAssetBundle";
    case ResInfoState::LoadAsset: return "LoadAsset";
    case ResInfoState::Loaded: return "Loaded";
    case ResInfoState::Unload: return "Unload";
    case ResInfoState::Error: return "Error";
  }
  return "Init";
}

std::string userName(const ResUser& user) { return user.IsSet() ? user.name() : "null"; }

// Why no asset came for a path.
std::string noAssetReason(const std::string& loaderError, const std::string& path) {
  // The loader's own error wins; the path is only looked at when there is none.
  if (!loaderError.empty()) return loaderError;
  return path.empty() ? "invalid path" : "no asset can be loaded for the path";
}

// Why a finished asset gives the caller nothing: its own error, else what it holds.
std::string failureReason(const Asset& done, const std::string& typeName) {
  if (std::string error = done.error(); !error.empty()) return error;
  const ResObject& object = done.Obj();
  if (!object) return "the asset loaded no object";
  return "the asset is a " + object.TypeName() + ", not a " + typeName;
}

}  // namespace

Loader::Loader(ResUser target, LoadingControl* loadingControl)
    : target_(std::move(target)), loadingControl_(loadingControl) {}

Loader::~Loader() = default;

// The owner's reference is added only when the path is new to this loader; a repeated request
// returns the cached asset and leaves the counts alone. The map serves lookups by path and the
// list keeps the order of loading, so both must change together. Once Dispose has run, this
// returns null.
std::shared_ptr<Asset> Loader::TryGet(const std::string& path) {
  if (auto it = cacheDic_.find(path); it != cacheDic_.end()) return it->second;
  if (!loadingControl_) return nullptr;
  auto asset = loadingControl_->GetOrLoadAsset(path);
  if (!asset) return nullptr;
  asset->RequireObj(target_);
  // Must be matched by the decrement in GiveBack, so holdsForUsers_ has to keep its value while
  // assets are cached.
  if (holdsForUsers_) ++asset->heldForUsers;
  cacheDic_[path] = asset;
  cacheList_.push_back(asset);
  return asset;
}

void Loader::LoadAsyncCore(const std::string& fullPath, const ResUser& user, const std::string& typeName,
                           std::function<bool(const ResObject&)> isType,
                           std::function<void(const ResObject*)> deliver) {
  auto asset = TryGet(fullPath);
  // Copied so that the completion callback captures no `this` and can run after the loader is
  // gone.
  ResUser owner = target_;
  auto logFailure = [fullPath, user, typeName](const std::string& reason, const ResObject& object) {
    engine::Log::Error(GameUtil::Format(std::string("load <{4}> error : {0} , path:{1}  user:{2}  asset:{3} "),
                                        {reason, fullPath, userName(user), object.ToString(), typeName}));
  };
  // No asset means no completion to wait for, so the failure is delivered before this call
  // returns.
  if (!asset) {
    logFailure(noAssetReason(error_, fullPath), ResObject());
    if (deliver) deliver(nullptr);
    return;
  }
  asset->WhenCompleted([owner, user, typeName, isType = std::move(isType), deliver = std::move(deliver),
                        logFailure](Asset& done) {
    // The callback belongs to the user it names, else to the loader's owner.
    if (user.IsSet() ? !user.IsAlive() : !owner.IsAlive()) return;
    // The named user gets a reference of its own, besides the owner's from TryGet, so the asset
    // stays required by it after this loader gives its own back.
    if (user.IsSet()) done.RequireObj(user);
    const ResObject& object = done.Obj();
    // An object of another type counts as a failure: it is logged with both type names and
    // `deliver` gets null.
    if (object && isType(object)) {
      if (deliver) deliver(&object);
      return;
    }
    logFailure(failureReason(done, typeName), object);
    if (deliver) deliver(nullptr);
  });
}

void Loader::LoadAsync(const std::string& fullPath, std::function<void(IResInfo&)> onSucceed,
                       std::function<void(IResInfo&)> onFailed) {
  auto asset = TryGet(fullPath);
  if (!asset) {
    engine::Log::Error("load error : " + noAssetReason(error_, fullPath) + " , path:" + fullPath);
    return;
  }
  ResUser owner = target_;
  asset->WhenCompleted([owner, onSucceed = std::move(onSucceed), onFailed = std::move(onFailed)](Asset& done) {
    if (!owner.IsAlive()) return;
    // Success needs both no error and an object; an asset that finishes empty goes to onFailed
    // even without an error text.
    if (done.error().empty() && done.Obj()) {
      if (onSucceed) onSucceed(done);
    } else if (onFailed) {
      onFailed(done);
    }
  });
}

// Does not wait: a path that is still loading, perhaps started by this very call, is logged as
// failed and gives null. The pointer returned points into the asset, so it is valid only as long
// as the asset lives.
const ResObject* Loader::GetCore(const std::string& path, const ResUser& user) {
  // The message does not stop the call. The owner already has its record from TryGet, so passing
  // it as user would record the same object a second time.
  if (user.IsSet() && user == target_)
    engine::Log::Error("不能使用和ResLoading传入一样的Object对象,这样会造成引用计数错误异常.");
  auto asset = TryGet(path);
  if (asset && asset->IsDone() && asset->error().empty()) {
    asset->RequireObj(user);
    return &asset->asset;
  }
  engine::Log::Error(GameUtil::Format(std::string("ResLoading.Get failed, path:{0} user:{1} state:{2} error:{3}"),
                                      {path, userName(user), asset ? stateName(asset->State()) : "null",
                                       asset ? asset->error() : std::string()}));
  return nullptr;
}

// Finds out by really loading: the asset stays cached and referenced by this loader afterwards,
// until Forget or Dispose.
void Loader::CheckBundleExist(const std::string& fullPath, std::function<void(bool)> onCheckFinish) {
  LoadAsync(
      fullPath, [onCheckFinish](IResInfo&) { if (onCheckFinish) onCheckFinish(true); },
      [onCheckFinish](IResInfo&) { if (onCheckFinish) onCheckFinish(false); });
}

int Loader::AllCount() const { return static_cast<int>(cacheDic_.size()); }

int Loader::DoneCount() const {
  int done = 0;
  for (const auto& [path, asset] : cacheDic_)
    if (asset->IsDone()) ++done;
  return done;
}

int Loader::LoadingCount() const { return AllCount() - DoneCount(); }

// A percentage, not a fraction: 3 of 4 done gives 100 / 4 * 3 = 75. An empty loader reports 0
// although IsDone is true for it, so use IsDone to test for the end.
float Loader::Progress() const {
  int all = AllCount();
  return all == 0 ? 0.0f : 100.0f / static_cast<float>(all) * static_cast<float>(DoneCount());
}

bool Loader::IsDone() const { return LoadingCount() == 0; }

void Loader::GiveBack(Asset& asset) {
  // A group's count of held references goes down whether or not its owner still lives (a
  // destroyed owner's reference itself is dropped by the driver).
  if (holdsForUsers_) --asset.heldForUsers;
  if (target_.IsAlive()) asset.DequireObj(target_);
}

// The pointer is compared as well as the name, so an asset that merely shares its name with the
// cached one is not dropped, and a second call for the same asset gives nothing back twice.
void Loader::Forget(const std::shared_ptr<Asset>& asset) {
  auto it = cacheDic_.find(asset->name);
  if (it == cacheDic_.end() || it->second != asset) return;
  cacheDic_.erase(it);
  std::erase(cacheList_, asset);
  GiveBack(*asset);
}

// References go back first, because GiveBack and Remove both still need target_. Afterwards the
// lists are empty and the control is null, so a second call releases nothing more.
void Loader::Dispose() {
  // Remove could otherwise destroy this loader while the lines after it still write to its
  // members.
  auto keep = weak_from_this().lock();  // the loading control may hold the last reference
  for (const auto& asset : cacheList_) GiveBack(*asset);
  cacheList_.clear();
  cacheDic_.clear();
  if (loadingControl_) loadingControl_->Remove(target_);
  loadingControl_ = nullptr;
  target_ = ResUser();
}
