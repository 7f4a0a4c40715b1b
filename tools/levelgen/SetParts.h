#pragma once
// Pieces shared by the whole content build (Pipeline) and the update of a published server
// set (ServerUpdate): drawing levels on threads, packing a level's files, the data
// bundle's tables, the version and group records beside a set, and the rule that a
// bundle's version changes exactly when its bytes do.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "levelgen/ContentPlan.h"
#include "levelgen/Differences.h"
#include "levelgen/Fairness.h"
#include "platform/io/Files.h"
#include "resources/BundleGroup.h"
#include "resources/BundleWriter.h"

namespace levelgen {

class BuildError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using LineSink = std::function<void(const std::string&)>;

struct LevelJob {
  const LevelPlan* plan;
  int groupVersion;
};

struct LevelFiles {
  std::vector<Difference> differences;
  RuleCounts rejected, faults;  // of LevelPictures
  std::string first, second, rects, kinds;
};

// The number of drawing threads: `requested` (0: one per core), at most the cores of this
// machine; a request above that is capped and `warning` says so.
int DrawingThreads(int requested, const LineSink& warning);

// Draws every job on `threads` threads; results in job order. Reports progress from the
// calling thread as levels finish.
std::vector<LevelFiles> DrawAll(const ContentPlan& plan, const std::vector<LevelJob>& jobs, int threads,
                                const LineSink& progress);

// The four files of a level in its group's bundle.
void AddLevelFiles(BundleWriter& writer, const LevelPlan& level, const LevelFiles& files);

// The tables of the "data" bundle: the configuration table with `version` as the worlds'
// version, and the text table (throws PlanError on a bad text source).
void AddDataTables(BundleWriter& writer, const ContentPlan& plan, int version, const nlohmann::ordered_json& lang);

// What sits beside a set's bundles: versions.txt ("bundle:version" lines) and group.json.
struct SetRecords {
  std::map<std::string, int> versions;
  std::vector<BundleGroup> groups;
};
void WriteRecords(const std::filesystem::path& folder, const SetRecords& records);
// A versions.txt; throws BuildError when it cannot be read or a version is not a number.
std::map<std::string, int> ReadVersionsFile(const std::filesystem::path& file);

// Throws BuildError naming the first bundle (the platform's dependency manifest aside)
// whose bytes differ from `base` while its version equals the base version, or the other
// way round. A bundle missing from `base` counts as changed.
void CheckVersionsFollowBytes(const std::map<std::string, std::string>& base,
                              const std::map<std::string, int>& baseVersions,
                              const std::map<std::string, std::string>& files,
                              const std::map<std::string, int>& versions, const std::string& platform);

// The entry of report.json for a drawn level.
nlohmann::ordered_json ReportEntry(const LevelPlan& level, int groupVersion, const std::vector<Difference>& differences);

void WriteText(const std::filesystem::path& path, const std::string& text);
void Check(const engine::IoResult& result, const std::string& what);

}  // namespace levelgen
