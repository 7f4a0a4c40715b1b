// lumora-tool dump-save: save files written by the store itself, plain and scrambled,
// print as the store's JSON with the progress document nested as JSON; anything else is
// refused with the reason.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "progress/PrefsInfo.h"
#include "progress/PrefsManager.h"
#include "TestHost.h"
#include "tool/ToolCommands.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

// Runs the tool in-process and returns its status and both streams. The options in before go
// between the command and the file name, as in dump-save --codeword lumora FILE.
Result DumpSave(const std::string& file, std::vector<std::string> before = {}) {
  std::ostringstream out, err;
  std::vector<std::string> args{"dump-save"};
  args.insert(args.end(), before.begin(), before.end());
  args.push_back(file);
  const int status = lumoratool::Run(args, out, err);
  return {status, out.str(), err.str()};
}

// The tests share the one PrefsManager instance: WriteSave fills it and writes the file, and
// Expected reads the progress document back from it. WriteSave therefore has to run before
// Expected.
class SaveDumpTest : public testsupport::HostTest {
protected:
  // A save file with every kind of item, written by the store.
  void WriteSave(std::optional<std::string> codeword) {
    PrefsManager& store = PrefsManager::inst();
    // With nullopt the codeword is taken from the settings if they hold one, which is how the
    // scrambled test gets a scrambled file from the same call.
    store.Initialize(false, std::move(codeword));
    PrefsInfo info;
    // The third number is the coin count that Expected looks for in the stored document.
    info.user = {3, 0, 55};
    store.SetValue("user_GamePrefs", info);
    store.SetBool("app_is_ad_unlock", true);
    store.SetInt("sound_music", 1);
    store.SetUint("u", 7);
    store.SetFloat("f", 0.5f);
    ASSERT_TRUE(store.ManualySave());
  }
  // The progress document, stored as a JSON string, is printed as the JSON it holds.
  nlohmann::json Expected() {
    const nlohmann::json progress = nlohmann::json::parse(PrefsManager::inst().GetString("user_GamePrefs"));
    // Makes sure that the document read back is the one WriteSave stored, so that an empty or
    // default one cannot match the printed output unnoticed.
    EXPECT_EQ(progress["user"]["coin"], 55);
    return nlohmann::json::parse(
        R"({"StringData":[{"Key":"user_GamePrefs","Value":)" + progress.dump() +
        R"(}],"IntData":[{"Key":"sound_music","Value":1}],"UintData":[{"Key":"u","Value":7}],)"
        R"("FloatData":[{"Key":"f","Value":0.5}],"BoolData":[{"Key":"app_is_ad_unlock","Value":true}]})");
  }
};

TEST_F(SaveDumpTest, PlainSaveFilePrintsAsJson) {
  WriteSave(std::nullopt);
  const Result r = DumpSave(PrefsManager::FilePath().string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out), Expected());
  // nlohmann::json sorts the members of an object, so the comparison of parsed values says nothing
  // about their order. That is checked on the raw text instead.
  EXPECT_LT(r.out.find("\"StringData\""), r.out.find("\"BoolData\"")) << "members in file order";
}

TEST_F(SaveDumpTest, ScrambledSaveFileIsReadWithTheSettingsCodeword) {
  // Must be set before WriteSave, which passes no codeword of its own. The same setting then lets
  // dump-save read the file without an option.
  engine::Settings::SetValues({{PrefsManager::CODEWORD_SETTING, "lumora"}});
  WriteSave(std::nullopt);
  // A plain save contains this member name as readable text, so its absence shows that the file
  // really is scrambled and that the test is not reading a plain one.
  ASSERT_EQ(engine::ReadFile(PrefsManager::FilePath())->find("StringData"), std::string::npos);
  const Result r = DumpSave(PrefsManager::FilePath().string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out), Expected());

  // The file on disk stays scrambled while the settings are emptied. The tool now has no source
  // for the codeword, and its error has to name the option that supplies one.
  engine::Settings::SetValues(nlohmann::json::object());
  const Result without = DumpSave(PrefsManager::FilePath().string());
  EXPECT_EQ(without.status, 1);
  EXPECT_NE(without.err.find("not a save file ("), std::string::npos) << without.err;
  EXPECT_NE(without.err.find("a scrambled save file needs --codeword"), std::string::npos) << without.err;

  // The codeword on the command line, without any settings.
  const Result given = DumpSave(PrefsManager::FilePath().string(), {"--codeword", "lumora"});
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(nlohmann::json::parse(given.out), Expected());
  // A wrong codeword does not unscramble the file into a save, so the refusal is the same as for
  // any other bytes that are not one.
  const Result wrong = DumpSave(PrefsManager::FilePath().string(), {"--codeword", "other"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("not a save file ("), std::string::npos) << wrong.err;
}

TEST_F(SaveDumpTest, TextItemsThatAreNotJsonDocumentsStayStrings) {
  PrefsManager& store = PrefsManager::inst();
  store.Initialize(false, std::nullopt);
  // Broken JSON stays a string, and so does 42, although a bare number is valid JSON by itself.
  // The array is nested as JSON, so its Value is no longer a string.
  store.SetString("name", "{not json");
  store.SetString("number", "42");
  store.SetString("list", "[1,2]");
  ASSERT_TRUE(store.ManualySave());
  const Result r = DumpSave(PrefsManager::FilePath().string());
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json values = nlohmann::json::object();
  const nlohmann::json printed = nlohmann::json::parse(r.out);
  // Collecting the items by key keeps the checks independent of the order in which the store wrote
  // them.
  for (const auto& item : printed["StringData"]) values[item["Key"].get<std::string>()] = item["Value"];
  EXPECT_EQ(values["name"], "{not json");
  EXPECT_EQ(values["number"], "42");
  EXPECT_EQ(values["list"], nlohmann::json::parse("[1,2]"));
}

TEST_F(SaveDumpTest, BadFilesAreRefusedWithTheirReason) {
  const std::string missing = (DataDir() / "none.txt").string();
  const Result gone = DumpSave(missing);
  EXPECT_EQ(gone.status, 1);
  EXPECT_NE(gone.err.find("lumora-tool: " + missing + ": cannot be read"), std::string::npos) << gone.err;

  // Three ways to be wrong: an array at the top, a bool where an integer belongs, and a document
  // that breaks off. Each has to leave the output empty, so that no partial dump can be taken for
  // a result.
  for (const std::string& bytes : {std::string("[1,2]"), std::string(R"({"IntData":[{"Key":"a","Value":true}]})"),
                                  std::string("{\"StringData\":[")}) {
    const std::string file = (DataDir() / "bad.txt").string();
    ASSERT_TRUE(engine::WriteFileAtomically(file, bytes));
    const Result r = DumpSave(file);
    EXPECT_EQ(r.status, 1) << bytes;
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("lumora-tool: " + file + ": not a save file ("), std::string::npos) << r.err;
  }
}

}  // namespace
