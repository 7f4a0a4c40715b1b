/*
 * Checks the built-in component types together rather than one by one. Registration fills a global
 * registry by type name, and templates then look up the names in their JSON there, so it has to
 * come before a template is instantiated. The second test takes that whole path, from a file on
 * disk to an animated image colour.
 */
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/anim/Animator.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace {

class EngineTest : public testsupport::HostTest {};

TEST_F(EngineTest, EveryBuiltInTypeIsRegisteredOnce) {
  engine::RegisterBuiltInComponents();
  // The repeated call must do no harm: the lookups below still have to find a usable type for each
  // name.
  engine::RegisterBuiltInComponents();
  for (const char* name : {"Image", "Text", "Button", "Toggle", "ScrollRect", "Canvas", "CanvasScaler", "Camera",
                           "EventSystem", "Animator", "AudioSource", "AudioListener"}) {
    SCOPED_TRACE(name);
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr);
    // The factory is checked before the call, since calling an empty one would end the test
    // without naming the type.
    ASSERT_TRUE(type->create);
    EXPECT_NE(type->create(), nullptr);
  }
}

TEST_F(EngineTest, AViewTemplateUsesWidgetsAndAnAnimatorTogether) {
  engine::RegisterBuiltInComponents();
  testsupport::TempDir dir;
  // The relative path given to Instantiate is resolved against this folder, so it must be set
  // first.
  engine::Paths::SetPackagePath(dir.path());
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "views/fade.json", R"({
    "root": {
      "name": "FadeView",
      "components": [{"type": "Animator",
                      "clips": [{"name": "OnEnter", "length": 1,
                                 "tracks": [{"path": "Panel", "property": "alpha", "keys": [[0, 0], [1, 1]]}]}],
                      "layers": [{"name": "Base Layer", "states": [{"name": "OnEnter"}]}]}],
      "children": [{"name": "Panel", "components": [{"type": "Image", "color": "#FF0000"},
                                                     {"type": "Button", "targetGraphic": "Panel"}]}]
    }
  })"));
  engine::Node* view = engine::Templates::Instantiate("views/fade.json");
  ASSERT_NE(view, nullptr);
  auto* image = view->Find("Panel")->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  auto* animator = view->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // Starting at 0.5 of a clip one second long puts alpha halfway between the keys 0 and 1. The
  // image must show it at once, before a frame has run.
  ASSERT_TRUE(animator->Play("OnEnter", -1, 0.5f));
  EXPECT_NEAR(image->color().a, 0.5f, 1e-4);
  // One more second goes past the clip's end. Alpha must hold the last key: wrapping round would
  // bring it back to about 0.5.
  Run(1.0, 0.1);
  EXPECT_NEAR(image->color().a, 1.0f, 1e-4);
}

}  // namespace
