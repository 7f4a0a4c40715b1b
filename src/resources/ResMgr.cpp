/*
 * Guards the start of the bundle loader, the version checks and the updates with one state value,
 * and hands the actual work to the bundle loader and an installed update control. Init must
 * succeed before a check is accepted, and an update is accepted only after a check that found
 * something to fetch. Each of these calls wraps its two callbacks so that one answer at most gets
 * through, and that answer moves the state before the caller hears it. The callbacks share a
 * liveness flag with the manager, which keeps late answers from touching a destroyed object. The
 * frame update drives the update control and the loading control, while group loaders live on
 * child nodes and are found by group name.
 */
#include "resources/ResMgr.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "resources/Assets.h"
#include "resources/AssetsHelper.h"
#include "resources/Bundles.h"
#include "resources/LoadType.h"
#include "resources/Loader.h"
#include "resources/MonoResLoading.h"
#include "resources/UpdateControl.h"
#include "resources/UpdatingInfo.h"
#include "resources/Utility.h"
#include "util/GameUtil.h"

namespace {

// The steps show the path Init took: 1, 2, 3 on the way in, then 4 to 6 on success or 7 to 9 on
// failure. Step 10 marks the return of Assets::Initialize, so it is logged before 4 or 7 when the
// answer comes later.
void logInit(int step) { engine::Log::Info(GameUtil::Format("check RES.Init, {0}", step)); }

// Two callbacks of which at most one runs, at most once.
template <class Succeeded, class Failed>
std::pair<Succeeded, Failed> Once(Succeeded onSucceed, Failed onFailed) {
  // Shared by both callbacks and by their copies, since std::function copies what it captures; a
  // plain captured bool would give each copy its own flag.
  auto answered = std::make_shared<bool>(false);
  Succeeded first = [answered, onSucceed](auto&&... args) {
    // The exchange returns the old value: the first call sees false and goes on, later calls of
    // either callback see true and return. The flag is set before the callback runs, so an answer
    // arriving from inside it is dropped too.
    if (std::exchange(*answered, true)) return;
    if (onSucceed) onSucceed(std::forward<decltype(args)>(args)...);
  };
  Failed second = [answered, onFailed](const std::string& error) {
    if (std::exchange(*answered, true)) return;
    if (onFailed) onFailed(error);
  };
  return {std::move(first), std::move(second)};
}

}  // namespace

void IUpdateControl::ForgetDownload(const std::string& assetBundleName) {
  AssetsHelper::DropVersionLines(Utility::updatePath() + Utility::VersionFileName, {assetBundleName});
}

const char* ResMgr::StateName(State state) {
  switch (state) {
    case State::Wait: return "Wait";
    case State::Initing: return "Initing";
    case State::InitializeError: return "InitializeError";
    case State::Checking: return "Checking";
    case State::CheckError: return "CheckError";
    case State::WaitUpdate: return "WaitUpdate";
    case State::Updateing: return "Updateing";
    case State::UpdateError: return "UpdateError";
    case State::Completed: return "Completed";
  }
  // Reached only by a value outside the enum, for example one cast from an int.
  return "Wait";
}

ResMgr::ResMgr() : loadingControl_(std::make_unique<LoadingControl>(this)) {}

// Callbacks still pending hold their own share of the flag, so they can read it after the manager
// is gone and return without using `this`.
ResMgr::~ResMgr() { *alive_ = false; }

// Puts the state's name into the format's {0}. The state itself stays as it is, so a refused call
// does not disturb the check or update that is running.
void ResMgr::Refuse(const char* format, const ErrorAnswer& onFailed) const {
  const std::string error = GameUtil::Format(format, StateName(state));
  engine::Log::Error(error);
  if (onFailed) onFailed(error);
}

// Refuses Wait, Initing and InitializeError because the loader has not started, and Checking and
// Updateing because their answer is still due and will set the state.
bool ResMgr::CanCheck() const {
  switch (state) {
    case State::Completed:
    case State::WaitUpdate:
    case State::CheckError:
    case State::UpdateError: return true;
    default: return false;
  }
}

