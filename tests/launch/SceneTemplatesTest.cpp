// The "Loading" and "Home" scene templates and the two loading cover templates of the
// content package.

#include <gtest/gtest.h>

#include <memory>

#include "ContentFixture.h"
#include "launch/scenes/LoadingGameContext.h"
#include "launch/scenes/LoadingGameView.h"
#include "launch/scenes/SceneLoadingContext.h"
#include "launch/scenes/SceneLoadingView.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/input/EventSystem.h"
#include "ui/BackKeyListener.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace launchtest {
namespace {

using SceneTemplatesTest = ContentTest;

TEST_F(SceneTemplatesTest, LoadingAndHomeHoldTheViewStacksCanvasAndCamera) {
  for (const char* scene : {SceneMgr::LOADING_SCENE, SceneMgr::HOME_SCENE}) {
    SCOPED_TRACE(scene);
    // Each scene has to bring a complete set, because the view stack looks up its canvas by root
    // name and its camera by tag.
    Enter(scene);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), scene);
    engine::Node* canvasRoot = Root(UIManager::CANVAS_ROOT);
    ASSERT_NE(canvasRoot, nullptr);
    EXPECT_NE(canvasRoot->GetComponent<engine::Canvas>(), nullptr);
    auto* scaler = canvasRoot->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution().x, 1080);
    EXPECT_EQ(scaler->referenceResolution().y, 1920);
    EXPECT_EQ(canvasRoot->childCount(), 0u);  // the view stack fills it
    engine::Camera* camera = engine::Camera::FindWithTag(UIManager::UI_CAMERA_TAG);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Culls(engine::LayerMask::NameToLayer("OutUI")));
    EXPECT_FALSE(camera->Culls(engine::LayerMask::NameToLayer("UI")));
    EXPECT_FALSE(camera->Culls(engine::LayerMask::NameToLayer("ForwardUI")));
    // In the second round this would count two if Loading's event system had outlived its scene.
    EXPECT_EQ(engine::EventSystem::FindAll().size(), 1u);
  }
}

TEST_F(SceneTemplatesTest, LoadingHoldsTheLauncherOutsideTheStacksCanvasAndTheLaunchObject) {
  Enter(SceneMgr::LOADING_SCENE);
  engine::Node* launch = Root("GameLaunch");
  ASSERT_NE(launch, nullptr);
  EXPECT_NE(launch->GetComponent<BackKeyListener>(), nullptr);
  // The launcher needs a root canvas of its own, since the view stack's canvas has to start
  // without children.
  engine::Node* launcherCanvas = Root("LauncherCanvas");
  ASSERT_NE(launcherCanvas, nullptr);
  EXPECT_NE(launcherCanvas->Find("LauncherView"), nullptr);
}

TEST_F(SceneTemplatesTest, TheCoversAreFullScreenWithTheLoadingArt) {
  Enter(SceneMgr::HOME_SCENE);
  // Both covers are pushed before either is checked, so the loop also proves that the second does
  // not hide the first: each must be active in the hierarchy at the same time.
  ContextManager::Instance().Push(std::make_shared<SceneLoadingContext>());
  LoadingGameContext::PushTip();
  engine::Node* canvasRoot = UIManager::Instance().GetCanvasRoot();
  ASSERT_NE(canvasRoot, nullptr);
  for (const UIType* type : {&UIType::SceneLoadingView, &UIType::LoadingGameView}) {
    SCOPED_TRACE(type->Name);
    engine::Node* view = canvasRoot->Find(type->Name);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->activeInHierarchy());
    // Anchors of 0 and 1 tie the view to its parent's edges, so it fills screens whose shape
    // differs from the 1080 by 1920 reference. One axis is sampled at each end.
    EXPECT_EQ(view->rect().anchorMin().x, 0);
    EXPECT_EQ(view->rect().anchorMax().y, 1);
    engine::Node* background = view->Find("Background");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->GetComponent<engine::Image>(), nullptr);
    EXPECT_NE(background->GetComponent<engine::Image>()->sprite(), nullptr);
  }
  // Find can't give null here, because the loop above has already asserted that this node exists.
  auto* cover = canvasRoot->Find(UIType::LoadingGameView.Name)->GetComponent<LoadingGameView>();
  ASSERT_NE(cover, nullptr);
  // These fields are filled from node paths in the template, so a child renamed there without its
  // path shows up here as an empty reference.
  ASSERT_TRUE(cover->icon);
  ASSERT_TRUE(cover->centerBtn && cover->centerBtn->GetComponent<engine::Button>());
  ASSERT_TRUE(cover->okBtn && cover->okBtn->GetComponent<engine::Button>());
  // Read right after the showing, when the icon stands at the top of its ring. From the centre it
  // goes from (0, 50) to (50, 0) in half a second, a difference of (50, -50). Comparing two
  // positions removes the centre, so this test does not depend on where the template puts it.
  const engine::Vector2 start = cover->icon->rect().localPosition();
  Run(0.5);
  const engine::Vector2 later = cover->icon->rect().localPosition();
  EXPECT_NEAR(later.x - start.x, 50, 1.0);  // a quarter turn: from the top to the right
  EXPECT_NEAR(later.y - start.y, -50, 1.0);
}

}  // namespace
}  // namespace launchtest
