/*
 * Creates the persistent Res object on demand, routes loads to the loader of a group and records
 * the entities it instantiates. CreateEntity loads a template, instantiates it when the load
 * succeeds and files it in entityDic under an id taken at the request; the Destroy methods remove
 * those records and destroy the nodes. Clean-up and counting check HasInstance first, so they do
 * not create a Res merely to find it empty.
 */
#include "resources/Res.h"

#include <stdexcept>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "resources/Asset.h"
#include "resources/AssetListening.h"
#include "resources/Assets.h"
#include "resources/ResMgr.h"
#include "util/GameUtil.h"

int Res::sEntityId = 0;

namespace {

engine::Ref<Res>& instanceSlot() {
  static engine::Ref<Res> slot;
  return slot;
}

}  // namespace

Res& Res::Instance() {
  // An existing Res is returned even while quitting; only creating a new one is refused then.
  if (Res* existing = instanceSlot().get()) return *existing;
  if (engine::FrameLoop::IsQuitting()) throw std::logic_error("res is Non-runtime is not supported.");
  engine::Node* node = engine::Node::Create("Res");
  engine::Node::DontDestroyOnLoad(node);
  Res* res = node->AddComponent<Res>();
  res->_mgr = node->AddComponent<ResMgr>();
  // Stored once _mgr is set, because Mgr dereferences it unchecked.
  instanceSlot() = engine::Ref<Res>(res);
  Assets::EnsureDriver();
  return *res;
}

bool Res::HasInstance() { return static_cast<bool>(instanceSlot()); }

ResMgr& Res::Mgr() { return *Instance()._mgr; }

Loader* Res::GetLoading(const std::string& group) { return Mgr().TryGet(group); }

void Res::CheckBundleExist(const std::string& path, LoadType loadType, std::function<void(bool)> onCheckFinish) {
  Assets::CheckAssetExist(path + GetSuffix(loadType), std::move(onCheckFinish));
}

void Res::LoadAsync(const std::string& fullPath, std::function<void(IResInfo&)> onSucceed,
                    std::function<void(IResInfo&)> onFailed, const std::string& group) {
  if (Loader* loading = GetLoading(group)) loading->LoadAsync(fullPath, std::move(onSucceed), std::move(onFailed));
}

void Res::LoadPrefab(const std::string& path, const ResUser& user,
                     std::function<void(std::shared_ptr<TemplateAsset>)> callback, const std::string& group) {
  LoadAsync<TemplateAsset>(path, LoadType::PREFAB, user, std::move(callback), group);
}

void Res::CreateEntity(const std::string& fullPath, EntityCallback callback, const std::string& group) {
  // The full path is used as it stands, without ROOT or a suffix, and the instance is not moved
  // under a parent.
  CreateEntityCore(fullPath, nullptr, false, false, std::move(callback), group);
}

void Res::CreateEntity(const std::string& path, engine::Node* parent, bool worldPositionStays, EntityCallback callback,
                       const std::string& group) {
  CreateEntityCore(ROOT + path + GetSuffix(LoadType::PREFAB), parent, true, worldPositionStays, std::move(callback),
                   group);
}

void Res::CreateEntityCore(const std::string& fullPath, engine::Node* parent, bool setParent, bool worldPositionStays,
                           EntityCallback callback, const std::string& group) {
  int id = sEntityId++;
  Loader* loading = GetLoading(group);
  if (!loading) return;
  // The parent can be destroyed while the load runs; the Ref is then empty and the instance stays
  // where it was created.
  engine::Ref<engine::Node> parentRef(parent);
  auto fail = [fullPath] { engine::Log::Error(GameUtil::Format("Create Entity fail , fullPath:{0} ", fullPath)); };
  // The callbacks capture by value since they can run after this function has returned.
  loading->LoadAsync(
      fullPath,
      [=](IResInfo& info) {
        auto prefab = info.Obj().As<TemplateAsset>();
        if (!prefab) {
          fail();
          return;
        }
        engine::Node* instance = engine::Templates::Instantiate(prefab->path);
        if (!instance) {
          fail();
          if (callback) callback(nullptr);
          return;
        }
        if (setParent && parentRef) instance->SetParent(parentRef.get(), worldPositionStays);
        // The cast gives access to shared_from_this, which turns the borrowed info into a shared
        // pointer the record can keep. An IResInfo that is no Asset would throw std::bad_cast.
        auto& asset = dynamic_cast<Asset&>(info);
        std::shared_ptr<IResInfo> shared = asset.shared_from_this();
        // Res may be gone when the load ends, and Instance would then build a new one or throw.
        if (HasInstance())
          Instance().entityDic[id] = EntityInfo{id, engine::Ref<engine::Node>(instance), group, shared};
        AssetListening::Add(instance, shared);
        if (callback) callback(instance);
      },
      [=](IResInfo&) {
        fail();
        if (callback) callback(nullptr);
      });
}

void Res::DestroyEntity(engine::Node* entity) {
  // An entity inactive in the hierarchy is refused too and keeps its record.
  if (!entity || entity->IsDestroyed() || !entity->activeInHierarchy()) {
    engine::Log::Error(GameUtil::Format("not destroy prefab {0}", entity ? entity->name() : std::string("null")));
    return;
  }
  if (HasInstance()) {
    auto& dic = Instance().entityDic;
    // An entity without a record is still destroyed below.
    std::erase_if(dic, [entity](const auto& entry) { return entry.second.go.get() == entity; });
  }
  engine::Node::Destroy(entity);
}

void Res::DestroyEntityGroup(const std::string& group) {
  if (!HasInstance()) return;
  Res& res = Instance();
  res.tDeleteList.clear();
  // Erasing inside this loop would invalidate its iterator, so the ids are gathered first. Records
  // of other groups whose node is already gone are swept too: for "game", a dead "sound" entry
  // goes while a live one stays.
  for (const auto& [id, info] : res.entityDic)
    if (info.group == group || !info.go) res.tDeleteList.push_back(id);
  for (int id : res.tDeleteList) {
    auto it = res.entityDic.find(id);
    if (engine::Node* go = it->second.go.get()) engine::Node::Destroy(go);
    res.entityDic.erase(it);
  }
  res.tDeleteList.clear();
}

void Res::DestroyEntityAll() {
  if (!HasInstance()) return;
  Res& res = Instance();
  for (const auto& [id, info] : res.entityDic)
    if (engine::Node* go = info.go.get()) engine::Node::Destroy(go);
  res.entityDic.clear();
}

// Counts records, so an entity destroyed elsewhere still counts until a group or full clean-up.
std::size_t Res::EntityCount() { return HasInstance() ? Instance().entityDic.size() : 0; }

// Drops the records and their asset pointers; the entities' nodes are not destroyed here.
void Res::OnDestroy() { entityDic.clear(); }
