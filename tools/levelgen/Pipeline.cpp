#include "levelgen/Pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "config/ConfigRectFile.h"
#include "config/GameConfigLevel.h"
#include "config/GameConfigTable.h"
#include "levelgen/LevelMaker.h"
#include "levelgen/Tables.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "resources/BundleWriter.h"
#include "resources/LoadType.h"

namespace levelgen {

namespace fs = std::filesystem;

LevelAssetPaths AssetPathsOf(const LevelPlan& level) {
  peskel::GameConfigLevel record;
  record.SetGroupName(level.groupName);
  record.SetGroupIndex(level.groupIndex);
  return {record.GetConfigPath() + GetSuffix(LoadType::TXT), record.Get1ImgPath() + GetSuffix(LoadType::PNG),
          record.Get2ImgPath() + GetSuffix(LoadType::PNG), record.GetConfigPath() + "-kinds" + GetSuffix(LoadType::TXT_JSON)};
}

std::string KindsJson(const std::vector<Difference>& differences) {
  nlohmann::json kinds = nlohmann::json::array();
  for (const Difference& d : differences) kinds.push_back(std::string(KindName(d.kind)));
  return kinds.dump();
}

namespace {

struct LevelJob {
  const LevelPlan* plan;
  int groupVersion;
};

struct LevelFiles {
  std::vector<Difference> differences;
  std::string first, second, rects, kinds;
};

LevelFiles DrawLevel(const ContentPlan& plan, const LevelJob& job) {
  LevelRequest request;
  request.theme = job.plan->theme;
  request.seed = LevelSeed(plan, *job.plan, job.groupVersion);
  request.differences = job.plan->differences;
  request.difficulty = job.plan->difficulty;
  LevelPictures pictures = MakeLevel(request);
  LevelFiles files;
  files.first = EncodePng(pictures.first);
  files.second = EncodePng(pictures.second);
  files.rects = peskel::WriteConfigRects(RectsOf(pictures.differences));
  files.kinds = KindsJson(pictures.differences);
  files.differences = std::move(pictures.differences);
  return files;
}

// Draws every job on `threads` threads; results in job order. Reports progress from the
// calling thread as levels finish.
std::vector<LevelFiles> DrawAll(const ContentPlan& plan, const std::vector<LevelJob>& jobs, int threads,
                                const BuildOptions& options) {
  std::vector<LevelFiles> results(jobs.size());
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t done = 0;
  std::exception_ptr failure;
  std::map<int, int> leftInWorld;
  for (const LevelJob& job : jobs) ++leftInWorld[job.plan->worldId * 1000 + job.groupVersion];
  std::vector<std::string> lines;

  auto worker = [&]() {
    for (;;) {
      const std::size_t i = next.fetch_add(1);
      if (i >= jobs.size()) return;
      {
        std::lock_guard lock(mutex);
        if (failure) return;
      }
      try {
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
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
      }
      changed.notify_all();
    }
  };

  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  int lastPercent = 0;
  {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return !lines.empty() || done == jobs.size() || failure || int(done * 100 / jobs.size()) >= lastPercent + 5; });
      for (const std::string& line : lines) {
        if (options.progress) options.progress(line);
      }
      lines.clear();
      const int percent = int(done * 100 / jobs.size());
      if (percent >= lastPercent + 5 || done == jobs.size()) {
        lastPercent = percent - percent % 5;
        if (options.progress) {
          options.progress("[" + std::to_string(percent) + "%] " + std::to_string(done) + "/" +
                           std::to_string(jobs.size()) + " levels");
        }
      }
      if (done == jobs.size() || failure) break;
    }
  }
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
  return results;
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

void Check(const engine::IoResult& result, const std::string& what) {
  if (!result) throw BuildError(what + ": " + result.error);
}

void WriteText(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  Check(engine::WriteFileAtomically(path, text), path.string());
}

struct SetDescription {
  std::map<std::string, int> versions;  // bundle -> version
  std::vector<BundleGroup> groups;
};

