#pragma once
// A package bundle set written for one test and the resource manager started on it: assets
// are added by full path to named bundles, then Start writes the set into the package
// folder and steps frames until the manager is ready.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TestHost.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/WorkerPool.h"
#include "platform/device/Device.h"
#include "platform/io/Paths.h"
#include "resources/BundleWriter.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"

namespace testsupport {

class ContentTest : public HostTest {
protected:
  void Add(const std::string& bundle, const std::string& assetPath, std::string bytes) {
    writer_.AddAsset(bundle, assetPath, std::move(bytes));
  }

  // Writes the set and starts the resource manager; fails the test when it does not start.
  void Start() {
    std::filesystem::path folder = package_.path() / "AssetBundles" / engine::Device::PlatformName();
    engine::IoResult written = writer_.Write(folder);
    ASSERT_TRUE(written.ok) << written.error;
    engine::Paths::SetPackagePath(package_.path());
    bool done = false;
    std::string error;
    Res::Mgr().Init([&] { done = true; }, [&](const std::string& e) {
      done = true;
      error = e.empty() ? "failed" : e;
    });
    RunUntil([&] { return done; });
    ASSERT_TRUE(done && error.empty()) << "the resource manager did not start: " << error;
  }

  // Removes the written bundles, so that nothing more can be read from them.
  void RemoveBundles() { std::filesystem::remove_all(package_.path() / "AssetBundles"); }

  // Steps frames until `ready` holds, at most `maxFrames`. Each frame first lets the worker
  // threads finish what they were given, so a loaded machine cannot run out of frames first.
  bool RunUntil(const std::function<bool()>& ready, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !ready(); ++i) {
      engine::WorkerPool::WaitIdle();
      Frames(1);
    }
    return ready();
  }

private:
  TempDir package_;
  BundleWriter writer_;
};

}  // namespace testsupport
