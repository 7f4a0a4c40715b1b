// The save file store: typed arrays, first-write order, manual saving, records, deletion,
// scrambling, atomic replacement and undecodable files.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "progress/PrefsInfo.h"
#include "progress/PrefsManager.h"
#include "progress/ProgressReport.h"
#include "TestHost.h"
#include "util/Singleton.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fixture for tests against a real file. Store() asks for the instance on each call instead of
// keeping a reference, because Restart() destroys the instance and a reference taken earlier would
// dangle.
class PrefsManagerTest : public testsupport::HostTest {
protected:
  PrefsManager& Store() { return PrefsManager::inst(); }

  // A new process: every single instance is gone and the store is opened again.
  PrefsManager& Restart(bool autoSave = false, std::optional<std::string> codeword = std::nullopt) {
    // Destroying the instances drops whatever was changed but not saved, so the store opened next
    // knows only what is in the file.
    util::SingletonRegistry::DestroyAll();
    PrefsManager::inst().Initialize(autoSave, std::move(codeword));
    return PrefsManager::inst();
  }

  // The placeholder is not valid JSON, so FileJson() throws on a file that cannot be read instead
  // of returning something empty.
  std::string FileText() { return engine::ReadFile(PrefsManager::FilePath()).value_or("<missing>"); }
  // This json type sorts its members by name, so tests about the order in the file must compare
  // FileText().
  json FileJson() { return json::parse(FileText()); }

  void WriteRaw(const std::string& bytes) {
    // Binary mode keeps each byte as given. The temporary stream closes at the end of the
    // statement, so the file is complete when the method returns.
    std::ofstream(PrefsManager::FilePath(), std::ios::binary) << bytes;
  }

  std::vector<fs::path> AsideFiles() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(PrefsManager::FilePath().parent_path())) {
      // rfind with position 0 can match only at the start of the name, which makes it a prefix
      // test.
      if (e.path().filename().string().rfind("prefsData.txt.corrupt-", 0) == 0) out.push_back(e.path());
    }
    return out;
  }
};

TEST_F(PrefsManagerTest, SameKeyInTwoTypedArraysKeepsBothValues) {
  Store().Initialize(false, std::nullopt);
  Store().SetInt("k", 1);
  Store().SetString("k", "a");

  EXPECT_EQ(Store().GetInt("k", 0), 1);
  EXPECT_EQ(Store().GetString("k", ""), "a");
  EXPECT_TRUE(Store().GetBool("k", true)) << "a key in other arrays only yields the default";
  EXPECT_EQ(Store().GetFloat("k", 2.5f), 2.5f);
  EXPECT_TRUE(Store().HasKey("k"));
  EXPECT_TRUE(Store().HasKeyForInt("k"));
  EXPECT_FALSE(Store().HasKeyForUint("k"));

  // Auto save is off, so the values set above reach the file only through this call.
  ASSERT_TRUE(Store().ManualySave());
  json file = FileJson();
  EXPECT_EQ(file["IntData"], json::parse(R"([{"Key":"k","Value":1}])"));
  EXPECT_EQ(file["StringData"], json::parse(R"([{"Key":"k","Value":"a"}])"));

  // DeleteInt takes the key out of one array and leaves the string of the same name, while
  // DeleteKey below clears the key from the others too.
  Store().DeleteInt("k");
  EXPECT_FALSE(Store().HasKeyForInt("k"));
  EXPECT_EQ(Store().GetString("k", ""), "a");
  Store().DeleteKey("k");
  EXPECT_FALSE(Store().HasKey("k"));
}

TEST_F(PrefsManagerTest, FileKeepsMemberOrderAndFirstWriteOrder) {
  Store().Initialize(false, std::nullopt);
  Store().SetBool("b", true);
  Store().SetUint("u", 4000000000u);
  Store().SetFloat("f", 0.1f);
  Store().SetInt("z", 1);
  Store().SetInt("a", 2);
  Store().SetInt("z", 3);  // replaces in place, keeps its position
  ASSERT_TRUE(Store().ManualySave());

  // The arrays come in a fixed order however the calls were made: the bool was set first and
  // stands last. The float must be written as 0.1, not widened to a double, which would show as
  // 0.10000000149011612.
  EXPECT_EQ(FileText(),
            R"({"StringData":[],"IntData":[{"Key":"z","Value":3},{"Key":"a","Value":2}],)"
            R"("UintData":[{"Key":"u","Value":4000000000}],"FloatData":[{"Key":"f","Value":0.1}],)"
            R"("BoolData":[{"Key":"b","Value":true}]})");

  PrefsManager& again = Restart();
  EXPECT_EQ(again.GetUint("u", 0), 4000000000u);
  EXPECT_EQ(again.GetFloat("f", 0), 0.1f);
  EXPECT_EQ(again.GetInt("z", 0), 3);
  EXPECT_TRUE(again.GetBool("b", false));
}

