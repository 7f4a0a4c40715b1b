#pragma once
// The automation script of `lumora --script FILE`: one step per line, "#" starts a comment.
// The language is documented in docs/automation.md.
//
//   frames N                      step N frames
//   wait SECONDS                  step frames until that much game time has passed
//   tap X Y                       press and release at a design-space point (1080 x 1920,
//                                 origin bottom-left)
//   drag X1 Y1 X2 Y2 SECONDS      press, move in a straight line, release
//   pinch CX CY FROM TO SECONDS   two fingers about (CX, CY), their distance FROM -> TO
//   key back                      the back key
//   tapnode NAME                  tap the centre of the first active node of that name
//   finddiff                      tap the next open difference on the first picture
//   missdiff                      tap a point of the first picture outside every difference
//   clock +SECONDS                advance the wall clock
//   screenshot FILE               PNG of the current frame at design size
//   dump FILE                     the game state as one JSON object
//   quit                          end the run
//   call NAME [WORDS...]          a command of a subsystem (util/Automation.h), e.g. the
//                                 simulated ad plugin's settings
//
// Values outside the limits below are refused when the script is read, with the line.

#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct ScriptStep {
  enum class Kind { Frames, Wait, Tap, Drag, Pinch, KeyBack, TapNode, FindDiff, MissDiff, Clock, Screenshot, Dump, Quit, Call };
  Kind kind = Kind::Frames;
  int line = 0;
  std::vector<double> numbers;
  std::string text;  // node name or file; the command's name for Call
  std::vector<std::string> words;  // the command's words for Call
};

// "line N: ..." for the first bad line.
class ScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The limits of the values a script may give. Points lie in the design space.
struct ScriptLimits {
  static constexpr double kDesignWidth = 1080, kDesignHeight = 1920;
  static constexpr double kMaxFrames = 10'000'000;          // about four days at 30 fps
  static constexpr double kMaxWaitSeconds = 86'400;         // a day of game time
  static constexpr double kMaxGestureSeconds = 60;          // drag and pinch durations
  static constexpr double kMaxPinchDistance = 4'000;
  static constexpr double kMaxClockSeconds = 3'650.0 * 86'400;  // ten years
};

std::vector<ScriptStep> ParseScript(const std::string& text);

}  // namespace app
