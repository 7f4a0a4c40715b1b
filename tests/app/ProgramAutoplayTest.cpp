// The bot of the `lumora` program: two levels played through the normal flow, headless,
// from a fresh data folder, and a good exit.

#include <nlohmann/json.hpp>

#include "fixtures/ChildProcess.h"

namespace programtest {
namespace {

class ProgramAutoplayTest : public ProgramTest {};

TEST_F(ProgramAutoplayTest, TheBotPlaysTwoLevelsAndExitsWell) {
  const Outcome o = Run({"--headless", "--data-dir", (dir / "data").string(), "--autoplay", "2"});
  ASSERT_EQ(o.status, 0) << o.err.substr(o.err.size() > 3000 ? o.err.size() - 3000 : 0);

  // What the save file says afterwards: the first two levels of the first world won.
  const nlohmann::json model = nlohmann::json::parse(ReadAll(dir / "data" / "prefsData.txt"));
  nlohmann::json progress;
  for (const auto& item : model.at("StringData"))
    if (item.at("Key") == "user_GamePrefs") progress = nlohmann::json::parse(item.at("Value").get<std::string>());
  ASSERT_TRUE(progress.is_object()) << model.dump(2);
  ASSERT_FALSE(progress["games"].empty());
  const auto& levels = progress["games"][0]["worlds"][0]["levels"];
  ASSERT_GE(levels.size(), 3u);
  EXPECT_TRUE(levels[0]["IsCompleted"].get<bool>());
  EXPECT_TRUE(levels[1]["IsCompleted"].get<bool>());
  EXPECT_FALSE(levels[2]["IsCompleted"].get<bool>());
  EXPECT_TRUE(progress["games"][0]["IsGuide"].get<bool>());
}

}  // namespace
}  // namespace programtest
