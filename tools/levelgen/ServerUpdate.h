#pragma once
// Publishes a new version of a server set that an earlier run wrote, without touching the
// package set: a changed bundle (a group drawn anew, or the tables), added worlds (new
// on-demand groups, with the tables and the manifests that list them). Only what changed
// gets a new version, and only those bundles are rewritten; the records go last, so a
// client that reads the new versions.txt finds the new files in place.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "levelgen/SetParts.h"

namespace levelgen {

struct ServerUpdateOptions {
  std::filesystem::path out;                // the --out folder of the earlier run
  std::vector<std::string> changeBundles;   // "data" or a group bundle ("g3"): drawn anew
  std::vector<std::string> addWorlds;       // a theme per added world
  int levels = 0;                           // levels of each added world; 0: as the last world
  int jobs = 0;                             // drawing threads; 0: one per core
  LineSink progress;                        // unset: quiet
  LineSink warning;                         // unset: progress
};

struct ServerUpdateReport {
  std::filesystem::path serverFolder;
  std::map<std::string, int> versions;      // every bundle's version after the update
  std::map<std::string, int> changed;       // the bundles that got a new version
  std::size_t levelsDrawn = 0;
};

// Throws PlanError, LevelError or BuildError naming what failed; nothing is written then.
ServerUpdateReport UpdateServerSet(const ServerUpdateOptions& options);

}  // namespace levelgen
