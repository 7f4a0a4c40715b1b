/*
 * Checks the key-value store in memory and across a simulated restart: set values, save them, drop
 * the memory, open the same file and read again. It also covers the events that save without an
 * explicit call, and store files that cannot be used. A value keeps its type both in memory and in
 * the file, so reading it as another type gives the caller's default.
 */
#include "platform/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public testsupport::HostTest {
protected:
  // Forgets the in-memory store and reads the file again, as a new run of the game would.
  void Reopen() {
    // The path is taken before Reset, so Open gets the same file whatever Reset does to the
    // store's state.
    auto file = PlayerPrefs::File();
    PlayerPrefs::Reset();
    PlayerPrefs::Open(file);
  }
};

TEST_F(PlayerPrefsTest, TypedValuesByKey) {
  PlayerPrefs::SetInt("coins", 50);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("name", "玩家");
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 50);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "玩家");
  // Missing keys and keys of another type give the default.
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins", "d"), "d");
  // Even an int is not converted to a float: the stored 50 is passed over for the default 2.5.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("coins", 2.5f), 2.5f);
  // A key holds one type: setting another replaces it.
  PlayerPrefs::SetString("coins", "many");
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
  PlayerPrefs::DeleteKey("coins");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
  PlayerPrefs::SetInt("level", 12);
  PlayerPrefs::SetFloat("whole", 1.0f);  // stays a float although it has no fraction
  PlayerPrefs::SetString("json", R"({"a":[1,2]})");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("unsaved", 1);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("whole", -1), 1.0f);
  // The default here shows that 1.0 came back from the file as a float and did not turn into an
  // int.
  EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("json"), R"({"a":[1,2]})");
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
  EXPECT_EQ(PlayerPrefs::File(), engine::Paths::PersistentDataPath() / "playerprefs.json");
}

TEST_F(PlayerPrefsTest, QuittingAndGoingToTheBackgroundSave) {
  PlayerPrefs::SetInt("a", 1);
  engine::FrameLoop::SetApplicationPaused(true);
  engine::FrameLoop::SetApplicationPaused(false);
  // Set after the pause, so the save on pausing cannot have covered it. This value depends on the
  // quit handlers.
  PlayerPrefs::SetInt("b", 2);
  engine::FrameLoop::RunQuitHandlers();
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, AStoreThatDoesNotParseIsSetAsideAndTheStoreStartsEmpty) {
  // The second text is valid JSON but an array, so parsing is not enough: the top level must be an
  // object.
  for (const char* bad : {"{not json", "[1,2,3]", ""}) {
    SCOPED_TRACE(bad);
    auto file = PlayerPrefs::File();
    PlayerPrefs::Reset();
    ASSERT_TRUE(engine::WriteFileAtomically(file, bad));
    engine::LogCapture log;
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    EXPECT_TRUE(log.Contains("set aside"));
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(file.parent_path())) {
      // Compares the contents as well as the name, so a renamed but emptied copy would not count.
      if (e.path().filename().string().starts_with("playerprefs.json.corrupt-") && engine::ReadFile(e.path()) == bad)
        kept = true;
    }
    EXPECT_TRUE(kept) << "the unreadable store was not kept";
    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    // Clears the copies that were set aside, so the next round's search begins with the store file
    // alone.
    for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
      if (e.path() != file) std::filesystem::remove(e.path());
  }
}

}  // namespace
