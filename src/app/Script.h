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

#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct ScriptStep {
  enum class Kind { Frames, Wait, Tap, Drag, Pinch, KeyBack, TapNode, FindDiff, MissDiff, Clock, Screenshot, Dump, Quit };
  Kind kind = Kind::Frames;
  int line = 0;
  std::vector<double> numbers;
  std::string text;  // node name or file
};

// "line N: ..." for the first bad line.
class ScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

std::vector<ScriptStep> ParseScript(const std::string& text);

}  // namespace app
