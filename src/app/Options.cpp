/*
 * Turns the command line into an Options value or throws OptionError with a message for the user.
 * ParseOptions walks the arguments once, and the helpers fetch, convert and check each option's
 * value on the way. Rules that span several options are checked after the walk, so the order of
 * the options does not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "platform/core/Clock.h"

namespace app {
namespace {

// Advances the caller's index onto the value, so the loop's own increment then steps past it. The
// next argument is taken whatever it looks like: "--data-dir --headless" names a folder called
// "--headless".
std::string Need(const std::vector<std::string>& args, std::size_t& i, const std::string& option) {
  if (i + 1 >= args.size()) throw OptionError(option + " needs a value");
  return args[++i];
}

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  // The number must fill the whole text: for "12x" parsing stops at the x, ptr is not end and the
  // result is false. Empty text, a leading blank and a leading plus fail as well.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::filesystem::path ExistingFile(const std::string& text, const std::string& option) {
  std::error_code ec;
  // A folder is refused too, and with the error_code overload a failed lookup ends in this message
  // rather than a filesystem exception.
  if (!std::filesystem::is_regular_file(text, ec)) throw OptionError(option + ": no such file: " + text);
  return text;
}

}  // namespace

// An option given twice keeps its last value. --help does not end the parsing, so a bad argument
// after it is still an error.
Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--data-dir") {
      const std::string dir = Need(args, i, a);
      if (dir.empty()) throw OptionError("--data-dir needs a folder");
      o.dataDir = dir;
    } else if (a == "--package-dir") {
      const std::string dir = Need(args, i, a);
      std::error_code ec;
      if (!std::filesystem::is_directory(dir, ec)) throw OptionError("--package-dir: no such folder: " + dir);
      o.packageDir = dir;
    } else if (a == "--settings") {
      o.settingsFile = ExistingFile(Need(args, i, a), a);
    } else if (a == "--script") {
      o.script = ExistingFile(Need(args, i, a), a);
    } else if (a == "--fixed-dt") {
      const std::string text = Need(args, i, a);
      // from_chars also accepts "nan" and "inf". A NaN would pass both range comparisons below,
      // which is why finiteness is tested separately.
      double dt = 0;
      // Below a millisecond a frame would not move the wall clock, and the launch's waits
      // would take longer than any run.
      if (!ParseNumber(text, dt) || !std::isfinite(dt) || dt < kMinFrameSeconds || dt > 1)
        throw OptionError("--fixed-dt: expected seconds between 0.001 and 1, got \"" + text + "\"");
      o.fixedDt = dt;
    } else if (a == "--autoplay") {
      const std::string text = Need(args, i, a);
      int n = 0;
      if (!ParseNumber(text, n) || n < 1) throw OptionError("--autoplay: expected a number of levels >= 1, got \"" + text + "\"");
      o.autoplay = n;
    } else if (a == "--level") {
      const std::string text = Need(args, i, a);
      // Splits at the first colon: "3:12" gives world 3, index 12, while "1:2:3" fails because
      // "2:3" is not a number. Whether the level exists can only be checked once the game's
      // configuration is loaded.
      const auto colon = text.find(':');
      LevelChoice level;
      if (colon == std::string::npos || !ParseNumber(text.substr(0, colon), level.world) ||
          !ParseNumber(text.substr(colon + 1), level.index) || level.world < 0 || level.index < 0)
        throw OptionError("--level: expected WORLD:INDEX (numbers >= 0), got \"" + text + "\"");
      o.level = level;
    } else if (a == "--clock") {
      const std::string text = Need(args, i, a);
      auto ms = engine::Clock::ParseIso8601(text);
      if (!ms) throw OptionError("--clock: expected an ISO time such as 2026-03-01T12:00:00Z, got \"" + text + "\"");
      o.clockMs = *ms;
    } else {
      throw OptionError("unknown option \"" + a + "\" (see --help)");
    }
  }
  if (o.script && o.autoplay) throw OptionError("--script and --autoplay cannot be used together");
  if (o.realtime && !o.headless) throw OptionError("--realtime paces headless runs (add --headless)");
  return o;
}

// The ranges and defaults in this text are written out by hand, so a change to kMinFrameSeconds or
// to the headless frame length has to be repeated here.
std::string Usage() {
  return "usage: lumora [options]\n"
         "  --data-dir DIR        where the save file and downloads live (default: $XDG_DATA_HOME/lumora)\n"
         "  --settings FILE       deployment settings (default: settings.json of the package)\n"
         "  --package-dir DIR     the game's package folder (default: the build's generated content)\n"
         "  --headless            no window; frames are stepped with a fixed delta\n"
         "  --fixed-dt SECONDS    seconds per frame, 0.001 to 1 (headless default 1/30)\n"
         "  --realtime            headless frames keep pace with the real clock, so a script's\n"
         "                        waits are real seconds (for runs against a real server)\n"
         "  --script FILE         run an automation script (see docs/automation.md)\n"
         "  --autoplay N          a bot plays N levels through the normal flow, then exits\n"
         "  --level WORLD:INDEX   go straight into one level after the launch\n"
         "  --clock ISO-TIME      start the game clock at this UTC time\n"
         "  --help                this text\n";
}

}  // namespace app