TEST_F(PrefsManagerTest, ValueNotSavedIsGoneAfterRestart) {
  Store().Initialize(false, std::nullopt);
  Store().SetInt("saved", 1);
  ASSERT_TRUE(Store().ManualySave());
  // One new key and one changed key, both in memory only, so that the restart shows each kind
  // being lost.
  Store().SetInt("unsaved", 2);
  Store().SetInt("saved", 9);

  PrefsManager& again = Restart();
  EXPECT_EQ(again.GetInt("saved", 0), 1);
  EXPECT_FALSE(again.HasKey("unsaved"));
}

TEST_F(PrefsManagerTest, AutoSaveWritesEveryChange) {
  EXPECT_TRUE(Store().AutoSaveData) << "on until Initialize says otherwise";
  Store().Initialize(true, std::nullopt);
  Store().SetString("s", "x");
  // Read without a ManualySave() before it: the setter, and below it the delete, must have written
  // the file.
  EXPECT_EQ(FileJson()["StringData"], json::parse(R"([{"Key":"s","Value":"x"}])"));
  Store().DeleteString("s");
  EXPECT_EQ(FileJson()["StringData"], json::array());
}

TEST_F(PrefsManagerTest, MissingFileIsCreatedEmpty) {
  ASSERT_FALSE(fs::exists(PrefsManager::FilePath()));
  Store().Initialize(false, std::nullopt);
  EXPECT_TRUE(Store().hasInit);
  EXPECT_FALSE(Store().ScrambleSaveData);
  // Initialize writes the empty file itself, even with auto save off.
  EXPECT_EQ(FileText(), R"({"StringData":[],"IntData":[],"UintData":[],"FloatData":[],"BoolData":[]})");
}

TEST_F(PrefsManagerTest, DeleteAllLeavesFiveEmptyArrays) {
  Store().Initialize(false, std::nullopt);
  Store().SetInt("i", 1);
  Store().SetString("s", "x");
  Store().SetBool("b", true);
  ASSERT_TRUE(Store().ManualySave());

  // No ManualySave() follows although auto save is off, so DeleteAll has to write the file on its
  // own.
  Store().DeleteAll();
  EXPECT_FALSE(Store().HasKey("i"));
  json file = FileJson();
  ASSERT_EQ(file.size(), 5u);
  for (const char* name : {"StringData", "IntData", "UintData", "FloatData", "BoolData"}) {
    EXPECT_EQ(file[name], json::array()) << name;
  }
  EXPECT_FALSE(Restart().HasKey("s"));
}

TEST_F(PrefsManagerTest, RecordsAreStoredAsJsonStrings) {
  Store().Initialize(false, std::nullopt);
  EXPECT_FALSE(Store().GetValue<PrefsInfo>("user_GamePrefs").has_value()) << "absent";
  Store().SetString("user_GamePrefs", "");
  EXPECT_FALSE(Store().GetValue<PrefsInfo>("user_GamePrefs").has_value()) << "empty";

  PrefsInfo info;
  info.version = 3;
  info.user = {2, 1, 70};
  info.lastPlayGame = GameType::LUMORA;
  info.lastRecoverVitTime = 1772366400;
  info.daily.r = {4, 5};
  info.daily.d.push_back({2026, 3, 1, 2});
  PrefsGameInfo game;
  game.version = 1;
  game.gId = GameType::LUMORA;
  game.worlds.push_back({1, true, {{1, 1, 0, true, true, false}, {2, 1, 1, false, false, true}}});
  info.games.push_back(game);
  Store().SetValue("user_GamePrefs", info);

  ASSERT_TRUE(Store().HasKeyForString("user_GamePrefs"));
  // The record is JSON text inside a JSON string, so it has to be parsed a second time after the
  // store has returned it.
  json stored = json::parse(Store().GetString("user_GamePrefs"));
  EXPECT_EQ(stored["user"], json::parse(R"({"vit":2,"star":1,"coin":70})"));
  EXPECT_EQ(stored["daily"]["d"], json::parse(R"([{"y":2026,"m":3,"d":1,"p":2}])"));
  EXPECT_EQ(stored["games"][0]["worlds"][0]["levels"][1]["IsTemp"], true);
  // worldDic must stay out of the stored text, while the comparison below still requires the
  // record read back to equal the one written.
  EXPECT_FALSE(stored["games"][0].contains("worldDic"));
  EXPECT_EQ(Store().GetValue<PrefsInfo>("user_GamePrefs"), info);

  // A member that is present with the wrong type throws. Only a missing member falls back to its
  // default, as RecordDefaultsForMissingMembers shows.
  Store().SetString("user_GamePrefs", "{\"version\": \"x\"}");
  EXPECT_THROW(Store().GetValue<PrefsInfo>("user_GamePrefs"), nlohmann::json::exception);
}

