#pragma once
// An image that switches between named sprites of its own list (a state icon, say).
//
// Template settings: "img" (node path of an Image; default this node's), "Sprites" (list of
// sprites).

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Image.h"

class StatuImage : public engine::Component {
public:
  engine::Ref<engine::Image> img;
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;

  // Shows the sprite of that name from Sprites, or none when the list has no such sprite;
  // leaves the image alone when it already shows that one.
  void SetSprite(const std::string& name);

  std::string TypeName() const override { return "StatuImage"; }
};

void RegisterStatuImage();