void ResMgr::ListenForRemovedDownloads() {
  // Init may run again after a failed start; taking the earlier listener off first keeps one
  // registration per manager.
  Bundles::RemoveDownloadRemovedListener(removedListener_);
  auto alive = alive_;
  removedListener_ = Bundles::AddDownloadRemovedListener([this, alive](const std::string& bundle) {
    if (!*alive) return;
    if (updateControl_)
      updateControl_->ForgetDownload(bundle);
    else
      AssetsHelper::DropVersionLines(Utility::updatePath() + Utility::VersionFileName, {bundle});
  });
}

void ResMgr::Init(std::function<void()> onCompleted, std::function<void(const std::string&)> onFailed) {
  if (state != State::Wait && state != State::InitializeError) {
    Refuse("res error RES.Init, state {0}", onFailed);
    return;
  }
  auto alive = alive_;
  // Both answers set the state before calling out, so the caller's callback can go straight on:
  // start a check from onCompleted, or call Init again from onFailed.
  auto [completed, failed] =
      Once(std::function<void()>([this, alive, onCompleted = std::move(onCompleted)] {
             if (!*alive) return;
             logInit(4);
             state = State::Completed;
             logInit(5);
             if (onCompleted) onCompleted();
             logInit(6);
           }),
           ErrorAnswer([this, alive, onFailed = std::move(onFailed)](const std::string& error) {
             if (!*alive) return;
             logInit(7);
             state = State::InitializeError;
             const std::string named =
                 error.empty() ? std::string("res error RES.Init: the bundle loader did not start") : error;
             engine::Log::Error(GameUtil::Format("res error RES.Init, error {0}", named));
             logInit(8);
             if (onFailed) onFailed(named);
             logInit(9);
           }));
  try {
    logInit(1);
    ListenForRemovedDownloads();
    if (updateControl_) updateControl_->LoadRecords();
    logInit(2);
    // Set before Assets::Initialize, which may answer before it returns; set afterwards, Initing
    // would overwrite Completed or InitializeError.
    state = State::Initing;
    logInit(3);
    // Passed as copies, not moved, because the catch block below still needs `failed`.
    Assets::Initialize(completed, failed);
    logInit(10);
  } catch (const std::exception& e) {
    engine::Log::Error(GameUtil::Format("res error RES.Init, error {0} {1}", e.what(), engine::ExceptionTypeName(e)));
    // Shares its flag with the copies given to Assets::Initialize: if one of them has already
    // answered, this call does nothing.
    failed(e.what());
  }
}

void ResMgr::CheckAllVersion(bool onlyLocal, std::function<void(const VersionInfo&)> onSucceed,
                             std::function<void(const std::string&)> onFailed) {
  (void)onlyLocal;  // the launch check always compares the groups of type 0
  if (!CanCheck()) {
    Refuse("res error RES.CheckVersion, state: {0}", onFailed);
    return;
  }
  if (!updateControl_) {
    engine::Log::Warning("res RES.CheckVersion: no update control installed, nothing to update");
    // An empty VersionInfo has updateCount 0, so IsUpdate() is false; the state is left unchanged.
    if (onSucceed) onSucceed(VersionInfo{});
    return;
  }
  state = State::Checking;
  // Done only for the check of all groups; CheckVersion for a single group goes to the control
  // without it.
  updateControl_->InitGroups();
  auto [succeeded, failed] = CheckAnswers(std::move(onSucceed), std::move(onFailed));
  updateControl_->CheckVersion(std::move(succeeded), std::move(failed));
}

