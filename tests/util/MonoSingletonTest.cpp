/*
 * Checks the lifetimes of the component singleton bases, one small class per base. Two create
 * their component on first access and keep it across scene loads, one adopts a placed component
 * before making its own, and one never creates and lives only as long as its scene. The fixture
 * supplies two empty scenes to move between.
 */
#include "util/MonoSingleton.h"

#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/scene/SceneManager.h"

using engine::Node;
using engine::SceneManager;

namespace {

class ConfigLoader : public MonoSingleton<ConfigLoader> {
public:
  // Counts runs of the creation hook, so a test can tell a second creation from a returned
  // instance.
  int created = 0;

protected:
  void OnSingletonCreated() override { ++created; }
};

class AudioManager : public MonoSingletionBase<AudioManager> {};
class RedPacket : public SceneObjectSingleton<RedPacket> {};
class PlayController : public SingleSceneMonoSingleton<PlayController> {};

class MonoSingletonTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const char* name : {"Home", "Game"}) SceneManager::RegisterScene(name, [](engine::Scene&) {});
  }
  // Runs one frame after the request, so that work the load leaves for the next frame is done
  // before the caller checks anything.
  void LoadScene(const char* name) {
    SceneManager::LoadScene(name);
    Frames(1);
  }
};

TEST_F(MonoSingletonTest, ComponentSingletonsAreNamedAfterTheirTypeAndSurviveSceneLoads) {
  LoadScene("Home");
  ConfigLoader& loader = ConfigLoader::GetSingleton();
  EXPECT_EQ(&ConfigLoader::GetInstance(), &loader);
  EXPECT_EQ(loader.created, 1);
  EXPECT_EQ(loader.node()->name(), "ConfigLoader");
  RedPacket& packet = RedPacket::GetSingleton();
  EXPECT_EQ(packet.node()->name(), "RedPacket");
  LoadScene("Game");
  EXPECT_EQ(&ConfigLoader::GetSingleton(), &loader);
  EXPECT_EQ(&RedPacket::GetSingleton(), &packet);
  EXPECT_EQ(loader.created, 1);
}

TEST_F(MonoSingletonTest, BaseTakesAnExistingInstanceAndStopsMakingThemWhenQuitting) {
  LoadScene("Home");
  Node* placed = Node::Create("Placed");
  auto* existing = placed->AddComponent<AudioManager>();
  // The component was added by hand, so Instance() has to find it instead of making a second one.
  EXPECT_EQ(AudioManager::Instance(), existing);
  engine::ResetHost();  // everything goes; nothing is placed now
  AudioManager* made = AudioManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->node()->name(), "AudioManager");
  // Clears the instance made above; otherwise the null below could not show that creation is
  // refused once the quit handlers have run.
  engine::ResetHost();
  engine::FrameLoop::RunQuitHandlers();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(MonoSingletonTest, SingleSceneInstanceLivesWithItsScene) {
  EXPECT_THROW(PlayController::Instance(), std::logic_error);
  // EXPECT_THROW does not hand over the exception, so a second call catches it to check that the
  // message names the type.
  try {
    PlayController::Instance();
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("PlayController"), std::string::npos);
  }
  LoadScene("Game");
  Node* first = Node::Create("Controller");
  auto* controller = first->AddComponent<PlayController>();
  EXPECT_EQ(&PlayController::Instance(), controller);
  Node* second = Node::Create("Duplicate");
  second->AddComponent<PlayController>();
  // The whole node of the duplicate is destroyed, not just its component, and the first controller
  // stays the instance.
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(&PlayController::Instance(), controller);
  LoadScene("Home");  // the scene unloads with its controller
  EXPECT_FALSE(PlayController::HasInstance());
  EXPECT_THROW(PlayController::Instance(), std::logic_error);
}

}  // namespace
