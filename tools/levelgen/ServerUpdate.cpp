/*
 * Publishes the next version of a server set from its saved description and the bundles already on
 * disk. It plans the content, assigns versions, draws the levels of new or redrawn groups, and
 * copies the other groups from their published files. Everything is packed in memory and compared
 * with the old bytes before the folder is written, because copying and comparing both read the
 * files that writing replaces. A previous version of 0 stands for a bundle that is not published
 * yet, and that value decides what gets drawn.
 */
#include "levelgen/ServerUpdate.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "levelgen/Pipeline.h"
#include "levelgen/ServerSource.h"
#include "levelgen/Tables.h"
#include "platform/io/JsonRead.h"
#include "resources/BundleArchive.h"

namespace levelgen {

namespace fs = std::filesystem;

namespace {

// Takes its defaults from the last world, so worlds must not be empty. If that world unlocks at 40
// stars, the new one unlocks at 60.
nlohmann::json AddedWorld(const nlohmann::json& worlds, const std::string& theme, int levels) {
  const nlohmann::json& last = worlds.back();
  nlohmann::json w;
  w["theme"] = theme;
  w["levels"] = levels > 0 ? levels : last.value("levels", 20);
  std::string key = "WORLD_" + theme;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  w["nameKey"] = key;
  w["unlockStar"] = last.value("unlockStar", 0) + 20;
  w["difficulty"] = last.value("difficulty", std::string("hard"));
  w["blockColor"] = "FFFFFFFF";
  // When several worlds share the theme, the last one with a colour wins; white remains if none
  // has one.
  for (const nlohmann::json& other : worlds) {  // the colour of a world with the same theme
    if (other.value("theme", std::string()) == theme && other.contains("blockColor")) w["blockColor"] = other["blockColor"];
  }
  return w;
}

// Every entry of a bundle file of the earlier set, to pack again unchanged.
void CopyBundle(BundleWriter& writer, const std::string& name, const fs::path& file) {
  std::string error;
  const auto archive = BundleArchive::OpenFile(file.string(), &error);
  if (!archive) throw BuildError(file.string() + ": not a bundle (" + error + ")");
  for (const std::string& entry : archive->Entries()) {
    std::optional<std::string> bytes = archive->Read(entry, &error);
    // Skipping an unreadable entry would pack the group incomplete under an unchanged version, so
    // the update stops instead.
    if (!bytes) throw BuildError(file.string() + ": " + entry + " cannot be read (" + error + ")");
    writer.AddAsset(name, entry, std::move(*bytes));
  }
}

}  // namespace

ServerUpdateReport UpdateServerSet(const ServerUpdateOptions& options) {
  if (options.changeBundles.empty() && options.addWorlds.empty())
    throw BuildError("nothing to publish: name a bundle to change or a world to add");
  ServerSource source = ReadServerSource(options.out);
  const fs::path folder = source.ServerFolder(options.out);
  const std::map<std::string, int> previous = ReadVersionsFile(folder / "versions.txt");
  auto previousVersion = [&](const std::string& name) {
    const auto it = previous.find(name);
    return it == previous.end() ? 0 : it->second;
  };

  // The description with the added worlds; the versions come from the published set.
  nlohmann::json description = source.content;
  if (!description.contains("worlds") || !description["worlds"].is_array() || description["worlds"].empty())
    throw BuildError(fs::path(options.out / kServerSourceFile).string() + ": the description has no worlds");
  // Each added world is appended before the next is made, so the next one builds on it: after a
  // last world at 40 stars, two additions unlock at 60 and 80.
  for (const std::string& theme : options.addWorlds)
    description["worlds"].push_back(AddedWorld(description["worlds"], theme, options.levels));
  // The same description is saved again at the end, so the member is gone from the stored source
  // too.
  description.erase("server");
  ContentPlan plan = MakeContentPlan(description);
  // The result is dropped, as AddDataTables builds the tables again. Running it here lets an
  // exception about the texts surface before time is spent on drawing.
  MakeLangTables(source.lang, plan);

  std::set<std::string> groupNames;
  for (const GroupPlan& g : plan.groups) groupNames.insert(g.name);
  std::set<std::string> redraw;
  bool changeData = !options.addWorlds.empty();
  for (const std::string& name : options.changeBundles) {
    if (name == kDataBundle) {
      changeData = true;
    } else if (name == BundleWriter::ManifestBundle || name == source.platform) {
      // Both of these get a higher version further down in any case, so naming them would ask for
      // nothing.
      throw BuildError("bundle " + name + " is written anew with every update; name a group or \"data\"");
    } else if (groupNames.count(name) && previousVersion(name) > 0) {
      // A group belonging to a world added in this run has no published version and is refused
      // below. Naming a group twice has no further effect, since redraw is a set.
      redraw.insert(name);
    } else {
      std::string known = kDataBundle;
      for (const std::string& g : groupNames) {
        if (previousVersion(g) > 0) known += ", " + g;
      }
      throw BuildError("no bundle " + name + " in the published set (known: " + known + ")");
    }
  }

  // New groups start at version 1, redrawn ones go one up; a group's drawing follows its
  // version.
  ServerUpdateReport report;
  report.serverFolder = folder;
  std::vector<LevelJob> jobs;
  for (GroupPlan& g : plan.groups) {
    const int before = previousVersion(g.name);
    // A group at version 3 goes to 4 when redrawn and stays at 3 otherwise.
    g.serverVersion = before == 0 ? 1 : before + (redraw.count(g.name) ? 1 : 0);
    report.versions[g.name] = g.serverVersion;
  }
  for (const LevelPlan& level : plan.levels) {
    const GroupPlan& g = plan.GroupOf(level);
    // The choice is made per group, so a drawn group has all its levels in jobs and needs nothing
    // from its old bundle. Jobs point into plan.levels, which must not be resized from here on.
    if (previousVersion(g.name) == 0 || redraw.count(g.name)) jobs.push_back({&level, g.serverVersion});
  }
  // A set without a recorded data version counts as being at 1, so a change takes it to 2.
  const int dataVersion = std::max(1, previousVersion(kDataBundle)) + (changeData ? 1 : 0);
  plan.serverDataVersion = dataVersion;
  report.versions[kDataBundle] = dataVersion;

  const int threads = DrawingThreads(options.jobs, options.warning ? options.warning : options.progress);
  if (options.progress) {
    options.progress("publishing a new server set in " + folder.string() + ": drawing " + std::to_string(jobs.size()) +
                     " levels on " + std::to_string(threads) + " threads");
  }
  const std::vector<LevelFiles> files = DrawAll(plan, jobs, threads, options.progress);
  report.levelsDrawn = jobs.size();

  BundleWriter writer(source.platform);
  writer.SetDownloadURL(source.downloadURL);
  std::set<std::string> drawn;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    AddLevelFiles(writer, *jobs[i].plan, files[i]);
    drawn.insert(jobs[i].plan->groupName);
  }
  for (const GroupPlan& g : plan.groups) {
    // Groups that were not drawn still have to be in the writer, so their published entries are
    // packed again.
    if (!drawn.count(g.name)) CopyBundle(writer, g.name, folder / g.name);
  }
  AddDataTables(writer, plan, dataVersion, source.lang);

