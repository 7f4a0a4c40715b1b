// lumora: the game. See `lumora --help` and docs/automation.md.

#include <iostream>
#include <string>
#include <vector>

#include "app/Program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::RunProgram(args, std::cout, std::cerr);
}