TEST_F(PrefsManagerTest, RecordDefaultsForMissingMembers) {
  Store().Initialize(false, std::nullopt);
  Store().SetString("r", "{}");
  PrefsInfo info = Store().GetValue<PrefsInfo>("r").value();
  EXPECT_EQ(info, PrefsInfo{});
  EXPECT_EQ(info.lastPlayGame, GameType::UNKNOW);
  EXPECT_TRUE(info.hasFreeHint);
  EXPECT_TRUE(info.hasFreeRedPack);
  EXPECT_EQ(info.daily.firstYear, -1);
  Store().SetString("g", "{\"gId\":2}");
  PrefsGameInfo game = Store().GetValue<PrefsGameInfo>("g").value();
  EXPECT_EQ(game.lastPlayWorldId, -1);
  EXPECT_EQ(game.lastPlayLevelIndex, -1);
}

TEST_F(PrefsManagerTest, SimpleValuesGoToTheirTypedArrays) {
  Store().Initialize(false, std::nullopt);
  // The C++ type of the argument picks the array, so one key ends up with five separate values.
  // The integers are spelled with exact types because the signed and the unsigned one go to
  // different arrays.
  Store().SetValue("v", std::string("s"));
  Store().SetValue("v", std::int32_t{-4});
  Store().SetValue("v", std::uint32_t{4});
  Store().SetValue("v", 1.5f);
  Store().SetValue("v", true);
  Store().SetValue("v", std::vector<int>{1, 2});  // not simple: its JSON text, replacing "s"

  EXPECT_EQ(Store().GetValue<std::int32_t>("v"), -4);
  EXPECT_EQ(Store().GetValue<std::uint32_t>("v"), 4u);
  EXPECT_EQ(Store().GetValue<float>("v"), 1.5f);
  EXPECT_EQ(Store().GetValue<bool>("v"), true);
  EXPECT_EQ(Store().GetString("v"), "[1,2]");
  EXPECT_EQ(Store().GetValue<std::vector<int>>("v"), (std::vector<int>{1, 2}));
  // Without a default an absent key gives an empty optional; with one, as in the next line, it
  // gives the default.
  EXPECT_FALSE(Store().GetValue<std::int32_t>("other").has_value());
  EXPECT_EQ(Store().GetValue<std::int32_t>("other", 7), 7);
}

TEST_F(PrefsManagerTest, ScrambledFileReadsBackOnlyWithItsCodeword) {
  Store().Initialize(false, std::string("lümora密"));
  EXPECT_TRUE(Store().ScrambleSaveData);
  Store().SetString("name", "玩家 🎮");
  ASSERT_TRUE(Store().ManualySave());
  std::string text = FileText();
  EXPECT_EQ(text.find("StringData"), std::string::npos) << "the file is not plain JSON";

  // The codeword must match the one used for writing, because the file is decoded while Initialize
  // runs.
  EXPECT_EQ(Restart(false, std::string("lümora密")).GetString("name"), "玩家 🎮");
  EXPECT_TRUE(AsideFiles().empty());

  // With the wrong codeword the store starts empty, and the old bytes survive only in the file set
  // aside. That is why the file is compared with the text saved earlier.
  EXPECT_FALSE(Restart(false, std::string("other")).HasKey("name"));
  ASSERT_EQ(AsideFiles().size(), 1u) << "read with the wrong codeword it is undecodable, and kept";
  EXPECT_EQ(engine::ReadFile(AsideFiles()[0]).value(), text);
}

