#include "levelgen/Pipeline.h"

#include <algorithm>
#include <map>
#include <set>

#include "config/GameConfigLevel.h"
#include "levelgen/RemoteSettingsFile.h"
#include "levelgen/SetParts.h"
#include "levelgen/ServerSource.h"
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

BuildReport BuildContent(const BuildOptions& options) {
  if (options.out.empty()) throw BuildError("no output folder");
  BuildReport report;
  report.plan = MakeContentPlan(options.content, options.limits);
  const ContentPlan& plan = report.plan;
  MakeLangTables(options.lang, plan);  // a bad text source is refused before drawing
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
  const int threads = DrawingThreads(options.jobs, options.warning ? options.warning : options.progress);
  if (options.progress) {
    auto count = [](std::size_t n, const char* noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); };
    options.progress("drawing " + count(plan.levels.size(), "level") + " in " + count(plan.worlds.size(), "world") +
                     " (" + count(jobs.size(), "picture pair") + ", " + count(std::size_t(threads), "thread") +
                     ", seed " + std::to_string(plan.seed) + ")");
  }
  // Levels whose files are given (an imported photo pair) are not drawn.
  std::vector<LevelFiles> files(jobs.size());
  std::vector<LevelJob> drawn;
  std::vector<std::size_t> drawnAt;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (options.supply) {
      if (std::optional<LevelFiles> given = options.supply(*jobs[i].plan, jobs[i].groupVersion)) {
        files[i] = std::move(*given);
        continue;
      }
    }
    drawn.push_back(jobs[i]);
    drawnAt.push_back(i);
  }
  std::vector<LevelFiles> drawnFiles = DrawAll(plan, drawn, threads, options.progress);
  for (std::size_t k = 0; k < drawnAt.size(); ++k) files[drawnAt[k]] = std::move(drawnFiles[k]);

  // Both sets list the same bundles; a bundle differs between them only where the server
  // has a newer version, so every bundle the package does not ship is byte-identical in both
  // dependency manifests.
  BundleWriter package(platform), server(platform);
  for (BundleWriter* w : {&package, &server}) w->SetDownloadURL(options.downloadURL);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const LevelJob& job = jobs[i];
    const bool newer = job.groupVersion > 1;
    if (!newer) AddLevelFiles(package, *job.plan, files[i]);
    if (newer || plan.GroupOf(*job.plan).serverVersion == 1) AddLevelFiles(server, *job.plan, files[i]);
    report.levels.push_back({*job.plan, job.groupVersion, files[i].differences, files[i].rejected, files[i].faults});
    report.rejected += files[i].rejected;
    report.faults += files[i].faults;
  }
  AddDataTables(package, plan, 1, options.lang);
  AddDataTables(server, plan, plan.serverDataVersion, options.lang);

  SetRecords packageSet, serverSet;
  std::set<std::string> shipped{kDataBundle, BundleWriter::ManifestBundle};
  const int dataVersion = plan.serverDataVersion;
  packageSet.groups.push_back({kDataGroup, 1, 0, {kDataBundle, BundleWriter::ManifestBundle}, {}, {}});
  serverSet.groups.push_back({kDataGroup, dataVersion, 0, {kDataBundle, BundleWriter::ManifestBundle}, {}, {}});
  packageSet.versions[kDataBundle] = 1;
  serverSet.versions[kDataBundle] = dataVersion;
  for (const GroupPlan& g : plan.groups) {
    // The package's worlds are needed by every player and checked at start-up; the others
    // arrive when the player reaches them.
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
  // exactly when its server version is newer.
  std::map<std::string, std::string> packageFiles, serverFiles;
  Check(package.Build(packageFiles), "package set");
  Check(server.Build(serverFiles), "server set");
  CheckVersionsFollowBytes(packageFiles, packageSet.versions, serverFiles, serverSet.versions, platform);
  // The package's versions.txt lists only what the package holds: a version listed for a
  // bundle it does not ship would read as already downloaded, and the updater would never
  // fetch that world.
  for (auto it = packageSet.versions.begin(); it != packageSet.versions.end();) {
    it = shipped.count(it->first) || it->first == platform ? std::next(it) : packageSet.versions.erase(it);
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
  WriteText(options.out / "server" / kRemoteSettingsFile, DefaultRemoteSettings().dump(2) + "\n");
  WriteServerSource(options.out, {ResolvedDescription(options.content, plan), options.lang, platform, appId, appVersion,
                                  options.downloadURL});

  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const BuiltLevel& built : report.levels) levels.push_back(ReportEntry(built.plan, built.groupVersion, built.differences));
  WriteText(options.out / "report.json", levels.dump(1) + "\n");
  WriteText(options.out / "fairness.json",
            nlohmann::ordered_json{{"rejected", report.rejected.ToJson()},
                                   {"faults", {{"overlap", report.faults.overlap}, {"edge", report.faults.edge}}}}
                    .dump(2) +
                "\n");
  if (options.progress) {
    options.progress("package set: " + report.packageFolder.string());
    options.progress("server set:  " + report.serverFolder.string());
  }
  return report;
}

}  // namespace levelgen
