#pragma once
// The `lumora` program from its command line to its exit status: the game started through
// its first scene, in a window or headless, with a script, the bot or a level shortcut.

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit status: 0 when the run ended well (the window closed, the script or the bot done),
// 1 when a script step or the bot failed, 2 for a bad command line or script.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
