#pragma once
// The command line of lumora-devserver.

#include <string>
#include <vector>

#include "devserver/DevServer.h"

namespace devserver {

extern const char* const kUsage;

struct CommandLine {
  enum class Action { Run, Help, Error };
  Action action = Action::Error;
  DevServerOptions options;
  std::string settingsFile;  // empty: the default settings file
  bool service = true;       // run the service stand-in (key and IV from the settings)
  std::string dataDir;       // empty: the service's accounts live in memory
  std::string error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace devserver
