#pragma once
// Shortcuts of the resource facade for the game's real loads: pictures into image widgets,
// sound clips into audio sources, templates and typed loads through a given loader.

#include <functional>
#include <memory>
#include <string>

#include "resources/LoadType.h"
#include "resources/Loader.h"
#include "resources/Res.h"
#include "resources/ResUser.h"
#include "resources/TemplateAsset.h"

namespace engine {
class Image;
class AudioSource;
struct AudioClip;
struct Texture;
}  // namespace engine

class ResExtend {
public:
  // A level's picture: `path` + ".png" through the group's loader, required for the widget;
  // on success the widget shows a sprite over the whole texture (pivot 0,0). On failure the
  // widget is left as it was.
  static void LoadPNGCustom(engine::Image* image, const std::string& path, const std::string& group);
  // ROOT + path + suffix through the loader owned by the widget itself.
  static void LoadPNG(engine::Image* image, const std::string& path);
  static void LoadJPG(engine::Image* image, const std::string& path);
  static void LoadJPEG(engine::Image* image, const std::string& path);
  // `path` as a texture straight through the bundle loader, kept by the widget's object
  // through AssetListening.
  static void Load(engine::Image* image, const std::string& path);

  using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;
  // ROOT + path + suffix through the loader owned by the audio source; onComplete only when
  // a clip arrived.
  static void LoadClipOGG(engine::AudioSource* source, const std::string& path, const ResUser& user,
                          ClipCallback onComplete);
  static void LoadClipWAV(engine::AudioSource* source, const std::string& path, const ResUser& user,
                          ClipCallback onComplete);
  static void LoadClipMP3(engine::AudioSource* source, const std::string& path, const ResUser& user,
                          ClipCallback onComplete);

  static void LoadPrefab(Loader* loading, const std::string& path, const ResUser& user,
                         std::function<void(std::shared_ptr<TemplateAsset>)> callback) {
    LoadAsync<TemplateAsset>(loading, path, LoadType::PREFAB, user, std::move(callback));
  }
  // ROOT + path + suffix.
  template <class T>
  static void LoadAsync(Loader* loading, const std::string& path, LoadType loadType, const ResUser& user,
                        std::function<void(std::shared_ptr<T>)> callback) {
    if (loading) loading->LoadAsync<T>(Res::ROOT + path + GetSuffix(loadType), user, std::move(callback));
  }
  // path + suffix: for paths that carry their own root (the level files).
  template <class T>
  static void LoadAsyncCustom(Loader* loading, const std::string& path, LoadType loadType, const ResUser& user,
                              std::function<void(std::shared_ptr<T>)> callback) {
    if (loading) loading->LoadAsync<T>(path + GetSuffix(loadType), user, std::move(callback));
  }
  // A file of the built-in resources (the package folder), read and decoded off the main
  // thread; calls back with the object as T, or nullptr. `path` includes the extension.
  template <class T>
  static void LoadAsync_Resources(Loader* loading, const std::string& path, const ResUser& user,
                                  std::function<void(std::shared_ptr<T>)> callback) {
    LoadResourcesCore(loading, path, user, [callback = std::move(callback)](const ResObject& object) {
      if (callback) callback(object.As<T>());
    });
  }

private:
  static void LoadPicture(engine::Image* image, const std::string& fullPath, Loader* loading);
  static void LoadClip(engine::AudioSource* source, const std::string& fullPath, const ResUser& user,
                       ClipCallback onComplete);
  static void LoadResourcesCore(Loader* loading, const std::string& path, const ResUser& user,
                                std::function<void(const ResObject&)> deliver);
};
