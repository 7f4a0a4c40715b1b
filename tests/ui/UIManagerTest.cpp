/*
 * Tests the manager that turns view templates into live nodes under the canvas root, keeps one per
 * descriptor and gives each its camera, sorting order and layer. Most tests register a template
 * with AddView, fetch the view with GetSingleUI and look at the node that comes back. Two of them
 * replace the scene underneath the manager, to show that it drops what died with the old scene and
 * keeps what survived. The button and layer hooks are static, so the fixture clears them after
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewStackFixture.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"

namespace viewstack_test {
namespace {

class UIManagerTest : public ViewStackTest {
protected:
  void TearDown() override {
    // The hooks installed below capture local variables by reference; left in place, a later fetch
    // would call into a test that has ended.
    UIManager::SetButtonAudioInit({});
    UIManager::SetLayerRefresh({});
    ViewStackTest::TearDown();
  }
};

TEST_F(UIManagerTest, StartsFromAnEmptyCanvasRootAndFindsTheUICamera) {
  engine::Node::Create("Leftover", canvasRoot);
  ASSERT_EQ(canvasRoot->childCount(), 1u);
  // The first use of the manager clears the root, so the leftover must be there before this call;
  // it has to be gone without a frame being run.
  EXPECT_EQ(UI().GetCanvasRoot(), canvasRoot);
  EXPECT_EQ(canvasRoot->Find("Leftover"), nullptr);
  ASSERT_NE(UI().GetUICamera(), nullptr);
  EXPECT_TRUE(UI().GetUICamera()->node()->CompareTag("uiCamera"));
  UI().SetUICameraClearFlags(engine::CameraClearFlags::Depth);
  EXPECT_EQ(UI().GetUICamera()->clearFlags(), engine::CameraClearFlags::Depth);
}

TEST_F(UIManagerTest, AfterASceneChangeViewsGoUnderTheNewSceneCanvasRootAndCamera) {
  AddView(UIType::HomeView);
  ASSERT_NE(UI().GetSingleUI(UIType::HomeView, true), nullptr);
  // The scene goes, with its canvas root, camera and views; the next one brings its own.
  engine::Node::Destroy(canvasRoot->parent());
  // Gives the destruction a frame to go through before the next scene is built.
  Frames(1);
  engine::Node* scene = engine::Node::Create("NextScene");
  engine::Node* root = engine::Node::Create("CanvasRoot", scene);
  engine::Node* cameraNode = engine::Node::Create("UICamera", scene);
  cameraNode->SetTag("uiCamera");
  auto* camera = cameraNode->AddComponent<engine::Camera>();
  // The manager is not told of the change: it has to find out by itself that its view, root and
  // camera are gone, and build the view again from the template it was given before.
  engine::Node* view = UI().GetSingleUI(UIType::HomeView, true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parent(), root);
  EXPECT_EQ(UI().GetCanvasRoot(), root);
  EXPECT_EQ(UI().GetUICamera(), camera);
  EXPECT_EQ(view->GetComponent<engine::Canvas>()->worldCamera(), camera);
}

TEST_F(UIManagerTest, ACanvasRootAtTheTopOfItsSceneKeepsItsViewsAcrossSceneLoads) {
  AddView(UIType::GameView);
  auto cameraScene = [](engine::Scene&) {
    engine::Node* camera = engine::Node::Create("UICamera");
    camera->SetTag("uiCamera");
    camera->AddComponent<engine::Camera>();
  };
  engine::SceneManager::RegisterScene("First", [&](engine::Scene& scene) {
    cameraScene(scene);
    engine::Node::Create("CanvasRoot");
  });
  engine::SceneManager::RegisterScene("Second", cameraScene);
  // Must go first, or the manager could find this canvas root in place of the one "First" makes.
  engine::Node::DestroyImmediate(canvasRoot->parent());  // the fixture's own UI
  engine::SceneManager::LoadScene("First");
  Frames(1);
  engine::Node* root = UI().GetCanvasRoot();
  ASSERT_NE(root, nullptr);
  // Held as a Ref so that the check after the second load can tell whether the node is still
  // alive.
  engine::Ref<engine::Node> view = UI().GetSingleUI(UIType::GameView, true);
  ASSERT_TRUE(view);
  engine::SceneManager::LoadScene("Second");
  Frames(2);
  ASSERT_TRUE(view);
  EXPECT_EQ(UI().GetCanvasRoot(), root);
  EXPECT_EQ(UI().GetSingleUI(UIType::GameView, false), view.get());
  EXPECT_TRUE(view->activeInHierarchy());
  ASSERT_NE(UI().GetUICamera(), nullptr);
  // "First" had a camera of its own, so this shows that the manager took the new scene's camera
  // while keeping the old root.
  EXPECT_EQ(UI().GetUICamera()->node()->scene(), &engine::SceneManager::GetActiveScene());
}

TEST_F(UIManagerTest, OneLiveObjectPerDescriptorUntilItIsDestroyed) {
  AddView(UIType::HomeView);
  engine::Node* first = UI().GetSingleUI(UIType::HomeView, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "HomeView");
  EXPECT_EQ(first->parent(), canvasRoot);
  EXPECT_EQ(UI().GetSingleUI(UIType::HomeView, true), first);
  UI().DestroySingleUI(UIType::HomeView);
  // The descriptor's entry was removed with its node, so this fetch builds a new one from the same
  // template.
  engine::Node* second = UI().GetSingleUI(UIType::HomeView, false);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  UI().DestroySingleUI(UIType::PauseView);  // no entry: nothing happens
}

TEST_F(UIManagerTest, ButtonsGetTheirSoundFromTheSecondFetchOn) {
  // B is inactive to show that the sound hook reaches hidden buttons as well; the names are
  // expected in child order.
  AddRaw(UIType::HomeView, R"({"root": {"components": [{"type": "JournalView"}], "children": [
      {"name": "A", "components": [{"type": "Button"}]},
      {"name": "B", "active": false, "components": [{"type": "Button"}]}]}})");
  std::vector<std::string> seen;
  UIManager::SetButtonAudioInit([&](engine::Button& b) { seen.push_back(b.node()->name()); });
  UI().GetSingleUI(UIType::HomeView, true);
  EXPECT_TRUE(seen.empty());
  UI().GetSingleUI(UIType::HomeView, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

TEST_F(UIManagerTest, SortingOrdersReachTheLayersBelowEachCanvas) {
  AddView(UIType::HomeView);
  AddView(UIType::PauseView);
  std::vector<int> orders;
  UIManager::SetLayerRefresh([&](engine::Canvas&, int order) { orders.push_back(order); });
  UI().GetSingleUI(UIType::HomeView, true);
  UI().GetSingleUI(UIType::PauseView, true);
  // The first view sorts at 100 and the next at 200. The 100 comes twice, so a refresh hook must
  // bear being called again with an order it has already seen.
  EXPECT_EQ(orders, (std::vector<int>{100, 100, 200}));
}

TEST_F(UIManagerTest, TheLastLayerIndex) {
  EXPECT_EQ(UI().GetLastLayerIndex(), 0);
  AddView(UIType::HomeView);
  engine::Node* home = UI().GetSingleUI(UIType::HomeView, true);
  EXPECT_EQ(UI().GetLastLayerIndex(), 100);
  home->GetComponent<engine::Canvas>()->SetSortingOrder(-5);
  // A canvas lowered to -5 does not pull the index down: it stays at 100, while raising the canvas
  // to 700 lifts it. Only with no view made yet is it 0.
  EXPECT_EQ(UI().GetLastLayerIndex(), 100);
  home->GetComponent<engine::Canvas>()->SetSortingOrder(700);
  EXPECT_EQ(UI().GetLastLayerIndex(), 700);
}

TEST_F(UIManagerTest, PreloadKeepsTheTemplateAndReportsOnlyWhatLoaded) {
  AddView(UIType::HomeView);
  int completes = 0;
  UI().PreloadObject(UIType::HomeView, [&] { ++completes; });
  EXPECT_TRUE(UI().HasTemplate(UIType::HomeView));
  // No frame has run, so the callback is called before PreloadObject returns.
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(canvasRoot->childCount(), 0u);  // loading makes no view object

  engine::LogCapture log;
  // No template was added for this descriptor, so loading fails: the path is logged, the callback
  // is not called, and a later fetch gives null.
  UI().PreloadObject(UIType::TipView, [&] { ++completes; });
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(UI().HasTemplate(UIType::TipView));
  EXPECT_TRUE(log.Contains("Load ui asset object failure:View/Dialogs/TipView"));
  EXPECT_EQ(UI().GetSingleUI(UIType::TipView, true), nullptr);
}

TEST_F(UIManagerTest, InitLayerPutsTheWholeViewOnForwardUI) {
  AddView(UIType::HomeView);
  engine::Node* home = UI().GetSingleUI(UIType::HomeView, false);
  // Moves the whole view to another layer first, so that the checks below can only pass through
  // InitLayer's own work, on the child as well as on the root.
  UIManager::setTransformLayer(home, 3);
  UI().InitLayer(UIType::HomeView, home);
  EXPECT_EQ(home->layer(), UIManager::LAYER_FORWARD_UI_INDEX());
  EXPECT_EQ(home->Find("Panel")->layer(), UIManager::LAYER_FORWARD_UI_INDEX());
  auto* canvas = home->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingLayerName(), "ForwardUI");
  EXPECT_TRUE(canvas->overrideSorting());
}

}  // namespace
}  // namespace viewstack_test
