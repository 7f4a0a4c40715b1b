// The program's options and the automation script language: what each accepts, and the
// message for what it does not.

#include <gtest/gtest.h>

#include <fstream>

#include "TestHost.h"
#include "app/Options.h"
#include "app/Script.h"

namespace {

using app::ParseOptions;
using app::ParseScript;
using Kind = app::ScriptStep::Kind;

TEST(OptionsTest, ReadsEveryOption) {
  testsupport::TempDir dir;
  // Both files must exist, since --settings and --script refuse a path without a file. The data
  // folder is not created here and is accepted all the same.
  std::ofstream(dir / "s.json") << "{}";
  std::ofstream(dir / "play.txt") << "quit\n";
  const app::Options o = ParseOptions({"--data-dir", (dir / "data").string(), "--settings", (dir / "s.json").string(),
                                       "--headless", "--fixed-dt", "0.05", "--script", (dir / "play.txt").string(),
                                       "--level", "2:7", "--clock", "2026-03-01T12:00:00Z"});
  EXPECT_EQ(o.dataDir, dir / "data");
  EXPECT_EQ(o.settingsFile, dir / "s.json");
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.fixedDt.value(), 0.05);
  EXPECT_EQ(o.script, dir / "play.txt");
  // Stops the test here if the level is unset, as reading through an empty optional is undefined.
  ASSERT_TRUE(o.level);
  EXPECT_EQ(o.level->world, 2);
  EXPECT_EQ(o.level->index, 7);
  // Ties the ISO text to the shared test epoch: 2026-03-01T12:00:00Z must parse to exactly that
  // many milliseconds, in UTC.
  EXPECT_EQ(o.clockMs, testsupport::kTestEpochMs);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(ParseOptions({"--autoplay", "3"}).autoplay, 3);
  EXPECT_FALSE(o.realtime);
  // Needs --headless beside it; alone, --realtime is refused.
  EXPECT_TRUE(ParseOptions({"--headless", "--realtime"}).realtime);
  EXPECT_TRUE(ParseOptions({"--help"}).help);
}

