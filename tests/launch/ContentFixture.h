#pragma once
// A host on the generated content package: the real view and scene templates, the UI art
// catalogue and the sounds, with the component types of the UI, the dialogs, the audio, the
// scene module and the home start button registered. The launch module's own types
// ("GameLaunch", "LauncherView") are registered as plain placeholders, so that the "Loading"
// scene can be built here without running the launch.

#include <string>

#include "TestHost.h"
#include "platform/scene/Node.h"

namespace launchtest {

class ContentTest : public testsupport::HostTest {
protected:
  void SetUp() override;
  // Loads the scene at once and steps a frame so that it is the active scene.
  void Enter(const std::string& sceneName);
  // The root of the active scene with that name, or nullptr.
  static engine::Node* Root(const std::string& name);
};

}  // namespace launchtest
