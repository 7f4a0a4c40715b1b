// The hot update end to end, against the dev server serving the generated server content:
// the start-up brings the changed bundles of the groups every player needs, the first level
// of an on-demand world downloads its group behind the download dialog and plays with the
// server's pictures, a cut download resumes from where it stopped, a damaged bundle is
// refused whole, and the dialog's centre button goes home while the download finishes.

#include <fstream>

#include "fixtures/WholeGameUpdate.h"
#include "play/GameMgr.h"

namespace wholegame {
namespace {

using Settings = devserver::MisbehaviourSettings;

class WholeGameUpdateFlowTest : public WholeGameUpdateTest {};

TEST_F(WholeGameUpdateFlowTest, StartUpTakesTheChangedBundlesAndWorldTwoComesBehindTheDialog) {
  ASSERT_TRUE(StepReal(IsPlaying, 90)) << Dump().dump(2);
  // The start-up compares the groups of type 0 only: "data", "manifest", "g1" and the
  // platform's dependency manifest came; no world of type 1 did.
  const auto served = ReadVersions(ServedFolder(content) / "versions.txt");
  const auto local = LocalVersions();
  for (const char* bundle : {"data", "manifest", "g1"}) {
    EXPECT_EQ(local.at(bundle), served.at(bundle)) << bundle;
    EXPECT_TRUE(std::filesystem::is_regular_file(UpdatePath() / bundle)) << bundle;
  }
  EXPECT_TRUE(Logged("4 files has update.")) << "the launch's update";
  EXPECT_FALSE(std::filesystem::exists(UpdatePath() / "g2"));

  ChooseWorldTwo();
  bool dialogSeen = false;
  ASSERT_TRUE(StepReal([&](const nlohmann::json& s) {
    dialogSeen = dialogSeen || HasContext(s, "DownloadContext");
    return PlayingWorld(s, 2);
  })) << Dump().dump(2);
  EXPECT_TRUE(dialogSeen) << "the download ran behind the dialog";
  EXPECT_EQ(LocalVersions().at("g2"), served.at("g2"));
  // The installed bundle is the server's, byte for byte.
  EXPECT_EQ(ReadText(UpdatePath() / "g2"), ReadText(ServedFolder(content) / "g2"));
  EXPECT_FALSE(HasContext(Dump(), "DownloadContext")) << "the dialog closed itself";
}

TEST_F(WholeGameUpdateFlowTest, ACutDownloadGoesHomeAndResumesFromItsPartialCopyWhenChosenAgain) {
  Settings cut;
  cut.cutAfter = 3'000'000;
  cut.only = "/g2";
  server->misbehaviour().Set(cut);
  ConfirmWorldTwo();
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return s["tip"] == "更新失败"; }, 60)) << Dump().dump(2);
  EXPECT_FALSE(IsPlaying(Dump()) && Dump()["play"]["world"] == 2);
  const std::filesystem::path partial = UpdatePath() / "downloading" / "g2";
  ASSERT_TRUE(std::filesystem::is_regular_file(partial));
  const auto offset = std::filesystem::file_size(partial);
  EXPECT_GT(offset, 0u);
  EXPECT_LT(offset, std::filesystem::file_size(ServedFolder(content) / "g2"));
  EXPECT_FALSE(std::filesystem::exists(UpdatePath() / "g2")) << "nothing of the cut file is installed";

  server->misbehaviour().Set(Settings{});
  // Chosen again from home, where the failure leaves the player.
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return s["scene"] == "Home" && OnTop(s, "HomeContext"); }, 30))
      << Dump().dump(2);
  StepFor(0.6);
  ChooseWorldTwo();
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return PlayingWorld(s, 2); })) << Dump().dump(2);
  const std::string resumed = "/g2 206 range bytes=" + std::to_string(offset) + "-";
  EXPECT_FALSE(LogLines(resumed).empty()) << "the server saw no Range request from " << offset;
  EXPECT_EQ(ReadText(UpdatePath() / "g2"), ReadText(ServedFolder(content) / "g2"));
}

TEST_F(WholeGameUpdateFlowTest, TheCentreButtonGoesHomeWithTheFailedTipWhileTheDownloadFinishes) {
  // The body waits long enough for the button to be pressed in the dialog.
  Settings slow;
  slow.delayMs = 1500;
  slow.only = "/g2";
  slow.times = 2;
  server->misbehaviour().Set(slow);
  ConfirmWorldTwo();
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return OnTop(s, "DownloadContext"); }, 30)) << Dump().dump(2);
  StepFor(0.6);  // the entry animation
  ASSERT_TRUE(OnTop(Dump(), "DownloadContext")) << "the download ended before the button: " << Dump().dump(2);
  EXPECT_EQ(RunScript("tapnode BtnCenter\nframes 1\n"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return s["tip"] == "更新失败"; }, 30)) << Dump().dump(2);
  EXPECT_FALSE(HasContext(Dump(), "DownloadContext"));
  EXPECT_FALSE(std::filesystem::exists(UpdatePath() / "g2")) << "pressed before the file came";
  // The download goes on without the dialog and installs the group.
  ASSERT_TRUE(StepRealUntil([&] { return LocalVersions().count("g2") > 0; })) << Dump().dump(2);
  EXPECT_EQ(ReadText(UpdatePath() / "g2"), ReadText(ServedFolder(content) / "g2"));
  EXPECT_FALSE(PlayingWorld(Dump(), 2)) << "the level does not start behind the player's back";
}

// A copy of the server set with one byte of g2 changed (its length unchanged).
class WholeGameUpdateDamagedTest : public WholeGameUpdateTest {
protected:
  std::filesystem::path SetUpContent() override {
    const std::filesystem::path copy = DataDir() / "server";
    std::filesystem::copy(ServerContent(), copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path g2 = ServedFolder(copy) / "g2";
    std::fstream file(g2, std::ios::in | std::ios::out | std::ios::binary);
    const auto middle = static_cast<std::streamoff>(std::filesystem::file_size(g2) / 2);
    file.seekg(middle);
    const char byte = static_cast<char>(file.get());
    file.seekp(middle);
    file.put(static_cast<char>(byte ^ 0x5A));
    return copy;
  }
};

TEST_F(WholeGameUpdateDamagedTest, ADamagedBundleIsRefusedAndNothingOfItIsUsed) {
  ConfirmWorldTwo();
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return s["tip"] == "更新失败"; }, 60)) << Dump().dump(2);
  EXPECT_FALSE(PlayingWorld(Dump(), 2));
  EXPECT_TRUE(Logged("bundle g2 refused (SHA-256")) << "the hash check refused it";
  EXPECT_FALSE(std::filesystem::exists(UpdatePath() / "g2"));
  EXPECT_FALSE(std::filesystem::exists(UpdatePath() / "downloading" / "g2")) << "the damaged copy is deleted";
  EXPECT_EQ(LocalVersions().count("g2"), 0u) << "no version recorded for it";
}

}  // namespace
}  // namespace wholegame
