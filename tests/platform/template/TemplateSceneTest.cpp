// Scene templates loaded through SceneManager, and where template text comes from: the
// package folder by default, the source hook otherwise, read once and cached by path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateTestSupport.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"

namespace templatetest {
namespace {

using engine::Node;
using engine::Scene;
using engine::SceneManager;
using engine::Templates;

class TemplateSceneTest : public TemplateTest {};

// Keeps the scene's own root order, so a comparison with the result checks the order of the roots
// as well as their names.
std::vector<std::string> RootNames(const Scene& scene) {
  std::vector<std::string> names;
  for (Node* root : scene.GetRootGameObjects()) names.push_back(root->name());
  return names;
}

TEST_F(TemplateSceneTest, ASceneTemplateLoadsItsRootsThroughTheSceneManager) {
  UseFixtures();
  Templates::RegisterSceneTemplate("Home", "scene.json");
  ASSERT_TRUE(SceneManager::HasScene("Home"));
  // A copy of the calls taken at the moment the scene is announced. It is compared with the final
  // list at the end, where equality means no Awake or OnEnable came after the announcement.
  std::vector<std::string> awakeAtLoaded;
  // The listener holds references to a local of this test and to the fixture, so the scene has to
  // load before the test body returns.
  SceneManager::sceneLoaded().Add([&](Scene&, engine::LoadSceneMode) { awakeAtLoaded = events.calls; });
  SceneManager::LoadScene("Home");
  Frames(1);

  Scene& scene = SceneManager::GetActiveScene();
  EXPECT_EQ(scene.name(), "Home");
  EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"CanvasRoot", "Camera", "Off"}));
  Node* canvas = scene.FindRoot("CanvasRoot");
  Node* camera = scene.FindRoot("Camera");
  Node* off = scene.FindRoot("Off");
  EXPECT_EQ(canvas->layer(), 5);
  EXPECT_EQ(camera->tag(), "uiCamera");
  EXPECT_FALSE(off->activeSelf());

  // In a scene template a path starts with the name of a root.
  auto* view = canvas->GetComponent<TestView>();
  // The view sits in the first root and its title is the Camera root, which wakes last. A true
  // flag therefore shows that references between roots are bound before the first Awake, not as
  // each root wakes.
  EXPECT_TRUE(view->boundAtAwake);
  EXPECT_EQ(view->title.get(), camera);
  EXPECT_EQ(view->play.get(), canvas->Find("Play")->GetComponent<TestButton>());
  EXPECT_EQ(canvas->Find("Play")->GetComponent<TestButton>()->target.get(),
            canvas->Find("Play")->GetComponent<TestImage>());
  // A template nested in a scene binds from its own root.
  EXPECT_EQ(canvas->Find("Row")->GetComponent<TestButton>()->target.get(),
            canvas->Find("Row/Icon")->GetComponent<TestImage>());

  // Everything woke in tree order, root after root, before the scene was announced.
  std::vector<std::string> awakes;
  // OnEnable entries are left out because this check is about the Awake order alone. The expected
  // list has nothing from Off, the root that is inactive.
  for (const std::string& call : events.calls)
    if (call.starts_with("Awake ")) awakes.push_back(call);
  EXPECT_EQ(awakes, (std::vector<std::string>{"Awake CanvasRoot TestView", "Awake CanvasRoot/Play TestImage",
                                              "Awake CanvasRoot/Play TestButton", "Awake CanvasRoot/Row TestButton",
                                              "Awake CanvasRoot/Row/Icon TestImage", "Awake Camera TestProbe"}));
  EXPECT_EQ(awakeAtLoaded, events.calls);
}

TEST_F(TemplateSceneTest, ABadSceneTemplateLeavesTheSceneEmpty) {
  // The valid root comes first on purpose: the failure in the second has to discard it too, so the
  // scene has no roots and the TestProbe of Fine records no call.
  Serve({{"broken.json", R"({"roots": [{"name": "Fine", "components": [{"type": "TestProbe"}]},
                                       {"name": "Bad", "components": [{"type": "Nope"}]}]})"}});
  Templates::RegisterSceneTemplate("Broken", "broken.json");
  engine::LogCapture log;
  SceneManager::LoadScene("Broken");
  Frames(1);
  // The scene still becomes the active one under its name; the bad template costs it its content,
  // not the load itself.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Broken");
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
  EXPECT_EQ(log.Count("Template \"broken.json\" at \"Bad\": unknown component type \"Nope\""), 1u);
  EXPECT_TRUE(events.calls.empty());
}

// InstantiateScene also takes a template with a single "root" instead of a "roots" list and
// returns a list of one parentless node. For a path the source does not know, the result tests
// false.
TEST_F(TemplateSceneTest, ASingleRootTemplateServesAsAScene) {
  Serve({{"one.json", R"({"root": {"name": "Only"}})"}});
  auto roots = Templates::InstantiateScene("one.json");
  ASSERT_TRUE(roots);
  ASSERT_EQ(roots->size(), 1u);
  EXPECT_EQ((*roots)[0]->name(), "Only");
  EXPECT_EQ((*roots)[0]->parent(), nullptr);
  EXPECT_FALSE(Templates::InstantiateScene("missing.json"));
}

TEST_F(TemplateSceneTest, TemplatesAreReadOnceUntilTheCacheIsCleared) {
  // The outer template uses the inner one twice, so even a single Instantiate would read
  // inner.json twice without the cache.
  Serve({{"outer.json", R"({"root": {"children": [{"template": "inner.json"}, {"template": "inner.json"}]}})"},
         {"inner.json", R"({"root": {"name": "Inner"}})"}});
  ASSERT_NE(Templates::Instantiate("outer.json"), nullptr);
  // The "./" form has to reach the same cache entry: the reads below hold no separate key for it,
  // and outer.json stays at 1.
  ASSERT_NE(Templates::Instantiate("./outer.json"), nullptr);
  EXPECT_EQ(reads, (std::map<std::string, int>{{"outer.json", 1}, {"inner.json", 1}}));
  Templates::ClearCache();
  ASSERT_NE(Templates::Instantiate("outer.json"), nullptr);
  // Clearing drops nested templates as well, so both counts go from 1 to 2.
  EXPECT_EQ(reads, (std::map<std::string, int>{{"outer.json", 2}, {"inner.json", 2}}));
}

TEST_F(TemplateSceneTest, AHostResetBringsBackThePackageFolderAsTheSource) {
  UseFixtures();
  // The hook replaces the folder and does not fall back to it, which is why row.json is not found
  // below although the fixtures folder is set.
  Serve({{"memory.json", R"({"root": {"name": "FromMemory"}})"}});
  ASSERT_NE(Templates::Instantiate("memory.json"), nullptr);
  EXPECT_EQ(Templates::Instantiate("row.json"), nullptr);  // not in memory
  engine::ResetHost();
  UseFixtures();
  engine::LogCapture log;
  // This template was loaded before the reset, so a null here shows that its cached text went away
  // together with the hook.
  EXPECT_EQ(Templates::Instantiate("memory.json"), nullptr);
  EXPECT_TRUE(log.Contains("Template \"memory.json\": cannot read the file"));
  Node* row = Templates::Instantiate("row.json");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->name(), "Row");
}

}  // namespace
}  // namespace templatetest
