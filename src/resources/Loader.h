#pragma once
// A loader: one owner's view of the shared asset cache. Every asset the owner loads through
// its loader is required for the owner (and for the user a load names), so an asset stays
// loaded while anybody still needs it. A loader is bound to exactly one owner; its
// callbacks run only while the user they name (or else the owner) is alive.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/IResInfo.h"
#include "resources/ResUser.h"
#include "util/TypeName.h"

class Asset;
class LoadingControl;

class Loader : public std::enable_shared_from_this<Loader> {
public:
  Loader(ResUser target, LoadingControl* loadingControl);
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;
  ~Loader();

  const ResUser& target() const { return target_; }

  // The asset of a full path: this loader's own, else the shared one, whose load starts the
  // first time any loader asks for it. Requires it for the owner.
  std::shared_ptr<Asset> TryGet(const std::string& path);

  // Loads `fullPath` and calls back with the object when it is a T, else with nullptr (and
  // a log line). The asset is also required for `user` when one is given.
  template <class T>
  void LoadAsync(const std::string& fullPath, const ResUser& user, std::function<void(std::shared_ptr<T>)> callback) {
    LoadAsyncCore(
        fullPath, user, util::TypeName<T>(), [](const ResObject& object) { return object.Is<T>(); },
        [callback = std::move(callback)](const ResObject* object) {
          if (callback) callback(object ? object->As<T>() : nullptr);
        });
  }
  // Success is an asset done without error and with an object.
  void LoadAsync(const std::string& fullPath, std::function<void(IResInfo&)> onSucceed,
                 std::function<void(IResInfo&)> onFailed);

  // The object of an asset that is already done without error, required for `user`; else
  // nullptr with a log line.
  template <class T>
  std::shared_ptr<T> Get(const std::string& path, const ResUser& user) {
    const ResObject* object = GetCore(path, user);
    return object ? object->As<T>() : nullptr;
  }

  // Loads the asset and answers whether it arrived without error and with an object.
  void CheckBundleExist(const std::string& fullPath, std::function<void(bool)> onCheckFinish);

  int AllCount() const;
  int DoneCount() const;
  int LoadingCount() const;  // assets not done yet
  float Progress() const;    // 100 / all * done; 0 with no assets
  bool IsDone() const;       // LoadingCount() == 0
  const std::string& Error() const { return error_; }
  void SetError(std::string error) { error_ = std::move(error); }

  // Gives back the owner's references (while the owner lives), forgets the assets and
  // unregisters from the loading control; the target is cleared either way.
  void Dispose();

  // The owner no longer uses the asset: it is forgotten and the owner's reference given back
  // (also for an asset the loading control released).
  void Forget(const std::shared_ptr<Asset>& asset);

  // A group loader's owner only keeps the books: its references stand for the users it
  // loads for, and do not keep an asset that no user needs (Asset::heldForUsers).
  void SetHoldsForUsers(bool value) { holdsForUsers_ = value; }
  bool HoldsForUsers() const { return holdsForUsers_; }

private:
  friend class LoadingControl;
  void LoadAsyncCore(const std::string& fullPath, const ResUser& user, const std::string& typeName,
                     std::function<bool(const ResObject&)> isType, std::function<void(const ResObject*)> deliver);
  const ResObject* GetCore(const std::string& path, const ResUser& user);
  // Gives back the owner's reference on one asset (and what it counted as held for users).
  void GiveBack(Asset& asset);

  ResUser target_;
  LoadingControl* loadingControl_;
  std::vector<std::shared_ptr<Asset>> cacheList_;
  std::map<std::string, std::shared_ptr<Asset>> cacheDic_;
  std::string error_;
  bool holdsForUsers_ = false;
};
