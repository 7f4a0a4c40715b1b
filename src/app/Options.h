#pragma once
// The command line of the `lumora` program.
//
//   lumora [--data-dir DIR] [--settings FILE] [--headless] [--fixed-dt SECONDS]
//          [--script FILE] [--autoplay N] [--level WORLD:INDEX] [--clock ISO-TIME] [--help]

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct LevelChoice {
  int world = 0;
  int index = 0;
};

// The shortest frame --fixed-dt takes.
inline constexpr double kMinFrameSeconds = 0.001;

struct Options {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> settingsFile;
  std::optional<std::filesystem::path> packageDir;
  bool headless = false;
  bool realtime = false;          // headless frames last at least their delta of real time
  std::optional<double> fixedDt;  // seconds a frame (0.001 to 1); headless runs default to 1/30
  std::optional<std::filesystem::path> script;
  std::optional<int> autoplay;    // levels for the bot to play
  std::optional<LevelChoice> level;
  std::optional<std::int64_t> clockMs;  // UTC milliseconds the game clock starts at
  bool help = false;
};

// A bad command line; the message says what is wrong, for the user.
class OptionError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name; throws OptionError. Files named by
// --settings and --script must exist.
Options ParseOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string Usage();

}  // namespace app