TEST_F(PrefsManagerTest, CodewordComesFromTheSettings) {
  engine::Settings::SetValues({{PrefsManager::CODEWORD_SETTING, "abc"}});
  // Passing nullopt does not mean plain here: the codeword from the settings is used when there is
  // one.
  Store().Initialize(false, std::nullopt);
  EXPECT_EQ(Store().EncryptionCodeword, "abc");
  Store().SetInt("n", 5);
  ASSERT_TRUE(Store().ManualySave());
  // Decodes the file directly with the configured word, so the check does not depend on the store
  // that wrote it.
  EXPECT_EQ(PrefsCodec::Decode(FileText(), std::string("abc")).value().IntData.at(0).Value, 5);

  engine::Settings::SetValues({{PrefsManager::CODEWORD_SETTING, ""}});
  EXPECT_FALSE(PrefsManager::ConfiguredCodeword().has_value());
}

TEST_F(PrefsManagerTest, AccessBeforeInitializeReadsWithTheConfiguredCodeword) {
  engine::Settings::SetValues({{PrefsManager::CODEWORD_SETTING, "abc"}});
  Store().Initialize(false, std::nullopt);
  Store().SetBool("app_is_ad_unlock", true);
  ASSERT_TRUE(Store().ManualySave());

  // The next Store() call creates an instance on which Initialize has not run, so GetBool has to
  // load the file itself and find the codeword in the settings. Reading it as plain would fail and
  // set a good file aside.
  util::SingletonRegistry::DestroyAll();
  EXPECT_TRUE(Store().GetBool("app_is_ad_unlock", false)) << "read before the launch opens the store";
  EXPECT_TRUE(AsideFiles().empty()) << "and not taken for an undecodable file";
  // Opening the store after that early read must not lose what was already loaded.
  Store().Initialize(false, std::nullopt);
  EXPECT_TRUE(Store().GetBool("app_is_ad_unlock", false));
}

TEST_F(PrefsManagerTest, CrashBeforeRenameLeavesTheOldFile) {
  Store().Initialize(false, std::nullopt);
  Store().SetInt("level", 1);
  ASSERT_TRUE(Store().ManualySave());
  const std::string before = FileText();

  Store().SetInt("level", 2);
  // The child gets a copy of the store with level 2 in memory, while both processes share the file
  // on disk.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The hook is set in the child only, so the parent's saves are not affected. _exit ends the
    // process without destructors or exit handlers, like a crash, and 42 tells this end apart from
    // the 0 reached if the hook never ran.
    engine::testing_hooks::beforeRename = [](const fs::path&) { _exit(42); };
    PrefsManager::inst().ManualySave();
    _exit(0);
  }
  int status = 0;
  // Waits for the child to end before the file is looked at.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 42) << "the save was interrupted before its rename";

  EXPECT_EQ(FileText(), before);
  // The parent still holds level 2 in memory, so only a restart shows what the file contains.
  EXPECT_EQ(Restart().GetInt("level", 0), 1);
}

TEST_F(PrefsManagerTest, FailedWriteIsReportedLoggedAndToldToThePlayerOnce) {
  std::vector<std::string> tips;
  // The hook holds `tips` by reference, so the hooks are reset on the last line of the test,
  // before `tips` goes out of scope.
  ProgressReport::SetHooks({{}, [&](const std::string& text, float) { tips.push_back(text); }});
  Store().Initialize(false, std::nullopt);
  // A folder (not empty) where the file should be: the rename cannot replace it.
  fs::remove(PrefsManager::FilePath());
  fs::create_directories(PrefsManager::FilePath() / "inside");
  engine::LogCapture log;
  Store().SetInt("x", 1);
  EXPECT_FALSE(Store().ManualySave());
  EXPECT_TRUE(log.Contains("saving")) << "the failure is logged";
  EXPECT_TRUE(fs::is_directory(PrefsManager::FilePath()));
  // The second failure is still returned to the caller; only the message to the player is held
  // back.
  EXPECT_FALSE(Store().ManualySave());
  EXPECT_EQ(tips, std::vector<std::string>{"存档保存失败，请检查存储空间"}) << "once a run";

  Restart();  // the folder is set aside as an unreadable save file; it comes back
  fs::remove(PrefsManager::FilePath());
  fs::create_directories(PrefsManager::FilePath() / "inside");
  EXPECT_FALSE(Store().ManualySave());
  // One message from each run: destroying the instances in Restart() also ends the once-a-run
  // limit.
  EXPECT_EQ(tips.size(), 2u) << "and again in the next run";
  ProgressReport::SetHooks({});
}

