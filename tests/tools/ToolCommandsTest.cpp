/*
 * Runs the command-line tool inside the test process and checks its exit status, output and error
 * text. Good inputs are built with the project's own writers, saved under the test's data
 * directory by Write and handed to RunTool by path, so what is printed can be compared with what
 * went in. Malformed inputs go through one parameterized test that swaps a placeholder argument
 * for the real path. The remaining tests cover a damaged archive, files refused for their kind or
 * size, escaping of input bytes in messages, and wrong arguments.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

#include "TestHost.h"
#include "config/ConfigRectFile.h"
#include "config/GameConfigTable.h"
#include "locale/LangFile.h"
#include "platform/io/Files.h"
#include "resources/BundleWriter.h"
#include "tool/ToolCommands.h"

namespace {

// What one run of the tool left behind; err is streamed into most status assertions so that a
// failing run explains itself.
struct Result {
  int status;
  std::string out, err;
};

// Both streams are handed in as string streams, so no child process is needed and each call starts
// with empty output.
Result RunTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = lumoratool::Run(args, out, err);
  return {status, out.str(), err.str()};
}

class ToolCommandsTest : public testsupport::HostTest {
protected:
  // Returns the path as a string because the tool takes its arguments as strings. A failed write
  // is recorded as a test failure but does not stop the test.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = DataDir() / name;
    EXPECT_TRUE(engine::WriteFileAtomically(path, bytes));
    return path.string();
  }
  // The writers return byte vectors while Write takes a string; copying by iterators keeps NUL
  // bytes.
  static std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }
};

TEST_F(ToolCommandsTest, DumpConfigPrintsEveryFieldInTableOrder) {
  peskel::GameConfigAll all;
  // The constants exist here but hold a zero, which must be printed as 0; the next test covers
  // constants that do not exist at all.
  all.constants().emplace().SetPUSH_DAILY_LEVEL(0);
  peskel::GameConfigWorld& world = all.worlds().emplace_back();
  world.SetUId(2);
  world.SetWorldName("WORLD_SEA");
  // The ids are neither ascending nor descending, so output sorted by id in either direction would
  // fail the checks below.
  for (int id : {5, 3, 9}) {
    peskel::GameConfigLevel& level = all.levels().emplace_back();
    level.SetUId(id);
    level.SetNoClickGuideCount(-1);
  }
  const std::string file = Write("table.bytes", Bytes(peskel::WriteGameConfigTable(all)));
  const Result r = RunTool({"dump-config", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // ordered_json keeps members in the order they were printed. The plain json type sorts them by
  // name, and the field order checked below would be lost.
  const auto j = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(j["constants"]["PUSH_DAILY_LEVEL"], 0);
  // A list with no entries must still be printed, as an empty array rather than null or a missing
  // member.
  EXPECT_TRUE(j["dailyMatchs"].is_array() && j["dailyMatchs"].empty());
  // Zero values are printed like any other, members named as the fields, in field order.
  EXPECT_EQ(j["worlds"][0].dump(), R"({"uId":2,"needUnlock":false,"version":0,"unlockStar":0,"difficulty":"",)"
                                   R"("worldName":"WORLD_SEA","blockColor":""})");
  ASSERT_EQ(j["levels"].size(), 3u);
  EXPECT_EQ(j["levels"][0]["uId"], 5);
  EXPECT_EQ(j["levels"][1]["uId"], 3);
  EXPECT_EQ(j["levels"][2]["uId"], 9);
  EXPECT_EQ(j["levels"][2]["noClickGuideCount"], -1);
  // Pins the number of printed fields per level: a field added to or dropped from the dump changes
  // it.
  EXPECT_EQ(j["levels"][2].size(), 14u);
  EXPECT_EQ(j["levels"][2]["isHand"], false);
  EXPECT_EQ(j["levels"][2]["groupName"], "");
}

TEST_F(ToolCommandsTest, DumpConfigShowsAbsentConstantsAsNull) {
  // The constants are never emplaced, and one level is added so that the table is not empty.
  peskel::GameConfigAll all;
  all.levels().emplace_back().SetUId(1);
  const Result r = RunTool({"dump-config", Write("t.bytes", Bytes(peskel::WriteGameConfigTable(all)))});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(nlohmann::json::parse(r.out)["constants"].is_null());
}

TEST_F(ToolCommandsTest, DumpLangPrintsLanguagesKeysAndTextsInFileOrder) {
  const LangFile::Tables tables = {{"CHINESESIMPLIFIED", {{"LB_BATTLE_SUCCESS_CNT", "已连胜%cnt1%场"}, {"b", "x & y"}}},
                                   {"ENGLISH", {{"网络异常", "Network error"}}}};
  const Result r = RunTool({"dump-lang", Write("lang.bytes", Bytes(LangFile::Write(tables)))});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(r.out).dump(),
            R"({"CHINESESIMPLIFIED":{"LB_BATTLE_SUCCESS_CNT":"已连胜%cnt1%场","b":"x & y"},)"
            R"("ENGLISH":{"网络异常":"Network error"}})");
}

TEST_F(ToolCommandsTest, DumpRectsPrintsTheRectanglesInOrder) {
  // The second rectangle has a negative angle and larger coordinates than the first, so a lost
  // sign or swapped entries would show.
  const std::string file = Write("r.txt", peskel::WriteConfigRects({{10, 20, 40, 50, 0}, {300, 200, 60, 40, -15}}));
  const Result r = RunTool({"dump-rects", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(r.out).dump(),
            R"([{"x":10,"y":20,"w":40,"h":50,"angle":0},{"x":300,"y":200,"w":60,"h":40,"angle":-15}])");
}

TEST_F(ToolCommandsTest, BundlesAreListedAndTheirAssetsCopiedOut) {
  // The explicit length keeps the NUL after the eight signature bytes: 8 + 3 = 11. Built from the
  // literal alone, the string would end at the NUL and have 8 bytes.
  const std::string png("\x89PNG\r\n\x1a\n\0\1\2", 11);
  const std::string file = Write("g1", PackBundleArchive({{"Assets/a/g1-1.txt", "[]"}, {"Assets/a/g1-1-1.png", png}}));
  const Result list = RunTool({"ls-bundle", file});
  ASSERT_EQ(list.status, 0) << list.err;
  // Each line is the entry's size in bytes, a tab and its path: "[]" is 2 bytes and the picture
  // 11.
  EXPECT_EQ(list.out, "2\tAssets/a/g1-1.txt\n11\tAssets/a/g1-1-1.png\n");
  const Result cat = RunTool({"cat-bundle", file, "Assets/a/g1-1-1.png"});
  ASSERT_EQ(cat.status, 0) << cat.err;
  // The output must equal the asset byte for byte, with no newline added and nothing cut at the
  // NUL.
  EXPECT_EQ(cat.out, png);
}

// A zlib stream of `text`.
std::string Deflated(const std::string& text) {
  // compressBound gives the largest size the stream can take. compress then overwrites size with
  // the length really used, and the resize below trims the string to it.
  uLongf size = compressBound(uLong(text.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
  out.resize(size);
  return out;
}

// One malformed input with the arguments to run on it and the start of the expected message.
struct BadInput {
  const char* name;
  std::vector<std::string> args;  // "FILE" stands for a file of `bytes`
  std::string bytes;
  std::string message;  // after "lumora-tool: <file>: "
};

// The case's name in test logs, not the bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// Takes Write and the data directory from ToolCommandsTest and adds only the parameter.
class ToolBadInputTest : public ToolCommandsTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ToolBadInputTest, NamesTheFileAndWhatIsWrong) {
  const BadInput& c = GetParam();
  const std::string file = Write("input", c.bytes);
  std::vector<std::string> args = c.args;
  // The file's path is known only once the test runs, so the table holds a placeholder that is
  // replaced here in a copy; the parameter itself is const.
  for (std::string& a : args) {
    if (a == "FILE") a = file;
  }
  const Result r = RunTool(args);
  EXPECT_EQ(r.status, 1);
  // Nothing may reach the output when the input is bad, so a caller redirecting it does not end up
  // with half a dump.
  EXPECT_TRUE(r.out.empty());
  // A substring search, because the text after c.message is left open.
  EXPECT_NE(r.err.find("lumora-tool: " + file + ": " + c.message), std::string::npos) << r.err;
}

// Messages ending in "(" stop where the detailed reason begins, so its wording may change freely.
// ConfigInflatesToJunk is a valid zlib stream with meaningless contents, which gets past
// decompression and must fail in the table reader. The last argument turns each name into part of
// the test's name, where gtest accepts only letters, digits and underscores and needs every name
// to be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBadInputTest,
    ::testing::Values(
        BadInput{"ConfigNotZlib", {"dump-config", "FILE"}, "plain text", "not a configuration table ("},
        BadInput{"ConfigInflatesToJunk", {"dump-config", "FILE"}, Deflated("\x07\x07\x07"), "not a configuration table ("},
        BadInput{"LangNotZlib", {"dump-lang", "FILE"}, "<plist/>", "not a text table ("},
        BadInput{"RectsNotAnArray", {"dump-rects", "FILE"}, R"({"x": 1})", "not a rectangle file ("},
        BadInput{"RectsMissingKey", {"dump-rects", "FILE"}, R"([{"x":1,"y":2,"w":3,"h":4}])", "not a rectangle file ("},
        BadInput{"BundleNotZip", {"ls-bundle", "FILE"}, "PK but not really", "not a bundle ("},
        BadInput{"CatNotZip", {"cat-bundle", "FILE", "a.txt"}, "", "not a bundle ("},
        BadInput{"CatMissingAsset", {"cat-bundle", "FILE", "Assets/none.png"}, PackBundleArchive({{"a.txt", "x"}}),
                 "no asset \"Assets/none.png\" in the bundle"},
        BadInput{"SaveNotJson", {"dump-save", "FILE"}, "{not json", "not a save file ("}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolCommandsTest, ListingABundleTakesTheSizesFromItsDirectoryWithoutReadingTheEntries) {
  // A stored entry whose bytes were damaged after packing: its checksum no longer holds,
  // which only reading it would find.
  const std::string picture(3000, 'p');
  std::string bytes = PackBundleArchive({{"Assets/a/g1-1-1.png", picture}, {"Assets/a/g1-1.txt", "[]"}});
  // The picture is stored uncompressed, so its run of 3000 letters can be found in the archive as
  // it is. Changing the eleventh letter leaves all sizes and offsets intact.
  bytes[bytes.find(picture) + 10] = 'q';
  const std::string file = Write("damaged", bytes);
  const Result list = RunTool({"ls-bundle", file});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "3000\tAssets/a/g1-1-1.png\n2\tAssets/a/g1-1.txt\n");
  // Copying the entry out reads it, and finds the damage.
  const Result cat = RunTool({"cat-bundle", file, "g1-1-1.PNG"});
  EXPECT_EQ(cat.status, 1);
  // The message quotes the name as it was asked for, not the path of the entry it matched.
  EXPECT_NE(cat.err.find("asset \"g1-1-1.PNG\" cannot be read ("), std::string::npos) << cat.err;
  // The other entry is found by its file name in any case, as the game finds it.
  const Result text = RunTool({"cat-bundle", file, "G1-1.TXT"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "[]");
}

TEST_F(ToolCommandsTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
  const std::filesystem::path big = DataDir() / "big.bytes";
  {
    // resize_file needs an existing file, so one byte is written first.
    std::ofstream(big).put('x');
  }
  // (64 << 20) + 1 = 67108865, the size the expected message names.
  std::filesystem::resize_file(big, (64u << 20) + 1);  // sparse: no disk, one byte past the limit
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"dump-save", "/dev/zero"}, "lumora-tool: /dev/zero: cannot be read (not a regular file)"},
      {{"ls-bundle", "/dev/zero"}, "lumora-tool: /dev/zero: cannot be read (not a regular file)"},
      {{"dump-rects", DataDir().string()}, "lumora-tool: " + DataDir().string() + ": cannot be read (not a regular file)"},
      {{"dump-config", big.string()},
       "lumora-tool: " + big.string() + ": too large (67108865 bytes; the limit is 67108864)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, 1);
    // The whole error text is compared, so a second message or a partial dump error would fail
    // too.
    EXPECT_EQ(r.err, c.message + "\n");
  }

  // A FIFO is refused at once instead of waiting for a writer.
  const std::string fifo = (DataDir() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Runs on a thread of its own, since opening a FIFO for reading can block until a writer appears
  // and would hang the test.
  auto run = std::async(std::launch::async, [&] { return RunTool({"dump-config", fifo}); });
  // Without this time limit, the get() below would wait forever on a blocked run.
  if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "dump-config waits on a FIFO";
    ::close(::open(fifo.c_str(), O_WRONLY));  // lets it go: an empty write end
  }
  const Result r = run.get();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lumora-tool: " + fifo + ": cannot be read (not a regular file)\n");
}

TEST_F(ToolCommandsTest, BytesOfTheInputInAMessageAreShownEscaped) {
  // Six bytes: a brace, 0xff, which is never valid in UTF-8, and an escape sequence that clears a
  // terminal. Printed raw, it would act on the user's screen.
  const std::string file = Write("save.txt", std::string("{\xff\x1b[2J", 6));
  const Result r = RunTool({"dump-save", file});
  EXPECT_EQ(r.status, 1);
  // The 0xff byte must appear as the four characters \xff.
  EXPECT_NE(r.err.find("'{\\xff'"), std::string::npos) << r.err;
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and fail the
  // comparison.
  for (char c : r.err) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << r.err;
  EXPECT_EQ(r.err.find('\xff'), std::string::npos);
  // Text that is UTF-8 is shown as it is.
  const std::string named = Write("存档.txt", "[");
  EXPECT_NE(RunTool({"dump-save", named}).err.find("存档.txt: not a save file"), std::string::npos);
}

TEST_F(ToolCommandsTest, MissingFilesAndBadCommandLinesFail) {
  const std::string missing = (DataDir() / "nothing-here").string();
  // cat-bundle is left out because it needs a second argument and would fail on that instead.
  for (const char* command : {"dump-config", "dump-lang", "dump-rects", "ls-bundle", "dump-save"}) {
    const Result r = RunTool({command, missing});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.err.find("lumora-tool: " + missing + ": cannot be read"), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunTool({}).status, 1);
  const Result unknown = RunTool({"dump-everything", missing});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("unknown command \"dump-everything\""), std::string::npos);
  // The file does not exist either, so the usage message shows that arguments are counted before
  // the file is opened.
  const Result short_ = RunTool({"cat-bundle", missing});
  EXPECT_EQ(short_.status, 1);
  EXPECT_NE(short_.err.find("cat-bundle takes FILE ASSET"), std::string::npos);
  // The path is taken as the value of --codeword, which leaves no FILE.
  const Result save = RunTool({"dump-save", "--codeword", missing});
  EXPECT_EQ(save.status, 1);
  EXPECT_NE(save.err.find("dump-save takes [--codeword WORD] FILE"), std::string::npos) << save.err;
}

}  // namespace
