/*
 * Prepares a test host on the content package and gives tests short ways to enter a scene and find
 * its root nodes. SetUp registers the component types before any scene is loaded, since templates
 * name their components by type.
 */
#include "ContentFixture.h"

#include "audio/AudioComponents.h"
#include "launch/scenes/SceneComponents.h"
#include "menus/MenusRegistration.h"
#include "platform/Engine.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "ui/DialogViews.h"
#include "ui/UIComponents.h"

namespace launchtest {
namespace {

// Has no behaviour; it only lets a template that names an unregistered launch type be built.
class Placeholder : public engine::Component {};

}  // namespace

void ContentTest::SetUp() {
  HostTest::SetUp();
  engine::Paths::SetPackagePath(testsupport::ContentPackagePath());
  // Drops a template source that an earlier test may have set.
  engine::Templates::SetSource({});
  engine::RegisterBuiltInComponents();
  RegisterUIComponents();
  RegisterDialogViews();
  RegisterAudioComponents();
  RegisterSceneViews();
  RegisterMenus();
  for (const char* name : {"GameLaunch", "LauncherView"}) engine::ComponentRegistry::Register<Placeholder>(name);
  engine::SpriteCatalogFile::Install("ui");
}

void ContentTest::Enter(const std::string& sceneName) {
  engine::SceneManager::LoadScene(sceneName);
  Frames(1);
}

engine::Node* ContentTest::Root(const std::string& name) {
  for (engine::Node* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name() == name) return root;
  // Only root nodes are compared, so a nested node of that name also ends here.
  return nullptr;
}

}  // namespace launchtest
