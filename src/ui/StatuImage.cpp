/*
 * Finds a sprite by name in the widget's own list and puts it on an Image; registration fills both
 * from template settings.
 */
#include "ui/StatuImage.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/WidgetSettings.h"

void StatuImage::SetSprite(const std::string& name) {
  // Without a bound Image, the one on this node is looked up once and kept.
  if (!img) img = GetComponent<engine::Image>();
  engine::Image* image = img.get();
  if (!image) return;
  // Stays null when nothing matches. Null entries are skipped, and of two sprites with the same
  // name the first wins.
  std::shared_ptr<engine::Sprite> found;
  for (const auto& sprite : Sprites) {
    if (sprite && sprite->name == name) {
      found = sprite;
      break;
    }
  }
  if (image->sprite() != found) image->SetSprite(found);
}

void RegisterStatuImage() {
  engine::ComponentRegistry::Register<StatuImage>(
      "StatuImage", [](StatuImage& widget, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("StatuImage", settings, reader);
        read.BindComponent<engine::Image>("img", "Image", [&widget](engine::Image* image) { widget.img = image; });
        if (read.Has("Sprites")) {
          const nlohmann::json& list = read.Raw("Sprites");
          if (!list.is_array()) read.Fail("Sprites", "expected a list of sprites");
          // The template's list replaces the old entries instead of adding to them.
          widget.Sprites.clear();
          for (const auto& entry : list) widget.Sprites.push_back(reader.ReadSprite(entry));
        }
        read.Finish();
      });
}