TEST(OptionsTest, RefusesBadCommandLinesWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // A message names the option, what it expects and the text as typed, so "1e-300" comes back
  // unrounded. That value is above zero and 0.0009 lies just under the limit of 0.001, so a mere
  // check for positive numbers would let both through.
  const Case cases[] = {
      {{"--fly"}, "unknown option \"--fly\" (see --help)"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--realtime"}, "--realtime paces headless runs (add --headless)"},
      {{"--settings", "/no/such/settings.json"}, "--settings: no such file: /no/such/settings.json"},
      {{"--script", "/no/such/script.txt"}, "--script: no such file: /no/such/script.txt"},
      {{"--fixed-dt", "0"}, "--fixed-dt: expected seconds between 0.001 and 1, got \"0\""},
      {{"--fixed-dt", "fast"}, "--fixed-dt: expected seconds between 0.001 and 1, got \"fast\""},
      {{"--fixed-dt", "1e-300"}, "--fixed-dt: expected seconds between 0.001 and 1, got \"1e-300\""},
      {{"--fixed-dt", "0.0009"}, "--fixed-dt: expected seconds between 0.001 and 1, got \"0.0009\""},
      {{"--autoplay", "0"}, "--autoplay: expected a number of levels >= 1, got \"0\""},
      {{"--level", "3"}, "--level: expected WORLD:INDEX (numbers >= 0), got \"3\""},
      {{"--level", "1:-2"}, "--level: expected WORLD:INDEX (numbers >= 0), got \"1:-2\""},
      {{"--clock", "tomorrow"}, "--clock: expected an ISO time such as 2026-03-01T12:00:00Z, got \"tomorrow\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ParseOptions(c.args);
      // Reached only when nothing was thrown. The catch takes OptionError alone; another exception
      // type leaves the test body and fails it.
      ADD_FAILURE() << "accepted";
    } catch (const app::OptionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Covers each kind of step once, with a whole-line comment, a trailing comment and a blank line
// between them.
TEST(ScriptTest, ParsesEveryStepSkippingCommentsAndBlankLines) {
  const auto steps = ParseScript(
      "# level one\n"
      "frames 30\n"
      "wait 1.5\n\n"
      "tap 540 960   # the centre\n"
      "drag 100 200 300 400 0.5\n"
      "pinch 540 1400 100 300 0.4\n"
      "key back\n"
      "tapnode BtnNext\n"
      "finddiff\n"
      "missdiff\n"
      "clock +3600\n"
      "screenshot out/a.png\n"
      "dump out/state.json\n"
      "quit\n");
  const std::vector<Kind> kinds{Kind::Frames, Kind::Wait, Kind::Tap, Kind::Drag, Kind::Pinch, Kind::KeyBack,
                                Kind::TapNode, Kind::FindDiff, Kind::MissDiff, Kind::Clock, Kind::Screenshot,
                                Kind::Dump, Kind::Quit};
  // Must hold before the loop, which indexes steps by the length of kinds.
  ASSERT_EQ(steps.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(steps[i].kind, kinds[i]) << i;
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[2].line, 5);
  EXPECT_EQ(steps[3].numbers, (std::vector<double>{100, 200, 300, 400, 0.5}));
  EXPECT_EQ(steps[6].text, "BtnNext");
  // The plus sign is required in the script but is not part of the stored number.
  EXPECT_DOUBLE_EQ(steps[9].numbers[0], 3600);
  EXPECT_EQ(steps[10].text, "out/a.png");

  // The limits themselves are taken.
  EXPECT_EQ(ParseScript("frames 10000000\nwait 86400\nclock +315360000\ntap 1080 1920\ntap 0 0\n"
                        "drag 0 0 1080 1920 60\npinch 540 960 4000 1 60\n")
                .size(),
            7u);
}

TEST(ScriptTest, NamesTheLineAndTheFaultOfABadStep) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The kind of fault decides the message. "tap 10" fails on its argument count and "tap 10 ten"
  // on the word. 1e400 does not fit a double, so it is "not a number", while 1e300 does fit and is
  // refused as a point outside the design space. "clock 60" lacks the plus sign; "+1e30" has it
  // and fails on the range, so only that message gives the limits.
  const Case cases[] = {
      {"frames 1\njump 3\n", "line 2: unknown step \"jump\""},
      {"tap 10\n", "line 1: \"tap\" takes 2 arguments"},
      {"tap 10 ten\n", "line 1: \"ten\" is not a number"},
      {"frames 2.5\n", "line 1: frames takes a whole number from 0 to 10000000"},
      {"wait -1\n", "line 1: wait takes seconds from 0 to 86400"},
      {"clock 60\n", "line 1: clock takes +SECONDS"},
      {"drag 0 0 1 1 0\n", "line 1: drag takes a duration > 0 and <= 60 seconds"},
      {"pinch 0 0 0 100 1\n", "line 1: pinch distances must be > 0 and <= 4000"},
      // Values that would take more frames, memory or clock than a run can give.
      {"frames 1e12\n", "line 1: frames takes a whole number from 0 to 10000000"},
      {"frames 1e30\n", "line 1: frames takes a whole number from 0 to 10000000"},
      {"wait 1e7\n", "line 1: wait takes seconds from 0 to 86400"},
      {"wait 1e9\n", "line 1: wait takes seconds from 0 to 86400"},
      {"frames 1\nclock +1e30\n", "line 2: clock takes +SECONDS from 0 to 315360000"},
      {"drag 0 0 1 1 1e9\n", "line 1: drag takes a duration > 0 and <= 60 seconds"},
      {"pinch 540 960 1e30 10 1\n", "line 1: pinch distances must be > 0 and <= 4000"},
      {"tap 1e300 10\n", "line 1: tap takes points inside the design space (x 0-1080, y 0-1920)"},
      {"drag 0 0 540 -5 1\n", "line 1: drag takes points inside the design space (x 0-1080, y 0-1920)"},
      {"pinch 540 2000 100 200 1\n", "line 1: pinch takes points inside the design space (x 0-1080, y 0-1920)"},
      {"wait 1e400\n", "line 1: \"1e400\" is not a number"},
      {"key home\n", "line 1: the only key is \"back\""},
      {"screenshot\n", "line 1: \"screenshot\" takes 1 argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      ParseScript(c.script);
      ADD_FAILURE() << "accepted";
    } catch (const app::ScriptError& e) {
      // Compares the full text, so the line number, the quoting and the singular in "takes 1
      // argument" are all fixed by these cases.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
