// lumora-levelgen: builds the game's content set (pictures, rectangle files, tables,
// bundles) from the content description, or publishes a new version of its server set.
// Run with --help for the options.

#include <cairo.h>

#include <iostream>

#include "levelgen/Command.h"

int main(int argc, char** argv) {
  const int status = levelgen::RunCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  cairo_debug_reset_static_data();
  return status;
}
