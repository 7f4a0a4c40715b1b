#pragma once
// The resource manager on the "Res" object: the state machine that starts the bundle
// loader, lets version checks and updates run only from the right state, and drives the
// loading control (group loaders, owner loaders and the automatic release of idle assets)
// once a frame.
//
// The version check and the update itself are done by an update control installed with
// SetUpdateControl; ResMgr keeps the states and refuses calls made in the wrong one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "resources/IResInfo.h"
#include "resources/LoadType.h"
#include "resources/Loader.h"
#include "resources/LoadingControl.h"
#include "resources/ResUser.h"

class MonoResLoading;
class UpdatingInfo;

// The result of a version check.
struct VersionInfo {
  int updateCount = 0;
  std::int64_t totalUpdateLength = 0;
  bool IsUpdate() const { return updateCount > 0; }
};

// What ResMgr needs from the updater. Callbacks run on the main thread.
class IUpdateControl {
public:
  virtual ~IUpdateControl() = default;
  // Reads the records of earlier downloads (called by Init).
  virtual void LoadRecords() = 0;
  virtual void InitGroups() = 0;
  virtual void CheckVersion(std::function<void(const VersionInfo&)> onSucceed,
                            std::function<void(const std::string&)> onFailed) = 0;
  virtual void CheckGroupVersion(const std::string& groupName, bool onlyLocal,
                                 std::function<void(const VersionInfo&)> onSucceed,
                                 std::function<void(const std::string&)> onFailed) = 0;
  // Runs the queue of the last check. onProgress, when given, hears every frame of the
  // download with the running figures; an updater that reports no progress ignores it.
  virtual void StartUpdateRes(std::function<void()> onSucceed, std::function<void(const std::string&)> onFailed,
                              std::function<void(const UpdatingInfo&)> onProgress) = 0;
  virtual void Update() = 0;
  virtual void Clear() = 0;
  // The downloaded copy of a bundle did not check out and was removed: its local version is
  // forgotten, so that the next check fetches it again. By default the bundle's line goes
  // from the local "versions.txt" of the downloaded-content folder.
  virtual void ForgetDownload(const std::string& assetBundleName);
};

class ResMgr : public engine::Component {
public:
  enum class State : int {
    Wait = 0,
    Initing = 1,
    InitializeError = 2,
    Checking = 3,
    CheckError = 4,
    WaitUpdate = 5,
    Updateing = 6,
    UpdateError = 7,
    Completed = 8,
  };
  static const char* StateName(State state);

  bool isWindow = false;
  float autoReleaseCheckInterval = 10;
  float autoReleaseTime = 30;
  int autoReleaseCount = 3;

  ResMgr();
  ~ResMgr() override;

  // Every call below answers exactly once: its success callback, or its failure callback
  // with a text that names what went wrong (a call in the wrong state is refused with
  // "res error RES.<call>, state <state>", logged too).

  // Starts the bundle loader; in Wait, or again after a failed start (InitializeError).
  void Init(std::function<void()> onCompleted, std::function<void(const std::string&)> onFailed);
  // Checks run once the loader has started and while no other check or update runs: in
  // Completed, WaitUpdate, CheckError or UpdateError (a failed check or update does not
  // block later ones).
  void CheckAllVersion(bool onlyLocal, std::function<void(const VersionInfo&)> onSucceed,
                       std::function<void(const std::string&)> onFailed);
  void CheckVersion(const std::string& groupName, bool onlyLocal, std::function<void(const VersionInfo&)> onSucceed,
                    std::function<void(const std::string&)> onFailed);
  // Only in WaitUpdate (after a check that found files to fetch). onProgress hears each
  // frame of the download; OnUpdateingRes follows it. A listener is never called after the
  // update has answered.
  void StartUpdateRes(std::function<void()> onSucceed, std::function<void(const std::string&)> onFailed,
                      std::function<void(const UpdatingInfo&)> onProgress = {});
  // The progress listener added after the caller's in every update: the figures as a text
  // (kept for a debugger's view; nothing shows it).
  static std::string OnUpdateingRes(const UpdatingInfo& info);
  // Whether a check may start now.
  bool CanCheck() const;

  State GetState() const { return state; }
  void SetState(State value) { state = value; }
  // Back to Wait; the update control deletes the downloaded content and its records.
  void Clear();

  // The loader of a loading group: a child object of "Res" named after the group.
  Loader* TryGet(const std::string& group);
  // The loader owned by `user`, made on first use.
  Loader* GetResLoading(const ResUser& user);
  // Through the "common" group's loader; the load type's suffix is appended.
  void LoadAsync(const std::string& fullPath, LoadType loadType, std::function<void(IResInfo&)> onSucceed,
                 std::function<void(IResInfo&)> onFailed);
  template <class T>
  void LoadAsync(const std::string& fullPath, const ResUser& user, std::function<void(std::shared_ptr<T>)> callback) {
    if (Loader* loading = TryGet("common")) loading->LoadAsync<T>(fullPath, user, std::move(callback));
  }
  // Scenes under "Assets/Resource/Scenes/" through the bundle loader.
  void LoadSceneAsync(const std::string& sceneName);
  void UnloadScene(const std::string& sceneName);

  void ReleaseAll(bool isForce);
  // Removes the group's loader and destroys its object, which gives back its assets.
  void DestroyGroup(const std::string& group);

  void SetUpdateControl(std::unique_ptr<IUpdateControl> control);
  IUpdateControl* updateControl() const { return updateControl_.get(); }
  LoadingControl& loadingControl() { return *loadingControl_; }

  std::string TypeName() const override { return "ResMgr"; }

protected:
  void Update() override;
  void OnDestroy() override;

private:
  using VersionAnswer = std::function<void(const VersionInfo&)>;
  using ErrorAnswer = std::function<void(const std::string&)>;
  // The two answers of a version check: move to the next state (or log the failure), then
  // pass the answer on; nothing happens once the manager is gone.
  std::pair<VersionAnswer, ErrorAnswer> CheckAnswers(VersionAnswer onSucceed, ErrorAnswer onFailed);
  // The refusal of a call made in the wrong state: logged, then onFailed with the same text.
  void Refuse(const char* call, const ErrorAnswer& onFailed) const;
  void ListenForRemovedDownloads();
  int removedListener_ = 0;
  State state = State::Wait;
  std::unique_ptr<IUpdateControl> updateControl_;
  std::unique_ptr<LoadingControl> loadingControl_;
  std::map<std::string, engine::Ref<MonoResLoading>> resLoadDic;
  engine::Ref<MonoResLoading> curLoading;
  // Ends pending completions of Init when the manager goes.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
