/*
 * Parses an automation script into steps, one for each line that holds a command. ParseScript
 * splits a line into words, finds the command's shape in Forms, converts its numbers and passes
 * the step to CheckRanges. The first bad line throws a ScriptError with its line number, so a
 * caller gets either the whole script or nothing. A new command needs an entry in Forms and, if
 * its values have limits, a case in CheckRanges.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace app {
namespace {

using Kind = ScriptStep::Kind;

struct Form {
  Kind kind;
  int numbers;   // how many numbers follow the command
  bool text;     // one word of text follows instead
};

// "call" is not in this table because its word count is open; ParseScript handles it separately.
const std::map<std::string, Form>& Forms() {
  static const std::map<std::string, Form> forms{
      {"frames", {Kind::Frames, 1, false}},       {"wait", {Kind::Wait, 1, false}},
      {"tap", {Kind::Tap, 2, false}},             {"drag", {Kind::Drag, 5, false}},
      {"pinch", {Kind::Pinch, 5, false}},         {"key", {Kind::KeyBack, 0, true}},
      {"tapnode", {Kind::TapNode, 0, true}},      {"finddiff", {Kind::FindDiff, 0, false}},
      {"missdiff", {Kind::MissDiff, 0, false}},   {"clock", {Kind::Clock, 1, false}},
      {"screenshot", {Kind::Screenshot, 0, true}}, {"dump", {Kind::Dump, 0, true}},
      {"quit", {Kind::Quit, 0, false}},
  };
  return forms;
}

[[noreturn]] void Fail(int line, const std::string& what) {
  throw ScriptError("line " + std::to_string(line) + ": " + what);
}

double Number(const std::string& word, int line) {
  std::string text = word;
  // from_chars takes no leading plus, so one is dropped: "+30" gives 30, while "+" alone and "++5"
  // are refused. The message quotes the word as written.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Infinity and NaN are refused here because a NaN would slip through the < and > tests of the
  // range checks.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) Fail(line, "\"" + word + "\" is not a number");
  return value;
}

// Prints a limit without decimals; std::to_string on the double itself would show 60 as 60.000000.
std::string Whole(double value) { return std::to_string(static_cast<long long>(value)); }

// Reads x at index `at` and y right after it, so a drag is checked with 0 and then 2. Points on
// the edges are allowed.
void CheckPoint(const ScriptStep& step, const std::string& command, std::size_t at) {
  const double x = step.numbers[at], y = step.numbers[at + 1];
  if (x < 0 || x > ScriptLimits::kDesignWidth || y < 0 || y > ScriptLimits::kDesignHeight)
    Fail(step.line, command + " takes points inside the design space (x 0-" + Whole(ScriptLimits::kDesignWidth) +
                        ", y 0-" + Whole(ScriptLimits::kDesignHeight) + ")");
}

void CheckDuration(const ScriptStep& step, const std::string& command, double seconds) {
  if (seconds <= 0 || seconds > ScriptLimits::kMaxGestureSeconds)
    Fail(step.line, command + " takes a duration > 0 and <= " + Whole(ScriptLimits::kMaxGestureSeconds) + " seconds");
}

// Every value is checked here, before the game starts, so that no step can ask the runner
// for more frames, memory or clock than it can give.
void CheckRanges(const ScriptStep& step, const std::string& command) {
  // Indexed below without a size test: ParseScript must already have stored as many numbers as the
  // command's Form asks for.
  const std::vector<double>& n = step.numbers;
  switch (step.kind) {
    case Kind::Frames:
      // The floor comparison refuses fractions: 2.5 differs from its floor 2, while 3 passes.
      if (n[0] < 0 || n[0] > ScriptLimits::kMaxFrames || n[0] != std::floor(n[0]))
        Fail(step.line, "frames takes a whole number from 0 to " + Whole(ScriptLimits::kMaxFrames));
      break;
    case Kind::Wait:
      if (n[0] < 0 || n[0] > ScriptLimits::kMaxWaitSeconds)
        Fail(step.line, "wait takes seconds from 0 to " + Whole(ScriptLimits::kMaxWaitSeconds));
      break;
    case Kind::Clock:
      if (n[0] < 0 || n[0] > ScriptLimits::kMaxClockSeconds)
        Fail(step.line, "clock takes +SECONDS from 0 to " + Whole(ScriptLimits::kMaxClockSeconds));
      break;
    case Kind::Tap:
      CheckPoint(step, command, 0);
      break;
    case Kind::Drag:
      CheckPoint(step, command, 0);
      CheckPoint(step, command, 2);
      CheckDuration(step, command, n[4]);
      break;
    case Kind::Pinch:
      CheckPoint(step, command, 0);
      if (n[2] <= 0 || n[3] <= 0 || n[2] > ScriptLimits::kMaxPinchDistance || n[3] > ScriptLimits::kMaxPinchDistance)
        Fail(step.line, "pinch distances must be > 0 and <= " + Whole(ScriptLimits::kMaxPinchDistance));
      CheckDuration(step, command, n[4]);
      break;
    case Kind::KeyBack:
      if (step.text != "back") Fail(step.line, "the only key is \"back\"");
      break;
    // The remaining kinds carry no numbers, so there is no range to check.
    default:
      break;
  }
}

}  // namespace

std::vector<ScriptStep> ParseScript(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::istringstream lines(text);
  std::string raw;
  int line = 0;
  while (std::getline(lines, raw)) {
    // Counted before blank and comment lines are skipped, so error messages match the line numbers
    // an editor shows.
    ++line;
    // A # starts a comment even inside a word, so no argument can contain one.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;
    auto it = Forms().find(parts[0]);
    if (parts[0] == "call") {
      // call NAME [WORDS...]: a command a subsystem registered (util/Automation.h), looked up
      // when the step runs, since the subsystems register theirs as the game starts.
      if (parts.size() < 2) Fail(line, "\"call\" takes a command name and its words");
      ScriptStep step;
      step.kind = Kind::Call;
      step.line = line;
      step.text = parts[1];
      // Everything after the name is kept unchecked, and may be empty.
      step.words.assign(parts.begin() + 2, parts.end());
      steps.push_back(std::move(step));
      continue;
    }
    if (it == Forms().end()) Fail(line, "unknown step \"" + parts[0] + "\"");
    const Form& form = it->second;
    // Counts the command word itself: drag wants 1 + 5 = 6 words and key wants 1 + 1 = 2. The
    // message subtracts it again, giving "5 arguments" and "1 argument".
    const std::size_t wanted = 1 + static_cast<std::size_t>(form.numbers) + (form.text ? 1 : 0);
    if (parts.size() != wanted)
      Fail(line, "\"" + parts[0] + "\" takes " + std::to_string(wanted - 1) + " argument" + (wanted == 2 ? "" : "s"));
    ScriptStep step;
    step.kind = form.kind;
    step.line = line;
    for (int i = 0; i < form.numbers; ++i) step.numbers.push_back(Number(parts[1 + i], line));
    if (form.text) step.text = parts.back();
    // Number has already dropped the plus, so its presence is tested on the original word: "clock
    // 60" fails and "clock +60" passes.
    if (step.kind == Kind::Clock && parts[1][0] != '+') Fail(line, "clock takes +SECONDS");
    CheckRanges(step, parts[0]);
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace app