void WriteRecords(const fs::path& folder, const SetDescription& set) {
  std::string versions;
  for (const auto& [bundle, version] : set.versions) versions += bundle + ":" + std::to_string(version) + "\n";
  WriteText(folder / "versions.txt", versions);
  nlohmann::json groups = nlohmann::json::array();
  for (const BundleGroup& g : set.groups) groups.push_back(g);
  WriteText(folder / "group.json", groups.dump(2) + "\n");
}

}  // namespace

BuildReport BuildContent(const BuildOptions& options) {
  if (options.out.empty()) throw BuildError("no output folder");
  BuildReport report;
  report.plan = MakeContentPlan(options.content, options.limits);
  const ContentPlan& plan = report.plan;
  const LangFile::Tables langTables = MakeLangTables(options.lang, plan);
  const std::string platform = options.platform.empty() ? engine::Device::PlatformName() : options.platform;
  const std::string appId = options.appId.empty() ? engine::Device::PackageId() : options.appId;
  const std::string appVersion = options.appVersion.empty() ? engine::Device::AppVersion() : options.appVersion;
  if (appId.empty() || appVersion.empty()) throw BuildError("the app identifier or version name is not set");

  // Every level once, and again for the groups the server offers in a newer drawing.
  std::vector<LevelJob> jobs;
  for (const LevelPlan& level : plan.levels) jobs.push_back({&level, 1});
  for (const LevelPlan& level : plan.levels) {
    const int version = plan.GroupOf(level).serverVersion;
    if (version > 1) jobs.push_back({&level, version});
  }
  const int threads = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
  if (options.progress) {
    auto count = [](std::size_t n, const char* noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); };
    options.progress("drawing " + count(plan.levels.size(), "level") + " in " + count(plan.worlds.size(), "world") +
                     " (" + count(jobs.size(), "picture pair") + ", " + count(std::size_t(threads), "thread") +
                     ", seed " + std::to_string(plan.seed) + ")");
  }
  std::vector<LevelFiles> files = DrawAll(plan, jobs, threads, options);

  // Both sets list the same bundles; a bundle differs between them only where the server
  // has a newer version, so every bundle the package does not ship is byte-identical in both
  // dependency manifests.
  BundleWriter package(platform), server(platform);
  for (BundleWriter* w : {&package, &server}) w->SetDownloadURL(options.downloadURL);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const LevelJob& job = jobs[i];
    const LevelAssetPaths paths = AssetPathsOf(*job.plan);
    const bool newer = job.groupVersion > 1;
    std::vector<BundleWriter*> writers;
    if (!newer) writers.push_back(&package);
    if (newer || plan.GroupOf(*job.plan).serverVersion == 1) writers.push_back(&server);
    for (BundleWriter* w : writers) {
      w->AddAsset(job.plan->groupName, paths.rects, files[i].rects);
      w->AddAsset(job.plan->groupName, paths.first, files[i].first);
      w->AddAsset(job.plan->groupName, paths.second, files[i].second);
      w->AddAsset(job.plan->groupName, paths.kinds, files[i].kinds);
    }
    report.levels.push_back({*job.plan, job.groupVersion, files[i].differences});
  }
  std::string langBytes;
  try {
    langBytes = Bytes(LangFile::Write(langTables));
  } catch (const std::invalid_argument& e) {
    throw PlanError(std::string("lang: ") + e.what());
  }
  package.AddAsset(kDataBundle, kConfigAsset, Bytes(peskel::WriteGameConfigTable(MakeConfigTable(plan, 1))));
  server.AddAsset(kDataBundle, kConfigAsset,
                  Bytes(peskel::WriteGameConfigTable(MakeConfigTable(plan, plan.serverDataVersion))));
  package.AddAsset(kDataBundle, kLangAsset, langBytes);
  server.AddAsset(kDataBundle, kLangAsset, langBytes);

  SetDescription packageSet, serverSet;
  std::set<std::string> shipped{kDataBundle, BundleWriter::ManifestBundle};
  const int dataVersion = plan.serverDataVersion;
  packageSet.groups.push_back({kDataGroup, 1, 0, {kDataBundle, BundleWriter::ManifestBundle}, {}, {}});
  serverSet.groups.push_back({kDataGroup, dataVersion, 0, {kDataBundle, BundleWriter::ManifestBundle}, {}, {}});
  packageSet.versions[kDataBundle] = 1;
  serverSet.versions[kDataBundle] = dataVersion;
  for (const GroupPlan& g : plan.groups) {
    // The first world's groups are needed by every player and checked at start-up; the
    // others arrive when the player reaches them.
    const int type = g.inPackage ? 0 : 1;
    packageSet.groups.push_back({g.name, 1, type, {g.name}, {}, {}});
    serverSet.groups.push_back({g.name, g.serverVersion, type, {g.name}, {}, {}});
    packageSet.versions[g.name] = 1;
    serverSet.versions[g.name] = g.serverVersion;
    if (g.inPackage) shipped.insert(g.name);
  }
  // The manifest asset lists the groups with their version codes, so the two manifests
  // differ exactly when some group does.
  const bool manifestChanged = dataVersion > 1 || std::any_of(plan.groups.begin(), plan.groups.end(),
                                                              [](const GroupPlan& g) { return g.serverVersion > 1; });
  packageSet.versions[BundleWriter::ManifestBundle] = 1;
  serverSet.versions[BundleWriter::ManifestBundle] = manifestChanged ? std::max(2, dataVersion) : 1;
  packageSet.versions[platform] = 1;
  serverSet.versions[platform] = serverSet.versions[BundleWriter::ManifestBundle];
  for (const BundleGroup& g : packageSet.groups) package.AddGroup(g);
  for (const BundleGroup& g : serverSet.groups) server.AddGroup(g);

  // The declared versions must match the bytes: a bundle differs between the two sets
  // exactly when its server version is newer, and only content checked at start-up may
  // change, since a newer dependency manifest rejects an old copy of any bundle it lists.
  std::map<std::string, std::string> packageFiles, serverFiles;
  Check(package.Build(packageFiles), "package set");
  Check(server.Build(serverFiles), "server set");
  for (const auto& [name, bytes] : serverFiles) {
    if (name == platform) continue;
    const bool differs = packageFiles[name] != bytes;
    const bool declared = serverSet.versions[name] != packageSet.versions[name];
    if (differs != declared) {
      throw BuildError("bundle " + name + (differs ? " differs between the sets but has the same version"
                                                   : " has a newer version but the same bytes"));
    }
  }

  report.packageFolder = options.out / "package" / "AssetBundles" / platform;
  report.serverFolder = options.out / "server" / platform / appId / ("v" + appVersion);
  if (options.progress) options.progress("packing bundles");
  std::error_code ec;
  fs::remove_all(report.packageFolder, ec);
  fs::remove_all(report.serverFolder, ec);
  Check(package.Write(report.packageFolder, shipped), "package set");
  Check(server.Write(report.serverFolder), "server set");
  WriteRecords(report.packageFolder, packageSet);
  WriteRecords(report.serverFolder, serverSet);

  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const BuiltLevel& built : report.levels) {
    nlohmann::ordered_json entry;
    entry["uId"] = built.plan.uId;
    entry["worldId"] = built.plan.worldId;
    entry["theme"] = built.plan.theme->name;
    entry["group"] = built.plan.groupName;
    entry["groupIndex"] = built.plan.groupIndex;
    entry["version"] = built.groupVersion;
    entry["differences"] = nlohmann::ordered_json::array();
    for (const Difference& d : built.differences) {
      entry["differences"].push_back({{"kind", std::string(KindName(d.kind))},
                                      {"object", d.prop},
                                      {"rect", {{"x", d.rect.x}, {"y", d.rect.y}, {"w", d.rect.w}, {"h", d.rect.h}, {"angle", d.rect.angle}}}});
    }
    levels.push_back(entry);
  }
  WriteText(options.out / "report.json", levels.dump(1) + "\n");
  if (options.progress) {
    options.progress("package set: " + report.packageFolder.string());
    options.progress("server set:  " + report.serverFolder.string());
  }
  return report;
}

}  // namespace levelgen