std::pair<ResMgr::VersionAnswer, ResMgr::ErrorAnswer> ResMgr::CheckAnswers(VersionAnswer onSucceed,
                                                                          ErrorAnswer onFailed) {
  auto alive = alive_;
  return Once(VersionAnswer([this, alive, onSucceed = std::move(onSucceed)](const VersionInfo& info) {
                if (!*alive) return;
                // With updateCount 3 the state becomes WaitUpdate and StartUpdateRes is accepted;
                // with 0 it becomes Completed and StartUpdateRes is refused.
                state = info.IsUpdate() ? State::WaitUpdate : State::Completed;
                if (onSucceed) onSucceed(info);
              }),
              ErrorAnswer([this, alive, onFailed = std::move(onFailed)](const std::string& error) {
                if (!*alive) return;
                state = State::CheckError;
                const std::string named =
                    error.empty() ? std::string("res error RES.CheckVersion: the check failed") : error;
                // A build without a content server is a setting, not a fault (the updater
                // warns of it once).
                const std::string line = GameUtil::Format("res error RES.CheckVersion, error: {0}", named);
                if (named == UpdateControl::NO_SERVER_ERROR) engine::Log::Info(line);
                else engine::Log::Error(line);
                if (onFailed) onFailed(named);
              }));
}

void ResMgr::CheckVersion(const std::string& groupName, bool onlyLocal,
                          std::function<void(const VersionInfo&)> onSucceed,
                          std::function<void(const std::string&)> onFailed) {
  if (!CanCheck()) {
    Refuse("res error RES.CheckVersion, state: {0}", onFailed);
    return;
  }
  if (!updateControl_) {
    engine::Log::Warning("res RES.CheckVersion: no update control installed, nothing to update");
    if (onSucceed) onSucceed(VersionInfo{});
    return;
  }
  state = State::Checking;
  auto [succeeded, failed] = CheckAnswers(std::move(onSucceed), std::move(onFailed));
  updateControl_->CheckGroupVersion(groupName, onlyLocal, std::move(succeeded), std::move(failed));
}

std::string ResMgr::OnUpdateingRes(const UpdatingInfo& info) {
  std::string text = GameUtil::Format("Count: {0}/{1} \r\n", info.TotalUpdateSuccessCount(), info.TotalUpdateCount()) +
                     GameUtil::Format("Length: {0}/{1} \r\n", info.TotalUpdateSuccessLength(), info.TotalUpdateLength()) +
                     GameUtil::Format("Speed: {0} \r\n", info.NetworkSpeed()) +
                     GameUtil::Format("Current Length: {0}/{1} \r\n", info.CurrentSuccessLength(),
                                      info.CurrentTotalLength()) +
                     GameUtil::Format("Current Progress: {0} ", info.CurrentProgress());
  return text;
}

void ResMgr::StartUpdateRes(std::function<void()> onSucceed, std::function<void(const std::string&)> onFailed,
                            std::function<void(const UpdatingInfo&)> onProgress) {
  // A missing update control is refused with the same text as a wrong state, so the message can
  // name WaitUpdate.
  if (state != State::WaitUpdate || !updateControl_) {
    Refuse("res error RES.UpdateRes, state {0}", onFailed);
    return;
  }
  state = State::Updateing;
  auto alive = alive_;
  // Progress stops with the answer: a listener whose update has answered hears nothing more.
  auto listening = std::make_shared<bool>(true);
  // Captures no `this`: the flags are shared and OnUpdateingRes is static, so a late report is
  // harmless once the manager is gone.
  std::function<void(const UpdatingInfo&)> progress = [alive, listening,
                                                      onProgress = std::move(onProgress)](const UpdatingInfo& info) {
    if (!*alive || !*listening) return;
    if (onProgress) onProgress(info);
    OnUpdateingRes(info);
  };
  auto [succeeded, failed] =
      Once(std::function<void()>([this, alive, listening, onSucceed = std::move(onSucceed)] {
             *listening = false;
             if (!*alive) return;
             state = State::Completed;
             if (onSucceed) onSucceed();
           }),
           ErrorAnswer([this, alive, listening, onFailed = std::move(onFailed)](const std::string& error) {
             *listening = false;
             if (!*alive) return;
             state = State::UpdateError;
             const std::string named = error.empty() ? std::string("res error RES.UpdateRes: the update failed") : error;
             engine::Log::Error(GameUtil::Format("res error RES.UpdateRes, error {0}", named));
             if (onFailed) onFailed(named);
           }));
  updateControl_->StartUpdateRes(std::move(succeeded), std::move(failed), std::move(progress));
}

