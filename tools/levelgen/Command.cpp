/*
 * Reads the tool's command line and runs one of three jobs: a level from two photos, a new version
 * of an existing server set, or a whole content build. RunCommand hands a leading "import" to
 * RunImport; otherwise it parses every option, then checks which of them may stand together, and
 * only then starts work. Import and whole build both load their texts through ReadLang. Failures
 * end as exit statuses: 2 for a bad command line or an InputError, 1 for other exceptions caught
 * from the work itself.
 */
#include "levelgen/Command.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "levelgen/Import.h"
#include "levelgen/Pipeline.h"
#include "levelgen/ServerSource.h"
#include "levelgen/ServerUpdate.h"
#include "levelgen/Sounds.h"
#include "levelgen/UiArt.h"
#include "platform/io/Files.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Settings.h"

namespace levelgen {

namespace {

// Printed to out with status 0 for --help, and to err with status 2 when a build or update option
// is not understood. The option loops below are written separately, so a new option has to be
// added in both places.
constexpr const char* kUsage =
    "usage: lumora-levelgen [options]\n"
    "       lumora-levelgen import A B --out DIR [--preview FILE] [--lang FILE]\n"
    "                       a level from two photos (PNG or JPEG) of one scene that differ in\n"
    "                       a few places: DIR becomes a content set whose package folder\n"
    "                       (DIR/package, for lumora --package-dir) plays it; --preview draws\n"
    "                       the found rectangles over the pair\n"
    "  --out DIR            output folder (default: content)\n"
    "  --content FILE       content description (default: the one in tools/levelgen)\n"
    "  --lang FILE          text source (default: the one in tools/levelgen); the texts of\n"
    "                       every FILE's-folder/lang/*.json join it, each key once\n"
    "  --seed N             seed instead of the description's\n"
    "  --worlds N           only the first N worlds\n"
    "  --levels N           at most N levels in each world\n"
    "  --jobs N             drawing threads (default: one per core; never more than the cores)\n"
    "  --download-url URL   content server base URL for the manifest\n"
    "                       (default: the setting \"contentServerUrl\")\n"
    "  --settings FILE      settings file (app identifier and version name)\n"
    "  --quiet              no progress lines\n"
    "publishing a new version of the server set that an earlier run wrote into DIR\n"
    "(the package set and the installed game stay as they are):\n"
    "  --server-update DIR  the --out folder of that run (it holds server-source.json)\n"
    "  --change-bundle NAME draw a group bundle (\"g3\") anew, or remake the tables (\"data\");\n"
    "                       the bundle's version goes one up (may be repeated)\n"
    "  --add-world THEME    add a world of that theme as a new on-demand group, with the\n"
    "                       tables and manifests that list it (may be repeated; --levels N\n"
    "                       gives its level count, else as the last world)\n"
    "exit status: 0 done, 1 the build failed, 2 bad options or an input file that is not\n"
    "valid JSON or nests deeper than 64 levels\n";

// An input file that cannot be read or has the wrong form. It does not derive from std::exception,
// so the general handlers do not catch it: callers of ReadJson and ReadLang need a handler of
// their own, which is also what gives these errors status 2 instead of 1.
struct InputError {
  std::string message;
};

// Uses the ordered JSON type so that members keep the order of the file. Both a read failure and a
// parse failure become an InputError that starts with the path.
nlohmann::ordered_json ReadJson(const std::filesystem::path& path) {
  std::string error;
  const std::optional<std::string> text = engine::ReadFile(path, &error);
  if (!text) throw InputError{path.string() + ": cannot be read (" + error + ")"};
  try {
    return engine::ParseJson<nlohmann::ordered_json>(*text);
  } catch (const nlohmann::json::exception& e) {
    throw InputError{path.string() + ": not valid JSON: " + e.what()};
  }
}

// The text source: the main file and, in name order, every lang/*.json beside it (each
// subsystem's screens keep their texts in a file of their own). A language's key given twice
// is refused, so that no file silently overrides another.
nlohmann::ordered_json ReadLang(const std::filesystem::path& path) {
  nlohmann::ordered_json lang = ReadJson(path);
  const std::filesystem::path folder = path.parent_path() / "lang";
  std::error_code ec;
  // A main file that is not an object is returned as it stands, without merging. The error_code
  // form makes a missing lang folder an ordinary case: the main file is then the whole text
  // source.
  if (!lang.is_object() || !std::filesystem::is_directory(folder, ec)) return lang;
  std::vector<std::filesystem::path> parts;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") parts.push_back(entry.path());
  // Directory iteration has no defined order. Sorting makes the merged order the same on every
  // machine, and also which file is blamed when a key is given twice.
  std::sort(parts.begin(), parts.end());
  for (const std::filesystem::path& part : parts) {
    const nlohmann::ordered_json more = ReadJson(part);
    if (!more.is_object()) throw InputError{part.string() + ": not a JSON object of languages"};
    for (const auto& [language, texts] : more.items()) {
      if (!texts.is_object()) throw InputError{part.string() + ": \"" + language + "\" is not an object of texts"};
      // Indexing adds a null entry for a language the main file does not have; the next line turns
      // it into an empty object so that keys can be looked up and added.
      nlohmann::ordered_json& into = lang[language];
      if (into.is_null()) into = nlohmann::ordered_json::object();
      for (const auto& [key, text] : texts.items()) {
        // The check runs against everything merged so far, so it catches a clash with the main
        // file as well as one with an earlier part.
        if (into.contains(key)) throw InputError{part.string() + ": " + language + " \"" + key + "\" is given twice"};
        into[key] = text;
      }
    }
  }
  return lang;
}

// Gives "1 level" but "0 levels" and "2 levels"; it suits only nouns whose plural takes a plain s.
std::string Count(std::size_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Accepts the text only when the number runs to its very end: "12" passes, while "12x", "" and
// "-1" are refused. The value is written even when the result is false, so callers must test the
// result first.
bool ParseCount(const std::string& text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0' && value >= 0;
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto fail = [&](int status, const std::string& message) {
    err << "lumora-levelgen import: " << message << "\n";
    return status;
  };
  ImportOptions options;
  options.assets = std::filesystem::path(LUMORA_LEVELGEN_DIR) / ".." / ".." / "assets";
  std::filesystem::path langFile = std::filesystem::path(LUMORA_LEVELGEN_DIR) / "lang.json";
  std::vector<std::string> photos;
  // Starts at 1 because args[0] is the word "import" itself.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--out" && hasValue) {
      options.out = args[++i];
    } else if (arg == "--preview" && hasValue) {
      options.preview = args[++i];
    } else if (arg == "--lang" && hasValue) {
      langFile = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      // An option that lacks its value also lands here, since hasValue is false for the last
      // argument. Without this branch a trailing "--out" would be taken for a photo.
      return fail(2, "unknown option or missing value: " + arg);
    } else {
      photos.push_back(arg);
    }
  }
  // Unlike the whole build, which falls back to "content", an import has no default output folder.
  if (photos.size() != 2 || options.out.empty()) return fail(2, "takes two photos and --out DIR");
  options.first = photos[0];
  options.second = photos[1];
  try {
    options.lang = ReadLang(langFile);
    const std::vector<FoundDifference> found = ImportPair(options);
    out << "found " << found.size() << " difference" << (found.size() == 1 ? "" : "s") << ":\n";
    for (const FoundDifference& f : found) {
      out << "  x " << f.rect.x << " y " << f.rect.y << " w " << f.rect.w << " h " << f.rect.h << " (" << f.pixels
          << " pixels changed)\n";
    }
    out << "content set: " << options.out.string() << " (play it with lumora --package-dir "
        << (options.out / "package").string() << ")\n";
    return 0;
  } catch (const InputError& e) {
    // A text file that cannot be read or parsed counts as bad input, status 2; trouble with the
    // photos or the import itself gives status 1 below.
    return fail(2, e.message);
  } catch (const ImportError& e) {
    return fail(1, e.what());
  } catch (const std::exception& e) {
    return fail(1, e.what());
  }
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "import") return RunImport(args, out, err);
  auto fail = [&](int status, const std::string& message) {
    err << "lumora-levelgen: " << message << "\n";
    return status;
  };
  BuildOptions options;
  options.out = "content";
  ServerUpdateOptions update;
  bool updating = false;
  std::filesystem::path contentFile = std::filesystem::path(LUMORA_LEVELGEN_DIR) / "content.json";
  std::filesystem::path langFile = std::filesystem::path(LUMORA_LEVELGEN_DIR) / "lang.json";
  std::string downloadURL;
  bool haveURL = false, quiet = false;
  std::string buildOnly;  // an option of a whole build, which an update takes from its record
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument and moves i past it. The conditions below test the option's name
    // first, so && keeps other options from swallowing an argument. At the end of the line it
    // returns false, and the option falls through to the final "missing value" branch.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    // Noted before the value is read; when several are given, the last one is named in the refusal
    // below. --levels, --jobs and --quiet are left out because an update uses them too.
    if (arg == "--out" || arg == "--content" || arg == "--lang" || arg == "--seed" || arg == "--worlds" ||
        arg == "--download-url" || arg == "--settings")
      buildOnly = arg;
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--out" && value(v)) {
      options.out = v;
    } else if (arg == "--content" && value(v)) {
      contentFile = v;
    } else if (arg == "--lang" && value(v)) {
      langFile = v;
    } else if (arg == "--settings" && value(v)) {
      // Takes effect at once, and so before "contentServerUrl" is looked up after the loop.
      engine::Settings::SetFile(v);
    } else if (arg == "--download-url" && value(v)) {
      downloadURL = v;
      haveURL = true;
    } else if (arg == "--server-update" && value(v)) {
      update.out = v;
      updating = true;
    } else if (arg == "--change-bundle" && value(v)) {
      update.changeBundles.push_back(v);
    } else if (arg == "--add-world" && value(v)) {
      update.addWorlds.push_back(v);
    } else if (arg == "--seed" && value(v)) {
      if (!ParseCount(v, n)) return fail(2, "--seed wants a whole number, not \"" + v + "\"");
      options.limits.seed = static_cast<std::uint64_t>(n);
    } else if ((arg == "--worlds" || arg == "--levels" || arg == "--jobs") && value(v)) {
      // The range keeps the cast to int exact. Zero is refused because the plan takes a limit of 0
      // as no limit, so "--worlds 0" would build every world.
      if (!ParseCount(v, n) || n < 1 || n > 100000) return fail(2, arg + " wants a count from 1 to 100000, not \"" + v + "\"");
      (arg == "--worlds" ? options.limits.worlds : arg == "--levels" ? options.limits.levelsPerWorld : options.jobs) =
          static_cast<int>(n);
    } else {
      err << kUsage;
      return fail(2, "unknown option or missing value: " + arg);
    }
  }
  // These two checks wait until the loop is over because options may come in any order:
  // --change-bundle may stand before --server-update.
  if (!updating && (!update.changeBundles.empty() || !update.addWorlds.empty()))
    return fail(2, "--change-bundle and --add-world publish an update: give --server-update DIR");
  if (updating && !buildOnly.empty())
    return fail(2, buildOnly + " does not apply to --server-update: the update takes the description, texts and "
                               "identity of the set from DIR/" + kServerSourceFile);
  // std::endl flushes after each line, so progress shows during a long build even when the output
  // is piped.
  const auto progress = [&out](const std::string& line) { out << line << std::endl; };
  const auto warning = [&err](const std::string& line) { err << "lumora-levelgen: " << line << std::endl; };

  // A steady clock, so that a change of the system time during the build cannot distort the
  // reported duration.
  const auto started = std::chrono::steady_clock::now();
  auto seconds = [&] {
    std::ostringstream text;
    text.precision(1);
    text << std::fixed << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s";
    return text.str();
  };
  try {
    if (updating) {
      // In an update --levels does not cap existing worlds; it is the level count for the worlds
      // being added.
      update.levels = options.limits.levelsPerWorld;
      update.jobs = options.jobs;
      if (!quiet) update.progress = progress;
      update.warning = warning;
      const ServerUpdateReport report = UpdateServerSet(update);
      if (!quiet) out << "done: " << Count(report.levelsDrawn, "level") << " drawn in " << seconds() << std::endl;
      return 0;
    }
    nlohmann::ordered_json content;
    // A separate try, because InputError would pass by the outer handlers, and because unreadable
    // input must end with status 2.
    try {
      content = ReadJson(contentFile);
      options.lang = ReadLang(langFile);
    } catch (const InputError& e) {
      return fail(2, e.message);
    }
    // The conversion gives up the file's member order: plain json keeps its object keys sorted.
    options.content = nlohmann::json(content);
    // haveURL, not an empty string, decides: a URL given on the command line wins over the setting
    // even when it is empty.
    options.downloadURL = haveURL ? downloadURL : engine::Settings::GetString("contentServerUrl");
    if (!quiet) options.progress = progress;
    options.warning = warning;
    const BuildReport report = BuildContent(options);
    if (!quiet) {
      const RuleCounts& r = report.rejected;
      out << "fairness: redrew " << r.colourBlind << " changes a red-green colour blind player would not see, "
          << r.symmetricMirror << " mirrors of alike sides, " << r.overlap << " objects through others, " << r.edge
          << " across the edge, " << r.tooSmall << " below the visible floor; the finished pairs have "
          << report.faults.overlap << " overlaps and " << report.faults.edge << " edge-clipped objects" << std::endl;
    }
    // The interface art and the sounds are built-in resources of the package.
    if (!quiet) out << "drawing the interface art and synthesizing the sounds" << std::endl;
    // Reached only after BuildContent has returned, so a build that throws writes neither the art
    // nor the sounds.
    WriteUiArt(options.out / "package" / "ui");
    WriteSounds(options.out / "package" / "audio");
    if (!quiet) {
      out << "done: " << Count(report.plan.worlds.size(), "world") << ", " << Count(report.plan.levels.size(), "level")
          << " in " << seconds() << std::endl;
    }
  } catch (const PlanError& e) {
    const std::string what = e.what();
    // An update takes its description and texts from the one recorded file, so that file is named
    // whatever the message says.
    if (updating) return fail(1, (update.out / kServerSourceFile).string() + ": " + what);
    // The start of the message tells which input is at fault. "lang: ..." puts the text source's
    // path in front, anything else the description's, as with "content: world 2: ...". Messages of
    // PlanError must keep these prefixes for the right file to be named.
    return fail(1, (what.rfind("lang:", 0) == 0 ? langFile : contentFile).string() + ": " + what);
  } catch (const std::exception& e) {
    return fail(1, e.what());
  }
  return 0;
}

}  // namespace levelgen
