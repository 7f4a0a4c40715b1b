/*
 * Checks that the widget looks a sprite up by name in its own list and shows it on the Image of
 * the same node, which it finds by itself, and that an unknown name clears the picture.
 */
#include "ui/StatuImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestHost.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace {

class StatuImageTest : public testsupport::HostTest {};

// Each call makes a separate sprite, so the comparisons tell the very object in the list from
// another with the same name.
std::shared_ptr<engine::Sprite> Named(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

TEST_F(StatuImageTest, ShowsTheNamedSpriteOfItsList) {
  engine::Node* node = engine::Node::Create("State");
  auto* image = node->AddComponent<engine::Image>();
  auto* widget = node->AddComponent<StatuImage>();
  auto locked = Named("locked");
  auto open = Named("open");
  widget->Sprites = {locked, open};

  widget->SetSprite("open");
  EXPECT_EQ(widget->img.get(), image);
  EXPECT_EQ(image->sprite(), open);
  widget->SetSprite("locked");
  EXPECT_EQ(image->sprite(), locked);
  widget->SetSprite("missing");
  EXPECT_EQ(image->sprite(), nullptr);

  // What counts is the sprite the image shows now, not the last name asked for.
  widget->SetSprite("open");
  image->SetSprite(nullptr);
  widget->SetSprite("open");
  EXPECT_EQ(image->sprite(), open);
}

TEST_F(StatuImageTest, RegisteredByNameForTemplates) {
  RegisterStatuImage();
  // Templates refer to components by name, so the lookup has to succeed once registration has run.
  const engine::ComponentType* type = engine::ComponentRegistry::Find("StatuImage");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->create()->TypeName(), "StatuImage");
}

}  // namespace
