// lumora-tool: decodes content files for authors and support (see ToolCommands.h).

#include <iostream>
#include <string>
#include <vector>

#include "tool/ToolCommands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lumoratool::Run(args, std::cout, std::cerr);
}
