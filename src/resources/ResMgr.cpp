#include "resources/ResMgr.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "resources/Assets.h"
#include "resources/LoadType.h"
#include "resources/Loader.h"
#include "resources/MonoResLoading.h"
#include "util/GameUtil.h"

namespace {

void logInit(int step) { engine::Log::Info(GameUtil::Format("check RES.Init, {0}", step)); }

}  // namespace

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
  return "Wait";
}

ResMgr::ResMgr() : loadingControl_(std::make_unique<LoadingControl>(this)) {}

ResMgr::~ResMgr() { *alive_ = false; }

void ResMgr::Init(std::function<void()> onCompleted, std::function<void(const std::string&)> onFailed) {
  if (state != State::Wait) {
    engine::Log::Error(GameUtil::Format("res error RES.Init, state {0}", StateName(state)));
    return;
  }
  auto alive = alive_;
  try {
    logInit(1);
    if (updateControl_) updateControl_->LoadRecords();
    logInit(2);
    state = State::Initing;
    logInit(3);
    Assets::Initialize(
        [this, alive, onCompleted] {
          if (!*alive) return;
          logInit(4);
          state = State::Completed;
          logInit(5);
          if (onCompleted) onCompleted();
          logInit(6);
        },
        [this, alive, onFailed](const std::string& error) {
          if (!*alive) return;
          logInit(7);
          state = State::InitializeError;
          logInit(8);
          if (onFailed) onFailed(error);
          logInit(9);
        });
    logInit(10);
  } catch (const std::exception& e) {
    state = State::InitializeError;
    engine::Log::Error(GameUtil::Format("res error RES.Init, error {0} {1}", e.what(), engine::ExceptionTypeName(e)));
    if (onFailed) onFailed(e.what());
  }
}

void ResMgr::CheckAllVersion(bool onlyLocal, std::function<void(const VersionInfo&)> onSucceed,
                             std::function<void(const std::string&)> onFailed) {
  (void)onlyLocal;  // the launch check always compares the groups of type 0
  if (state != State::Completed) {
    engine::Log::Error(GameUtil::Format("res error RES.CheckVersion, state: {0}", StateName(state)));
    return;
  }
  if (!updateControl_) {
    engine::Log::Warning("res RES.CheckVersion: no update control installed, nothing to update");
    if (onSucceed) onSucceed(VersionInfo{});
    return;
  }
  state = State::Checking;
  updateControl_->InitGroups();
  auto [succeeded, failed] = CheckAnswers(std::move(onSucceed), std::move(onFailed));
  updateControl_->CheckVersion(std::move(succeeded), std::move(failed));
}

std::pair<ResMgr::VersionAnswer, ResMgr::ErrorAnswer> ResMgr::CheckAnswers(VersionAnswer onSucceed,
                                                                          ErrorAnswer onFailed) {
  auto alive = alive_;
  VersionAnswer succeeded = [this, alive, onSucceed](const VersionInfo& info) {
    if (!*alive) return;
    state = info.IsUpdate() ? State::WaitUpdate : State::Completed;
    if (onSucceed) onSucceed(info);
  };
  ErrorAnswer failed = [this, alive, onFailed](const std::string& error) {
    if (!*alive) return;
    state = State::CheckError;
    engine::Log::Error(GameUtil::Format("res error RES.CheckVersion, error: {0}", error));
    if (onFailed) onFailed(error);
  };
  return {std::move(succeeded), std::move(failed)};
}

void ResMgr::CheckVersion(const std::string& groupName, bool onlyLocal,
                          std::function<void(const VersionInfo&)> onSucceed,
                          std::function<void(const std::string&)> onFailed) {
  if (state != State::Completed) {
    if (onFailed) onFailed(std::string());
    engine::Log::Error(GameUtil::Format("res error RES.CheckVersion, state: {0}", StateName(state)));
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

void ResMgr::StartUpdateRes(std::function<void()> onSucceed, std::function<void(const std::string&)> onFailed) {
  if (state != State::WaitUpdate || !updateControl_) {
    engine::Log::Error(GameUtil::Format("res error RES.UpdateRes, state {0}", StateName(state)));
    return;
  }
  state = State::Updateing;
  auto alive = alive_;
  updateControl_->StartUpdateRes(
      [this, alive, onSucceed] {
        if (!*alive) return;
        state = State::Completed;
        if (onSucceed) onSucceed();
      },
      [this, alive, onFailed](const std::string& error) {
        if (!*alive) return;
        state = State::UpdateError;
        engine::Log::Error(GameUtil::Format("res error RES.UpdateRes, error {0}", error));
        if (onFailed) onFailed(error);
      });
}

void ResMgr::Clear() {
  state = State::Wait;
  if (updateControl_) updateControl_->Clear();
}

void ResMgr::Update() {
  switch (state) {
    case State::Wait:
    case State::InitializeError:
    case State::CheckError:
    case State::UpdateError: return;
    default: break;
  }
  if (updateControl_) updateControl_->Update();
  loadingControl_->Update();
}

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

Loader* ResMgr::GetResLoading(const ResUser& user) { return loadingControl_->Get(user).get(); }

void ResMgr::LoadAsync(const std::string& fullPath, LoadType loadType, std::function<void(IResInfo&)> onSucceed,
                       std::function<void(IResInfo&)> onFailed) {
  if (Loader* loading = TryGet("common"))
    loading->LoadAsync(fullPath + GetSuffix(loadType), std::move(onSucceed), std::move(onFailed));
}

void ResMgr::LoadSceneAsync(const std::string& sceneName) {
  Assets::LoadScene("Assets/Resource/Scenes/" + sceneName + GetSuffix(LoadType::SCENE), true, false);
}

void ResMgr::UnloadScene(const std::string& sceneName) {
  Assets::UnloadScene("Assets/Resource/Scenes/" + sceneName + GetSuffix(LoadType::SCENE));
}

void ResMgr::ReleaseAll(bool isForce) { loadingControl_->ReleaseAll(isForce); }

void ResMgr::DestroyGroup(const std::string& group) {
  auto it = resLoadDic.find(group);
  if (it == resLoadDic.end()) return;
  MonoResLoading* loading = it->second.get();
  resLoadDic.erase(it);
  if (curLoading.get() == loading) curLoading.reset();
  if (loading) engine::Node::Destroy(loading->node());
}

void ResMgr::SetUpdateControl(std::unique_ptr<IUpdateControl> control) { updateControl_ = std::move(control); }

void ResMgr::OnDestroy() { *alive_ = false; }
