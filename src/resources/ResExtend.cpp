#include "resources/ResExtend.h"

#include <algorithm>
#include <vector>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"
#include "platform/widgets/Image.h"
#include "resources/Asset.h"
#include "resources/AssetDecode.h"
#include "resources/AssetListening.h"
#include "resources/Assets.h"
#include "resources/ResMgr.h"
#include "util/GameUtil.h"

namespace {

// A sprite over the whole texture, pivot at its lower-left corner.
std::shared_ptr<engine::Sprite> wholeSprite(const std::shared_ptr<engine::Texture>& texture, const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  sprite->texture = texture;
  sprite->rect = engine::Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
  sprite->pivot = engine::Vector2{0, 0};
  return sprite;
}

// The picture each widget shows through the facade, and how the widget holds it: a widget
// that shows another picture (the play screen's two pictures, reused from level to level)
// gives the previous one back, so it is released once idle.
struct ShownPicture {
  ResUser widget;
  std::weak_ptr<Asset> asset;
  std::weak_ptr<Loader> ownLoader;  // set when the widget holds it as its own loader's owner
};

std::vector<ShownPicture>& shownPictures() {
  static std::vector<ShownPicture> shown;
  return shown;
}

// Records that `widget` shows `asset` (just required for it through `loading`) and gives
// back what it held for the picture it showed before.
void showPicture(const ResUser& widget, const std::shared_ptr<Asset>& asset, Loader& loading, bool ownLoader) {
  auto& shown = shownPictures();
  std::erase_if(shown, [](const ShownPicture& p) { return !p.widget.IsAlive(); });
  auto it = std::find_if(shown.begin(), shown.end(), [&](const ShownPicture& p) { return p.widget == widget; });
  if (it == shown.end()) {
    shown.push_back(ShownPicture{widget, asset, ownLoader ? loading.weak_from_this() : std::weak_ptr<Loader>()});
    return;
  }
  auto previous = it->asset.lock();
  auto previousLoader = it->ownLoader.lock();
  it->asset = asset;
  it->ownLoader = ownLoader ? loading.weak_from_this() : std::weak_ptr<Loader>();
  if (!previous) return;
  if (previousLoader) {
    // Held as the owner of its own loader: one reference a path, so the same picture
    // again holds nothing more.
    if (previous != asset || previousLoader.get() != &loading) previousLoader->Forget(previous);
  } else {
    // Held as the user of a load: every load required it once more.
    previous->DequireObj(widget);
  }
}

}  // namespace

void ResExtend::LoadPicture(engine::Image* image, const std::string& fullPath, Loader* loading) {
  if (!image || !loading) return;
  engine::Ref<engine::Image> target(image);
  std::string name = AssetNameOf(fullPath);
  // With the widget's own loader the widget is already the owner; naming it again as the
  // user would count it twice.
  const bool ownLoader = loading->target() == ResUser(image);
  ResUser user = ownLoader ? ResUser() : ResUser(image);
  std::weak_ptr<Loader> via = loading->weak_from_this();
  loading->LoadAsync<engine::Texture>(
      fullPath, user, [target, name, fullPath, via, ownLoader](std::shared_ptr<engine::Texture> texture) {
        engine::Image* widget = target.get();
        if (!widget || !texture) return;
        widget->SetSprite(wholeSprite(texture, name));
        auto loader = via.lock();
        auto asset = loader ? loader->TryGet(fullPath) : nullptr;
        if (asset) showPicture(ResUser(widget), asset, *loader, ownLoader);
      });
}

void ResExtend::LoadPNGCustom(engine::Image* image, const std::string& path, const std::string& group) {
  LoadPicture(image, path + GetSuffix(LoadType::PNG), Res::GetLoading(group));
}

void ResExtend::LoadPNG(engine::Image* image, const std::string& path) {
  if (image) LoadPicture(image, Res::ROOT + path + GetSuffix(LoadType::PNG), Res::Mgr().GetResLoading(image));
}

void ResExtend::LoadJPG(engine::Image* image, const std::string& path) {
  if (image) LoadPicture(image, Res::ROOT + path + GetSuffix(LoadType::JPG), Res::Mgr().GetResLoading(image));
}

void ResExtend::LoadJPEG(engine::Image* image, const std::string& path) {
  if (image) LoadPicture(image, Res::ROOT + path + GetSuffix(LoadType::JPEG), Res::Mgr().GetResLoading(image));
}

void ResExtend::Load(engine::Image* image, const std::string& path) {
  if (!image) return;
  auto asset = Assets::LoadAsync(path, AssetType::Texture);
  if (!asset) return;
  engine::Ref<engine::Image> target(image);
  asset->WhenCompleted([target, path](Asset& done) {
    auto unit = std::static_pointer_cast<Asset>(done.shared_from_this());
    engine::Image* widget = target.get();
    auto texture = done.Obj().As<engine::Texture>();
    if (!widget || !texture) {
      if (!texture) engine::Log::Error(GameUtil::Format("res error ResExtend.Load, path: {0} .", path));
      Assets::Unload(unit);
      return;
    }
    widget->SetSprite(wholeSprite(texture, AssetNameOf(path)));
    // The widget's object holds the asset from now on; the load's own reference goes back.
    AssetListening::Add(widget->node(), unit);
    Assets::Unload(unit);
  });
}

void ResExtend::LoadClip(engine::AudioSource* source, const std::string& fullPath, const ResUser& user,
                         ClipCallback onComplete) {
  if (!source) return;
  Loader* loading = Res::Mgr().GetResLoading(source);
  if (!loading) return;
  loading->LoadAsync<engine::AudioClip>(fullPath, user, [onComplete](std::shared_ptr<engine::AudioClip> clip) {
    if (clip && onComplete) onComplete(std::move(clip));
  });
}

void ResExtend::LoadClipOGG(engine::AudioSource* source, const std::string& path, const ResUser& user,
                            ClipCallback onComplete) {
  LoadClip(source, Res::ROOT + path + GetSuffix(LoadType::AUDIO_CLIP_OGG), user, std::move(onComplete));
}

void ResExtend::LoadClipWAV(engine::AudioSource* source, const std::string& path, const ResUser& user,
                            ClipCallback onComplete) {
  LoadClip(source, Res::ROOT + path + GetSuffix(LoadType::AUDIO_CLIP_WAV), user, std::move(onComplete));
}

void ResExtend::LoadClipMP3(engine::AudioSource* source, const std::string& path, const ResUser& user,
                            ClipCallback onComplete) {
  LoadClip(source, Res::ROOT + path + GetSuffix(LoadType::AUDIO_CLIP_MP3), user, std::move(onComplete));
}

void ResExtend::LoadResourcesCore(Loader* loading, const std::string& path, const ResUser& user,
                                  std::function<void(const ResObject&)> deliver) {
  engine::OwnerHandle owner = user.IsSet() ? user.handle() : (loading ? loading->target().handle() : engine::AppOwner());
  std::filesystem::path file = engine::Paths::PackagePath() / path;
  engine::WorkerPool::Run(
      [file, path]() -> DecodedAsset {
        std::string error;
        auto bytes = engine::ReadFile(file, &error);
        if (!bytes) return DecodedAsset{ResObject(), error.empty() ? "cannot read " + file.string() : error};
        return DecodeAsset(path, AssetType::Object, std::move(*bytes));
      },
      owner,
      [path, deliver = std::move(deliver)](DecodedAsset result) {
        if (!result.error.empty()) engine::Log::Error("built-in resource " + path + ": " + result.error);
        if (deliver) deliver(result.object);
      });
}