  SetRecords records;
  records.groups.push_back({kDataGroup, dataVersion, 0, {kDataBundle, BundleWriter::ManifestBundle}, {}, {}});
  for (const GroupPlan& g : plan.groups)
    records.groups.push_back({g.name, g.serverVersion, g.inPackage ? 0 : 1, {g.name}, {}, {}});
  for (const BundleGroup& g : records.groups) writer.AddGroup(g);
  records.versions = report.versions;
  // Every update changes the manifest (a group's version code, a new group) and so the
  // dependency manifest.
  const int manifestVersion = std::max(1, previousVersion(BundleWriter::ManifestBundle)) + 1;
  records.versions[BundleWriter::ManifestBundle] = manifestVersion;
  // The platform's version goes up by at least one and does not fall behind the manifest's: with
  // the manifest going from 4 to 5 and the platform at 6, it becomes 7.
  records.versions[source.platform] = std::max(manifestVersion, previousVersion(source.platform) + 1);
  report.versions = records.versions;

  std::map<std::string, std::string> built, before;
  Check(writer.Build(built), "server set");
  for (const auto& [name, bytes] : built) {
    // A file that does not exist yet is left out of before, and the check then counts it as
    // changed.
    std::optional<std::string> old = engine::ReadFile(folder / name);
    if (old) before[name] = std::move(*old);
  }
  // A copied group must pack to the bytes it had, since its version stays; a redrawn group must
  // differ. Either mismatch throws here, while the folder is still untouched.
  CheckVersionsFollowBytes(before, previous, built, records.versions, source.platform);

  std::set<std::string> rewrite;
  for (const auto& [name, version] : records.versions) {
    if (version != previousVersion(name)) {
      report.changed[name] = version;
      if (name != source.platform && name != BundleWriter::ManifestBundle) rewrite.insert(name);
    }
  }
  if (options.progress) options.progress("packing bundles");
  Check(writer.Write(folder, rewrite), "server set");
  WriteRecords(folder, records);

  // Stored after the set itself, so the next update plans with the worlds added now and finds
  // their groups published.
  source.content = ResolvedDescription(description, plan);
  WriteServerSource(options.out, source);

  // The authors' report gains the levels drawn now.
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  if (const std::optional<std::string> text = engine::ReadFile(options.out / "report.json")) {
    // A report that does not parse, or is not an array, is replaced by a new list rather than
    // failing an update that is already published.
    levels = engine::TryParseJson<nlohmann::ordered_json>(*text);
    if (!levels.is_array()) levels = nlohmann::ordered_json::array();
  }
  // Entries are appended without removing earlier ones, so a redrawn level is listed once more
  // with its new version.
  for (std::size_t i = 0; i < jobs.size(); ++i) levels.push_back(ReportEntry(*jobs[i].plan, jobs[i].groupVersion, files[i].differences));
  WriteText(options.out / "report.json", levels.dump(1) + "\n");
  if (options.progress) {
    std::string changed;
    for (const auto& [name, version] : report.changed) changed += (changed.empty() ? "" : ", ") + name + ":" + std::to_string(version);
    options.progress("server set updated: " + changed);
  }
  return report;
}

}  // namespace levelgen
