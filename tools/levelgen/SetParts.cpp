/*
 * Supplies the steps from which a set is built: drawing levels in parallel, handing their files
 * and the tables to a BundleWriter, and writing, reading and checking the version records. In
 * DrawAll, workers take jobs from an atomic counter and share results, progress and the first
 * failure under one mutex, while the calling thread does the reporting. Results keep the order of
 * the jobs, so a caller can pair job i with result i when it passes them to AddLevelFiles.
 * Failures travel as exceptions.
 */
#include "levelgen/SetParts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sstream>
#include <thread>

#include "config/ConfigRectFile.h"
#include "config/GameConfigTable.h"
#include "levelgen/LevelMaker.h"
#include "levelgen/Pipeline.h"
#include "levelgen/Tables.h"

namespace levelgen {

namespace fs = std::filesystem;

namespace {

LevelFiles DrawLevel(const ContentPlan& plan, const LevelJob& job) {
  LevelRequest request;
  request.theme = job.plan->theme;
  // The group version goes into the seed, which is how a new version of a group comes to ask for
  // another drawing.
  request.seed = LevelSeed(plan, *job.plan, job.groupVersion);
  request.differences = job.plan->differences;
  request.difficulty = job.plan->difficulty;
  LevelPictures pictures = MakeLevel(request);
  LevelFiles files;
  files.first = EncodePng(pictures.first);
  files.second = EncodePng(pictures.second);
  files.rects = peskel::WriteConfigRects(RectsOf(pictures.differences));
  files.kinds = KindsJson(pictures.differences);
  // Moved only after the rectangles and kinds have been made from the list, since both read it.
  files.differences = std::move(pictures.differences);
  files.rejected = pictures.rejected;
  files.faults = pictures.faults;
  return files;
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

int DrawingThreads(int requested, const LineSink& warning) {
  // hardware_concurrency may return 0 when the number is unknown; that counts as one core.
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  // Zero and negative requests mean one thread per core. On 8 cores, a request for 16 is cut to 8
  // with a warning, and 4 stays 4.
  if (requested <= 0) return cores;
  if (requested > cores) {
    if (warning) {
      warning("--jobs " + std::to_string(requested) + " is more than the " + std::to_string(cores) +
              " cores of this machine: drawing on " + std::to_string(cores) + " threads");
    }
    return cores;
  }
  return requested;
}

std::vector<LevelFiles> DrawAll(const ContentPlan& plan, const std::vector<LevelJob>& jobs, int threads,
                                const LineSink& progress) {
  std::vector<LevelFiles> results(jobs.size());
  if (jobs.empty()) return results;
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t done = 0;
  std::exception_ptr failure;
  std::map<int, int> leftInWorld;
  // Counts the open jobs per world and group version: world 3 at version 2 has key 3002. Keys stay
  // distinct while versions are below 1000.
  for (const LevelJob& job : jobs) ++leftInWorld[job.plan->worldId * 1000 + job.groupVersion];
  std::vector<std::string> lines;

  auto worker = [&]() {
    for (;;) {
      // Each index is handed out once, so no two workers draw the same job. The plan is read by
      // all of them without a lock and must not change during the run.
      const std::size_t i = next.fetch_add(1);
      if (i >= jobs.size()) return;
      {
        std::lock_guard lock(mutex);
        // After a failure the workers take no further level, though those being drawn elsewhere
        // are finished first.
        if (failure) return;
      }
      try {
        // The slow drawing happens before the lock is taken; only storing the result and the
        // counting are serialised.
        LevelFiles files = DrawLevel(plan, jobs[i]);
        std::lock_guard lock(mutex);
        results[i] = std::move(files);
        ++done;
        const int key = jobs[i].plan->worldId * 1000 + jobs[i].groupVersion;
        if (--leftInWorld[key] == 0) {
          const WorldPlan& world = plan.worlds[std::size_t(jobs[i].plan->worldId - 1)];
          std::ostringstream line;
          line << "world " << world.uId << "/" << plan.worlds.size() << " (" << world.theme->name << ", "
               << world.nameKey << ")" << (jobs[i].groupVersion > 1 ? " newer server drawing" : "") << ": "
               << world.levelCount << " levels drawn";
          lines.push_back(line.str());
        }
      } catch (...) {
        // An exception leaving a thread would end the program, so the first one is kept for the
        // calling thread and later ones are dropped.
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
      }
      changed.notify_all();
    }
  };

  std::vector<std::thread> pool;
  const std::size_t poolSize = std::min(std::size_t(std::max(1, threads)), jobs.size());
  for (std::size_t t = 0; t < poolSize; ++t) pool.emplace_back(worker);
  int lastPercent = 0;
  {
    std::unique_lock lock(mutex);
    for (;;) {
      // The condition is tested under the mutex, so an update made before the wait begins is not
      // missed. Small steps do not end the wait: progress is due after five more percent.
      changed.wait(lock, [&] { return !lines.empty() || done == jobs.size() || failure || int(done * 100 / jobs.size()) >= lastPercent + 5; });
      // The sink runs on the calling thread, so it needs no locking of its own, but the mutex is
      // held meanwhile and a slow sink delays workers that want to store results.
      for (const std::string& line : lines) {
        if (progress) progress(line);
      }
      lines.clear();
      const int percent = int(done * 100 / jobs.size());
      if (percent >= lastPercent + 5 || done == jobs.size()) {
        // Rounded down to a step of five, so after 37% the next report is due at 40% and not at
        // 42%.
        lastPercent = percent - percent % 5;
        if (progress) {
          progress("[" + std::to_string(percent) + "%] " + std::to_string(done) + "/" + std::to_string(jobs.size()) +
                   " levels");
        }
      }
      if (done == jobs.size() || failure) break;
    }
  }
  // The workers use this function's locals by reference, so they must all have ended before it
  // returns or rethrows.
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
  return results;
}

void AddLevelFiles(BundleWriter& writer, const LevelPlan& level, const LevelFiles& files) {
  const LevelAssetPaths paths = AssetPathsOf(level);
  writer.AddAsset(level.groupName, paths.rects, files.rects);
  writer.AddAsset(level.groupName, paths.first, files.first);
  writer.AddAsset(level.groupName, paths.second, files.second);
  writer.AddAsset(level.groupName, paths.kinds, files.kinds);
}

void AddDataTables(BundleWriter& writer, const ContentPlan& plan, int version, const nlohmann::ordered_json& lang) {
  const LangFile::Tables tables = MakeLangTables(lang, plan);
  std::string langBytes;
  // The writer rejects unusable texts with invalid_argument, which is reported as a fault of the
  // plan's input. This happens before either table is added to the bundle.
  try {
    langBytes = Bytes(LangFile::Write(tables));
  } catch (const std::invalid_argument& e) {
    throw PlanError(std::string("lang: ") + e.what());
  }
  writer.AddAsset(kDataBundle, kConfigAsset, Bytes(peskel::WriteGameConfigTable(MakeConfigTable(plan, version))));
  writer.AddAsset(kDataBundle, kLangAsset, langBytes);
}

void Check(const engine::IoResult& result, const std::string& what) {
  if (!result) throw BuildError(what + ": " + result.error);
}

void WriteText(const fs::path& path, const std::string& text) {
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, the write that follows fails
  // and Check reports it.
  fs::create_directories(path.parent_path(), ec);
  Check(engine::WriteFileAtomically(path, text), path.string());
}

void WriteRecords(const fs::path& folder, const SetRecords& records) {
  nlohmann::json groups = nlohmann::json::array();
  for (const BundleGroup& g : records.groups) groups.push_back(g);
  WriteText(folder / "group.json", groups.dump(2) + "\n");
  // Last: a client that reads the new versions finds the new files already in place.
  std::string versions;
  // The map is sorted by name, so equal versions give an identical file. Lines look like "g3:2",
  // and as the reader splits at the first colon, a bundle name must not contain one.
  for (const auto& [bundle, version] : records.versions) versions += bundle + ":" + std::to_string(version) + "\n";
  WriteText(folder / "versions.txt", versions);
}

std::map<std::string, int> ReadVersionsFile(const fs::path& file) {
  std::string error;
  const std::optional<std::string> text = engine::ReadFile(file, &error);
  if (!text) throw BuildError(file.string() + ": cannot be read (" + error + ")");
  std::map<std::string, int> versions;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    const std::string version = colon == std::string::npos ? "" : line.substr(colon + 1);
    // Nine digits at most keep stoi within an int. A sign, a space or a trailing carriage return
    // is refused as well, and a line without a colon fails through its empty version.
    if (colon == 0 || version.empty() || version.size() > 9 ||
        version.find_first_not_of("0123456789") != std::string::npos) {
      throw BuildError(file.string() + ": \"" + line + "\" is not a \"bundle:version\" line");
    }
    // If a bundle is listed twice, the later line counts.
    versions[line.substr(0, colon)] = std::stoi(version);
  }
  return versions;
}

// Demands that bytes and version change together. Going from 3 to 4 with equal bytes throws, and
// so do new bytes that stay at 3. The platform's own file is exempt, and bundles found only in
// base are not looked at.
void CheckVersionsFollowBytes(const std::map<std::string, std::string>& base,
                              const std::map<std::string, int>& baseVersions,
                              const std::map<std::string, std::string>& files,
                              const std::map<std::string, int>& versions, const std::string& platform) {
  for (const auto& [name, bytes] : files) {
    if (name == platform) continue;
    const auto old = base.find(name);
    const bool differs = old == base.end() || old->second != bytes;
    const auto oldVersion = baseVersions.find(name);
    const auto version = versions.find(name);
    // A bundle without a version on either side counts as declared, which lets a new one pass. The
    // test is for a different version, not for a higher one.
    const bool declared = oldVersion == baseVersions.end() || version == versions.end() ||
                          oldVersion->second != version->second;
    if (differs != declared) {
      throw BuildError("bundle " + name + (differs ? " differs between the sets but has the same version"
                                                   : " has a newer version but the same bytes"));
    }
  }
}

// Describes one drawn level for report.json; the ordered type keeps the members in the order they
// are set here.
nlohmann::ordered_json ReportEntry(const LevelPlan& level, int groupVersion, const std::vector<Difference>& differences) {
  nlohmann::ordered_json entry;
  entry["uId"] = level.uId;
  entry["worldId"] = level.worldId;
  entry["theme"] = level.theme->name;
  entry["group"] = level.groupName;
  entry["groupIndex"] = level.groupIndex;
  entry["version"] = groupVersion;
  entry["differences"] = nlohmann::ordered_json::array();
  for (const Difference& d : differences) {
    entry["differences"].push_back(
        {{"kind", std::string(KindName(d.kind))},
         {"object", d.prop},
         {"rect", {{"x", d.rect.x}, {"y", d.rect.y}, {"w", d.rect.w}, {"h", d.rect.h}, {"angle", d.rect.angle}}}});
  }
  return entry;
}

}  // namespace levelgen
