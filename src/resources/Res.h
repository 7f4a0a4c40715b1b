#pragma once
// The resource facade. The game loads every asset through it, never from bundles directly:
// by path and load type, through the loader of a group (a loading group is a child object
// of "Res" named after it) or of an owning object. Everything lives on one persistent
// object "Res" made on first use, which carries Res and ResMgr; the bundle loader's
// per-frame driver runs beside them.
//
//   Res::LoadAsync<TextAsset>("Data/GameConfig", LoadType::TXT_BYTES, this,
//                             [](std::shared_ptr<TextAsset> table) { ... }, Res::GROUP_DATA);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "resources/IResInfo.h"
#include "resources/LoadType.h"
#include "resources/Loader.h"
#include "resources/ResUser.h"
#include "resources/TemplateAsset.h"

namespace engine {
class Node;
}
class ResMgr;

class Res : public engine::Component {
public:
  static constexpr const char* GROUP_DEFAULLT = "default";
  static constexpr const char* GROUP_COMMON = "common";
  static constexpr const char* GROUP_DATA = "Data";
  static constexpr const char* GROUP_LANG = "Lang";
  static constexpr const char* GROUP_GAME = "game";
  static constexpr const char* GROUP_SOUND = "sound";
  // The root of relative asset paths.
  static constexpr const char* ROOT = "Assets/Resource/";

  struct EntityInfo {
    int id = 0;
    engine::Ref<engine::Node> go;
    std::string group;
    std::shared_ptr<IResInfo> resInfo;
  };

  // The single Res, made with its object on first use. Once the app has begun to quit
  // there is no running game to serve: raises std::logic_error("res is Non-runtime is not
  // supported.").
  static Res& Instance();
  static bool HasInstance();
  static ResMgr& Mgr();
  static Loader* GetLoading(const std::string& group);

  // Whether the bundle holding ROOT-less `path` + suffix can be opened now (downloaded or
  // shipped with the app).
  static void CheckBundleExist(const std::string& path, LoadType loadType, std::function<void(bool)> onCheckFinish);

  // Loads ROOT + path + suffix through the group's loader for `user`; calls back with the
  // object as T, or nullptr.
  template <class T>
  static void LoadAsync(const std::string& path, LoadType loadType, const ResUser& user,
                        std::function<void(std::shared_ptr<T>)> callback, const std::string& group = GROUP_DEFAULLT) {
    if (Loader* loading = GetLoading(group))
      loading->LoadAsync<T>(ROOT + path + GetSuffix(loadType), user, std::move(callback));
  }
  static void LoadAsync(const std::string& fullPath, std::function<void(IResInfo&)> onSucceed,
                        std::function<void(IResInfo&)> onFailed, const std::string& group = GROUP_DEFAULLT);
  template <class T>
  static std::shared_ptr<T> Get(const std::string& fullPath, const ResUser& user,
                                const std::string& group = GROUP_DEFAULLT) {
    Loader* loading = GetLoading(group);
    return loading ? loading->Get<T>(fullPath, user) : nullptr;
  }
  static void LoadPrefab(const std::string& path, const ResUser& user,
                         std::function<void(std::shared_ptr<TemplateAsset>)> callback,
                         const std::string& group = GROUP_DEFAULLT);

  // Entities: instances of template assets, recorded by instance so they can be destroyed
  // by group. The callback gets the new instance, or nullptr when the load failed.
  using EntityCallback = std::function<void(engine::Node*)>;
  static void CreateEntity(const std::string& fullPath, EntityCallback callback,
                           const std::string& group = GROUP_DEFAULLT);
  // ROOT + path + the PREFAB suffix, placed under `parent` (keeping or not keeping its
  // world placement) before the callback runs.
  static void CreateEntity(const std::string& path, engine::Node* parent, bool worldPositionStays,
                           EntityCallback callback, const std::string& group = GROUP_DEFAULLT);
  static void DestroyEntity(engine::Node* entity);
  static void DestroyEntityGroup(const std::string& group);
  static void DestroyEntityAll();
  static std::size_t EntityCount();

  std::string TypeName() const override { return "Res"; }

protected:
  void OnDestroy() override;

private:
  static void CreateEntityCore(const std::string& fullPath, engine::Node* parent, bool setParent,
                               bool worldPositionStays, EntityCallback callback, const std::string& group);

  ResMgr* _mgr = nullptr;
  std::map<int, EntityInfo> entityDic;
  std::vector<int> tDeleteList;
  static int sEntityId;
};