TEST_F(PrefsManagerTest, TemporariesOfInterruptedSavesAreRemovedAtStart) {
  Store().Initialize(false, std::nullopt);
  Store().SetInt("level", 1);
  ASSERT_TRUE(Store().ManualySave());
  const fs::path folder = PrefsManager::FilePath().parent_path();
  // Scans the folder anew on each call, so it can be used before and after the restart. The names
  // are sorted because a directory is listed in no particular order.
  auto temporaries = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.path().filename().string().rfind(".prefsData.txt.tmp.", 0) == 0) names.push_back(e.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  // Each child dies between writing its temporary file and renaming it. Fifteen files remain only
  // if each process picks a name of its own.
  for (int kill = 0; kill < 15; ++kill) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::testing_hooks::beforeRename = [](const fs::path&) { _exit(42); };
      // Changes the child's copy alone. Level 2 thus stands in the temporaries but never in the
      // save file, which is why the last check expects 1.
      PrefsManager::inst().SetInt("level", 2);
      PrefsManager::inst().ManualySave();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 42);
  }
  ASSERT_EQ(temporaries().size(), 15u);
  // Left alone: a folder of that name, another file's temporary and what a link points at.
  fs::create_directories(folder / ".prefsData.txt.tmp.folder");
  std::ofstream(folder / ".playerprefs.json.tmp.1.0") << "x";
  const fs::path outside = DataDir() / "outside.txt";
  std::ofstream(outside) << "keep";
  // The link itself has a matching name and is removed, but the file it points at must keep its
  // content.
  fs::create_symlink(outside, folder / ".prefsData.txt.tmp.link");

  engine::LogCapture log;
  PrefsManager& again = Restart();
  EXPECT_EQ(temporaries(), std::vector<std::string>{".prefsData.txt.tmp.folder"});
  // Sixteen are the 15 temporaries of the children and the link. The folder has the same prefix
  // but is neither removed nor counted.
  EXPECT_TRUE(log.Contains("removed 16 temporary files of interrupted saves"));
  EXPECT_TRUE(fs::exists(folder / ".playerprefs.json.tmp.1.0"));
  EXPECT_EQ(engine::ReadFile(outside).value_or(""), "keep") << "a link is not followed";
  EXPECT_EQ(again.GetInt("level", 0), 1);
}

TEST_F(PrefsManagerTest, UnreadableSaveIsSetAsideNotOverwritten) {
  fs::create_directories(PrefsManager::FilePath() / "inside");  // there, but not a readable file
  engine::LogCapture log;
  Store().Initialize(false, std::nullopt);
  EXPECT_TRUE(log.Contains("kept as"));
  auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  // The folder is moved as a whole, with what it contains.
  EXPECT_TRUE(fs::exists(aside[0] / "inside"));
  EXPECT_EQ(PrefsCodec::Decode(FileText(), std::nullopt), PrefsModel{});
}

struct CorruptCase {
  const char* name;
  std::string bytes;
  PrefsModel kept;  // what can still be read of it
};

// GoogleTest finds this overload by the parameter's type and prints the case name where it would
// otherwise dump the members.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// PrefsManagerTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class PrefsCorruptFileTest : public PrefsManagerTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptFileTest, IsSetAsideLoggedAndWhatCanBeReadIsKept) {
  // The bytes must be in place before Initialize, which reads the file when it opens the store.
  WriteRaw(GetParam().bytes);
  engine::LogCapture log;
  Store().Initialize(false, std::nullopt);

  EXPECT_TRUE(log.Contains("cannot be decoded"));
  auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(engine::ReadFile(aside[0]).value(), GetParam().bytes) << "kept as it was";
  // The kept items are checked twice, in memory here and in the rewritten file below, so that a
  // later start finds them too.
  EXPECT_EQ(Store().LatestData(), GetParam().kept);
  EXPECT_EQ(PrefsCodec::Decode(FileText(), std::nullopt), GetParam().kept) << "a fresh file replaces it";
}

// The progress document, beside each bad item, must survive it.
const std::string kGood = R"({"Key":"user_GamePrefs","Value":"{\"version\":1}"})";
// The five lists follow the order of the arrays in the file: string, int, uint, float, bool.
const PrefsModel kGoodModel{{{"user_GamePrefs", R"({"version":1})"}}, {}, {}, {}, {}};

