#pragma once
// The whole content build: draws every level of the plan (on several threads), writes each
// level's pictures, rectangle file and list of difference kinds, makes the configuration
// and text tables, and packs two bundle sets with their versions.txt and group.json:
//
//   <out>/package/AssetBundles/<platform>/   shipped with the game: manifest, the
//                                            dependency manifest, data, the groups of the
//                                            package's worlds ("packageWorlds", default 1)
//   <out>/server/<platform>/<app id>/v<app version>/
//                                            what the content server offers: every bundle,
//                                            some in newer versions than the package
//   <out>/server/assets/Lumoras/android_config_new.json
//                                            the remote settings file, with the defaults
//   <out>/server-source.json                 what the server set was made from, for
//                                            UpdateServerSet (not served)
//   <out>/report.json                        every level and its differences, for authors
//   <out>/fairness.json                      what each fairness rule turned away while
//                                            drawing, and the audit of the finished pairs

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "levelgen/ContentPlan.h"
#include "levelgen/Differences.h"
#include "levelgen/SetParts.h"

namespace levelgen {

struct BuildOptions {
  std::filesystem::path out;
  nlohmann::json content;      // the content description
  nlohmann::ordered_json lang;  // the text source
  PlanLimits limits;
  int jobs = 0;                 // drawing threads; 0: one per core (and never more)
  std::string downloadURL;      // the content server's base URL, for the manifest
  std::string platform;         // empty: the device's platform name
  std::string appId;            // empty: the device's package identifier
  std::string appVersion;       // empty: the device's app version name
  std::function<void(const std::string&)> progress;  // one line at a time; unset: quiet
  std::function<void(const std::string&)> warning;   // what an operator should see; unset: progress
  // The files of a level that is not to be drawn (an imported pair), or nothing.
  std::function<std::optional<LevelFiles>(const LevelPlan&, int groupVersion)> supply;
};

struct BuiltLevel {
  LevelPlan plan;
  int groupVersion = 1;
  std::vector<Difference> differences;
  RuleCounts rejected, faults;
};

struct BuildReport {
  ContentPlan plan;
  std::vector<BuiltLevel> levels;  // the package's drawings, then the server's newer ones
  std::filesystem::path packageFolder;
  std::filesystem::path serverFolder;
  RuleCounts rejected;  // over every drawing: what each fairness rule turned away
  RuleCounts faults;    // over every drawing: the audit of the finished pairs
};

// Asset paths of a level's files inside its group's bundle.
struct LevelAssetPaths {
  std::string rects, first, second, kinds;
};
LevelAssetPaths AssetPathsOf(const LevelPlan& level);
inline constexpr const char* kDataBundle = "data";
inline constexpr const char* kDataGroup = "Data";
inline constexpr const char* kConfigAsset = "Assets/Resource/Data/GameConfig.bytes";
inline constexpr const char* kLangAsset = "Assets/Resource/Data/Lang.bytes";

// Throws PlanError, LevelError or BuildError with a message naming what failed.
BuildReport BuildContent(const BuildOptions& options);

// The text of a list of difference kinds ("["removed","moved"]"), in rectangle order.
std::string KindsJson(const std::vector<Difference>& differences);

}  // namespace levelgen
