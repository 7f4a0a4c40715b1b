/*
 * Checks that one registration call makes each listed widget component available in the registry
 * under its name.
 */
#include "ui/AdaptWidgetComponents.h"

#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace {

class AdaptWidgetComponentsTest : public testsupport::HostTest {};

TEST_F(AdaptWidgetComponentsTest, EveryComponentIsRegisteredByItsName) {
  RegisterAdaptWidgetComponents();
  for (const char* name : {"CutoutSafeArea", "CutoutTitleAdapter", "ScreenCutoutCamera", "UIAdaptive", "CanvasLayer",
                           "ParticleLayer", "ToggleTextColor", "ButtonSwitchSprite", "StatuImage",
                           "UGUISpriteAnimation"}) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    // Creates an instance, so a name registered with another component's factory is caught as
    // well.
    EXPECT_EQ(type->create()->TypeName(), name);
  }
}

}  // namespace