// Each case gives the file's bytes and the items expected to survive. In IntTooLarge, 2147483648
// is one above the largest int, so "a" is dropped and "b" stays. Binary passes its length of 4
// because the third byte is zero, and without a length the string would end after two bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsCorruptFileTest,
    ::testing::Values(
        CorruptCase{"NotJson", "{not json", {}},
        CorruptCase{"Truncated", R"({"StringData":[{"Key":"a")", {}},
        CorruptCase{"TruncatedAfterAGoodItem", R"({"StringData":[)" + kGood + R"(,{"Key":"a","Val)", kGoodModel},
        CorruptCase{"NotAnObject", "[]", {}},
        CorruptCase{"IntAsText", R"({"StringData":[)" + kGood + R"(],"IntData":[{"Key":"a","Value":"1"}]})", kGoodModel},
        CorruptCase{"NegativeUint", R"({"StringData":[)" + kGood + R"(],"UintData":[{"Key":"a","Value":-1}]})",
                    kGoodModel},
        CorruptCase{"IntTooLarge", R"({"IntData":[{"Key":"a","Value":2147483648},{"Key":"b","Value":2}]})",
                    PrefsModel{{}, {{"b", 2}}, {}, {}, {}}},
        CorruptCase{"KeyNotText", R"({"StringData":[)" + kGood + R"(],"BoolData":[{"Key":1,"Value":true}]})",
                    kGoodModel},
        CorruptCase{"ArrayIsObject", R"({"StringData":[)" + kGood + R"(],"FloatData":{}})", kGoodModel},
        CorruptCase{"Binary", std::string("\xff\xfe\x00\x01", 4), {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScrambleCase {
  const char* name;
  std::string text;
  std::string codeword;
};
void PrintTo(const ScrambleCase& c, std::ostream* os) { *os << c.name; }

// Scramble works on its arguments alone, so these tests need no host and no file.
class PrefsScrambleTest : public ::testing::TestWithParam<ScrambleCase> {};

TEST_P(PrefsScrambleTest, TwiceGivesTheTextBack) {
  const auto& c = GetParam();
  std::string once = PrefsCodec::Scramble(c.text, c.codeword);
  // XOR with the same codeword undoes itself, so a function that returned its input unchanged
  // would pass the check below. This line rules that out.
  EXPECT_NE(once, c.text);
  EXPECT_EQ(PrefsCodec::Scramble(once, c.codeword), c.text);
}

// The emoji is the pair D83C DFAE, and XOR with 3000 gives E83C and EFAE, which are ordinary
// units. In the other direction E800 becomes D800, half a pair, and it has to survive being
// written as bytes and read again. The long codeword covers the case where only its first two
// units are used.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsScrambleTest,
    ::testing::Values(ScrambleCase{"Ascii", R"({"IntData":[{"Key":"k","Value":1}]})", "key"},
                      ScrambleCase{"ChineseText", "体力不足!", "k"},
                      ScrambleCase{"ChineseCodeword", "plain text", "密码"},
                      // U+3000 turns the surrogate pair of the emoji into two plain units ...
                      ScrambleCase{"BreaksSurrogatePairs", "a🎮b🎮", "\xe3\x80\x80"},
                      // ... and U+E800 into a lone surrogate (U+D800).
                      ScrambleCase{"MakesLoneSurrogates", "\xee\xa0\x80x\xee\xa0\x80", "\xe3\x80\x80"},
                      ScrambleCase{"CodewordLongerThanText", "ab", "a much longer codeword"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes the exact result, which the round trip cannot do. The codeword starts over at its third
// unit, so 'C' meets 'a' again. The Chinese character is one unit but three bytes, and XOR byte by
// byte would change all three.
TEST(PrefsScramble, XorsUtf16CodeUnitsWithTheCodewordRepeated) {
  // 'A' ^ 'a' = 0x20 (space), 'B' ^ 'b' = 0x20, 'C' ^ 'a' = 0x22 ('"').
  EXPECT_EQ(PrefsCodec::Scramble("ABC", "ab"), "  \"");
  // U+4F53 ^ U+0001 = U+4F52.
  EXPECT_EQ(PrefsCodec::Scramble("体", "\x01"), "\xe4\xbd\x92");
  EXPECT_EQ(PrefsCodec::Scramble("same", ""), "same");
  // The byte 0xFF occurs in no valid UTF-8 text, so it cannot be turned into units and is refused
  // with an exception instead of being replaced.
  EXPECT_THROW(PrefsCodec::Scramble("\xff", "k"), std::invalid_argument);
}

}  // namespace
