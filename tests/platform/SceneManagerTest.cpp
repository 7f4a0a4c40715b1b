/*
 * Registers two small scenes and checks the order in which loading, activating and unloading them
 * reach the outside. The scene builders, the three scene events and a tracing component all append
 * to one log, so a single comparison fixes their order relative to each other. Loads take effect
 * when a frame runs, while changing the active scene and unloading act within the call.
 */
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using engine::Node;
using engine::Scene;
using engine::SceneManager;

namespace {

std::vector<std::string>* gLog = nullptr;

// Shows when a scene's nodes come to life and go, in the same log as the scene events.
class Tracer : public engine::Component {
protected:
  void Awake() override { gLog->push_back("awake " + name()); }
  void OnDestroy() override { gLog->push_back("destroy " + name()); }
};

class SceneManagerTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    gLog = &log;
    for (const char* name : {"Loading", "Home"}) {
      // Keeps the plain pointer in name, which stays valid after the loop because it points to a
      // string literal.
      SceneManager::RegisterScene(name, [this, name](Scene& scene) {
        log.push_back(std::string("build ") + name);
        Node::Create(std::string(name) + "Root")->AddComponent<Tracer>();
        // The scene being built is already the active one, in an additive load too. That is why
        // the root above needs no scene argument.
        EXPECT_EQ(&SceneManager::GetActiveScene(), &scene);
      });
    }
    SceneManager::sceneLoaded().Add([this](Scene& s, engine::LoadSceneMode) { log.push_back("loaded " + s.name()); });
    SceneManager::sceneUnloaded().Add([this](Scene& s) { log.push_back("unloaded " + s.name()); });
    SceneManager::activeSceneChanged().Add(
        [this](Scene& from, Scene& to) { log.push_back("active " + from.name() + "->" + to.name()); });
  }
  void TearDown() override {
    // The log pointer outlives the base teardown, so a tracer destroyed there can still write.
    HostTest::TearDown();
    gLog = nullptr;
  }
  std::vector<std::string> log;
};

TEST_F(SceneManagerTest, AnAsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::LoadScene("Loading");
  Frames(1);
  ASSERT_NE(SceneManager::GetActiveScene().FindRoot("LoadingRoot"), nullptr);
  Node* kept = Node::Create("Keeper");
  Node::DontDestroyOnLoad(kept);
  log.clear();

  auto op = SceneManager::LoadSceneAsync("Home");
  ASSERT_TRUE(op);
  // Must come before the next frame, or the load could go through to activation.
  op->SetAllowSceneActivation(false);
  bool completed = false;
  op->completed.Add([&](engine::AsyncOperation& o) {
    completed = true;
    EXPECT_TRUE(o.isDone());
  });
  Frames(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  // Neither the unload of the old scene nor the build of the new one has begun, so holding the
  // load leaves the current scene whole.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");

  op->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The old scene is gone before the new one is built, and "loaded" comes last, when the new scene
  // is already active.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy LoadingRoot", "unloaded Loading", "build Home", "awake HomeRoot",
                                           "active Loading->Home", "loaded Home"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
  EXPECT_EQ(SceneManager::sceneCount(), 1u);
  EXPECT_FALSE(kept->IsDestroyed());
  // The kept node has moved to a separate scene, which sceneCount leaves out.
  EXPECT_EQ(kept->scene(), &SceneManager::DontDestroyOnLoadScene());
  EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 0.0, 1e-9);
}

TEST_F(SceneManagerTest, AdditiveLoadsKeepTheActiveSceneAndUnknownScenesAreRefused) {
  SceneManager::LoadScene("Loading");
  Frames(1);
  log.clear();
  SceneManager::LoadScene("Home", engine::LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(SceneManager::sceneCount(), 2u);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
  Scene* home = SceneManager::GetSceneByName("Home");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(SceneManager::SetActiveScene(*home));
  SceneManager::UnloadScene(*SceneManager::GetSceneByName("Loading"));
  // The first three entries come from the additive load and hold no "active" entry. The switch is
  // logged by SetActiveScene, and the last two by UnloadScene, with no frame run in between.
  EXPECT_EQ(log, (std::vector<std::string>{"build Home", "awake HomeRoot", "loaded Home", "active Loading->Home",
                                           "destroy LoadingRoot", "unloaded Loading"}));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}

}  // namespace