// After this only Init is accepted; checks and updates are refused until it has succeeded again.
void ResMgr::Clear() {
  state = State::Wait;
  if (updateControl_) updateControl_->Clear();
}

void ResMgr::Update() {
  switch (state) {
    // Before the loader has started there is nothing to drive; after a failed check or
    // update the loaded assets are still released when idle.
    case State::Wait:
    case State::InitializeError: return;
    default: break;
  }
  if (updateControl_) updateControl_->Update();
  loadingControl_->Update();
}

// Looks first at the loader used last, which spares repeated calls for one group the map lookup,
// then in the map, and creates a child node when neither has it. An entry whose reference has
// become null counts as missing and is overwritten.
Loader* ResMgr::TryGet(const std::string& group) {
  if (MonoResLoading* current = curLoading.get(); current && current->node()->name() == group) return current->Loading();
  MonoResLoading* loading = nullptr;
  if (auto it = resLoadDic.find(group); it != resLoadDic.end()) loading = it->second.get();
  if (!loading) {
    engine::Node* child = engine::Node::Create(group, node());
    loading = child->AddComponent<MonoResLoading>();
    resLoadDic[group] = engine::Ref<MonoResLoading>(loading);
  }
  curLoading = engine::Ref<MonoResLoading>(loading);
  return loading->Loading();
}

// Returns a plain pointer that gives the caller no share in the loader's ownership.
Loader* ResMgr::GetResLoading(const ResUser& user) { return loadingControl_->Get(user).get(); }

void ResMgr::LoadAsync(const std::string& fullPath, LoadType loadType, std::function<void(IResInfo&)> onSucceed,
                       std::function<void(IResInfo&)> onFailed) {
  if (Loader* loading = TryGet("common"))
    loading->LoadAsync(fullPath + GetSuffix(loadType), std::move(onSucceed), std::move(onFailed));
}

void ResMgr::LoadSceneAsync(const std::string& sceneName) {
  Assets::LoadScene("Assets/Resource/Scenes/" + sceneName + GetSuffix(LoadType::SCENE), true, false);
}

// Builds the path exactly as LoadSceneAsync does; the two must stay alike for the same name to
// reach the same scene.
void ResMgr::UnloadScene(const std::string& sceneName) {
  Assets::UnloadScene("Assets/Resource/Scenes/" + sceneName + GetSuffix(LoadType::SCENE));
}

void ResMgr::ReleaseAll(bool isForce) { loadingControl_->ReleaseAll(isForce); }

void ResMgr::DestroyGroup(const std::string& group) {
  auto it = resLoadDic.find(group);
  if (it == resLoadDic.end()) return;
  // Read before the erase, which invalidates `it`.
  MonoResLoading* loading = it->second.get();
  resLoadDic.erase(it);
  // Without this the shortcut in TryGet could still hand out the loader of the group being
  // destroyed. With both references dropped, the next TryGet for the name makes a new node.
  if (curLoading.get() == loading) curLoading.reset();
  if (loading) engine::Node::Destroy(loading->node());
}

// Destroys the control installed before. Init is where LoadRecords is called, so a control set
// after Init does not get that call from here.
void ResMgr::SetUpdateControl(std::unique_ptr<IUpdateControl> control) { updateControl_ = std::move(control); }

void ResMgr::OnDestroy() {
  *alive_ = false;
  // The listener captures `this`, so it must not outlive the component.
  Bundles::RemoveDownloadRemovedListener(removedListener_);
}
