#pragma once
// Shared pieces of the game flow's tests: a small configuration table loaded as the game's
// table, a fresh player, a view stack whose every view is a plain stand-in view (so each
// pushed context stays on the stack and can be inspected), empty "Home" and "GameLUMORA"
// scenes, the tips shown, and the analytics records sent.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "config/GameConfigAll.h"
#include "platform/core/Log.h"
#include "ui/BaseContext.h"
#include "ui/ContextManager.h"

namespace flowtest {

// One world of `levels` levels; uIds run on across worlds from 1, worlds from 1. Levels are
// grouped in picture groups of `groupSize` consecutive uIds ("g1", "g2", ...).
struct WorldPlan {
  std::int32_t levels;
};
peskel::GameConfigAll Table(const std::vector<WorldPlan>& worlds, std::int32_t groupSize);

class FlowTest : public testsupport::HostTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A new run of the app on the same data folder: the host is reset and set up again.
  void Restart();
  // Loads the table as the game's configuration and starts a new player (5 vitality).
  void Start(const peskel::GameConfigAll& table);
  // Gives every level of the LUMORA list that has none a rectangle, as if its rectangle
  // file had been read (generated levels included).
  void GiveRects();
  // Steps frames until the queued start of a level has run (rectangles present).
  void Settle(int frames = 6);

  // The TalkingData records named `event`, oldest first; each has "event" and "params".
  std::vector<nlohmann::json> Events(const std::string& event) const;
  std::vector<std::string> EventNames() const;
  // The tips shown so far (through the tips manager, which logs each one).
  std::vector<std::string> Tips() const;

  // The contexts on the stack, bottom first.
  const std::vector<ContextManager::ContextPtr>& Stack() const { return ContextManager::Instance().Contexts(); }
  template <class T>
  std::shared_ptr<T> Top() const {
    return std::dynamic_pointer_cast<T>(ContextManager::Instance().PeekOrNull());
  }
  template <class T>
  int CountOnStack() const {
    int n = 0;
    for (const auto& c : Stack())
      if (std::dynamic_pointer_cast<T>(c)) ++n;
    return n;
  }

  std::string ActiveScene() const;
  // Every view descriptor is served as a stand-in view (again after the resource facade has
  // installed its own template source).
  void UseStandInViews();

private:
  void Prepare();
  std::unique_ptr<engine::LogCapture> log_;
};

}  // namespace flowtest
