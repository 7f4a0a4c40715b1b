// Generated files for the commands of lumora-tool: cuts and random edits of a real
// configuration table, text table, rectangle file and bundle. Each command either prints
// (status 0, output that is JSON for the dump commands) or names the file and what is
// wrong (status 1); nothing throws.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "Mutations.h"
#include "TestHost.h"
#include "config/ConfigRectFile.h"
#include "config/GameConfigTable.h"
#include "locale/LangFile.h"
#include "platform/io/Files.h"
#include "resources/BundleWriter.h"
#include "tool/ToolCommands.h"
#include "util/ZlibHelper.h"

namespace {

std::string AsString(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

struct Command {
  const char* name;
  std::string valid;  // a file the command prints
  bool printsJson;
};

// Makes one small valid file for each command. The order matters:
// TextsThatAreNotUtf8PrintOrSayWhatIsWrong takes dump-config by index 0 and dump-lang by index 1.
std::vector<Command> Commands() {
  peskel::GameConfigAll all;
  all.constants().emplace().SetPUSH_DAILY_LEVEL(3);
  auto& world = all.worlds().emplace_back();
  world.SetUId(1);
  world.SetWorldName("花园");
  auto& level = all.levels().emplace_back();
  level.SetUId(7);
  level.SetGroupName("garden");
  return {
      {"dump-config", AsString(peskel::WriteGameConfigTable(all)), true},
      {"dump-lang", AsString(LangFile::Write({{"CHINESE", {{"网络异常", "网络异常"}}}, {"ENGLISH", {{"网络异常", "Error"}}}})),
       true},
      {"dump-rects", peskel::WriteConfigRects({{1, 2, 3, 4, 0}, {5, 6, 7, 8, 90}}), true},
      {"ls-bundle", PackBundleArchive({{"Assets/a.txt", std::string(500, 'a')}, {"Assets/b.png", "png"}}), false},
  };
}

class ToolCommandsFuzzTest : public testsupport::HostTest {
protected:
  // A failed ASSERT returns only from this method, so the loops of the callers go on with the next
  // file.
  void CheckOne(const Command& command, const std::string& bytes) {
    const std::filesystem::path path = DataDir() / "input.bin";
    ASSERT_TRUE(engine::WriteFileAtomically(path, bytes));
    std::ostringstream out, err;
    int status = -1;
    ASSERT_NO_THROW(status = lumoratool::Run({command.name, path.string()}, out, err)) << command.name;
    if (status == 0) {
      if (command.printsJson) {
        // With false as its third argument parse returns a discarded value instead of throwing, so
        // output that is not JSON is reported with the command's name.
        EXPECT_FALSE(nlohmann::json::parse(out.str(), nullptr, false).is_discarded()) << command.name;
      }
    } else {
      EXPECT_EQ(status, 1) << command.name;
      EXPECT_NE(err.str().find(path.string()), std::string::npos) << command.name << ": " << err.str();
    }
  }
};

TEST_F(ToolCommandsFuzzTest, EveryCommandPrintsItsValidFile) {
  for (const Command& command : Commands()) {
    // CheckOne would also accept status 1, so this test demands 0. Otherwise the edits in the next
    // test could start from files that are refused anyway, and would prove little.
    const std::filesystem::path path = DataDir() / "input.bin";
    ASSERT_TRUE(engine::WriteFileAtomically(path, command.valid));
    std::ostringstream out, err;
    EXPECT_EQ(lumoratool::Run({command.name, path.string()}, out, err), 0) << command.name << ": " << err.str();
  }
}

TEST_F(ToolCommandsFuzzTest, CutAndEditedFilesPrintOrSayWhatIsWrong) {
  // A fixed seed keeps the edits the same from run to run, so that a failure can be repeated.
  testsupport::Mutator mutator(20260301);
  for (const Command& command : Commands()) {
    for (std::size_t n : testsupport::CutLengths(command.valid.size(), 5)) CheckOne(command, command.valid.substr(0, n));
    for (int round = 0; round < 300; ++round) CheckOne(command, mutator.Mutate(command.valid));
  }
}

TEST_F(ToolCommandsFuzzTest, TextsThatAreNotUtf8PrintOrSayWhatIsWrong) {
  // The compressed tables carry texts as bytes; the dumps print them as JSON all the same.
  testsupport::Mutator mutator(33);
  const std::string xml = LangFile::WriteXml({{"ENGLISH", {{"key", "text"}}}});
  for (int round = 0; round < 200; ++round) {
    std::string text = xml;
    // The byte 0xFF never occurs in UTF-8, so the text is invalid whatever byte is drawn before
    // it.
    text.replace(text.find("text"), 4, std::string(1, static_cast<char>(0x80 + mutator.Below(0x80))) + "\xff");
    // The edit is made before compressing, so the data still inflates and the bad bytes get as far
    // as the text itself.
    CheckOne(Commands()[1], AsString(ZlibHelper::Deflate(text)));
  }
  peskel::pb::GameConfigAll table;
  table.add_worlds()->set_worldname("ok");
  std::string bytes = table.SerializeAsString();
  // 0xC3 opens a two-byte sequence and 0x28 cannot continue it. The replacement is two bytes long
  // like ok, so the length that protobuf stores before the string stays right and only the text is
  // bad.
  bytes.replace(bytes.find("ok"), 2, "\xc3\x28");
  CheckOne(Commands()[0], AsString(ZlibHelper::Deflate(bytes)));
}

}  // namespace
