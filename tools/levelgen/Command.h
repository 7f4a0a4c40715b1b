#pragma once
// The command line of lumora-levelgen: builds a content set, or publishes a new version of
// the server set an earlier run wrote.

#include <ostream>
#include <string>
#include <vector>

namespace levelgen {

// The exit status: 0 done, 1 the build failed, 2 bad command line or an input file that is
// not valid JSON (or nests too deep).
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace levelgen
