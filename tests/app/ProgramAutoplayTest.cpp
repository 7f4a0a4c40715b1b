// The bot of the `lumora` program: levels played through the normal flow, headless, from a
// fresh data folder and on from an existing save, and a good exit.

#include <nlohmann/json.hpp>

#include "fixtures/ChildProcess.h"

namespace programtest {
namespace {

class ProgramAutoplayTest : public ProgramTest {
protected:
  Outcome Play(std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
  static std::string Tail(const std::string& text) { return text.substr(text.size() > 3000 ? text.size() - 3000 : 0); }
  // The progress document of the save file (stored as a JSON string inside it).
  nlohmann::json Progress() {
    const nlohmann::json model = nlohmann::json::parse(ReadAll(dir / "data" / "prefsData.txt"));
    for (const auto& item : model.at("StringData"))
      if (item.at("Key") == "user_GamePrefs") return nlohmann::json::parse(item.at("Value").get<std::string>());
    ADD_FAILURE() << model.dump(2);
    return nlohmann::json::object();
  }
  // How many levels of the first world are completed, from its first level on.
  int CompletedInFirstWorld() {
    const nlohmann::json progress = Progress();
    int n = 0;
    if (progress["games"].empty()) return 0;
    for (const auto& level : progress["games"][0]["worlds"][0]["levels"]) {
      if (!level["IsCompleted"].get<bool>()) break;
      ++n;
    }
    return n;
  }
};

TEST_F(ProgramAutoplayTest, TheBotPlaysTwoLevelsAndExitsWell) {
  const Outcome o = Play({"--autoplay", "2"});
  ASSERT_EQ(o.status, 0) << Tail(o.err);

  // What the save file says afterwards: the first two levels of the first world won.
  const nlohmann::json progress = Progress();
  ASSERT_FALSE(progress["games"].empty());
  const auto& levels = progress["games"][0]["worlds"][0]["levels"];
  ASSERT_GE(levels.size(), 3u);
  EXPECT_TRUE(levels[0]["IsCompleted"].get<bool>());
  EXPECT_TRUE(levels[1]["IsCompleted"].get<bool>());
  EXPECT_FALSE(levels[2]["IsCompleted"].get<bool>());
  EXPECT_TRUE(progress["games"][0]["IsGuide"].get<bool>());
}

TEST_F(ProgramAutoplayTest, TheBotPlaysOnFromAnExistingSave) {
  ASSERT_EQ(Play({"--autoplay", "1"}).status, 0);
  ASSERT_EQ(CompletedInFirstWorld(), 1);
  // Past the tutorial the launch ends on the home screen; the bot starts from there.
  const Outcome resumed = Play({"--autoplay", "2"});
  ASSERT_EQ(resumed.status, 0) << Tail(resumed.err);
  EXPECT_EQ(CompletedInFirstWorld(), 3);
  // With a level given, the bot plays that one and goes on with "next".
  const Outcome chosen = Play({"--level", "1:3", "--autoplay", "2"});
  ASSERT_EQ(chosen.status, 0) << Tail(chosen.err);
  EXPECT_EQ(CompletedInFirstWorld(), 5);
}

}  // namespace
}  // namespace programtest
