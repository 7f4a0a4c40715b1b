// lumora-levelgen: builds the game's content set (pictures, rectangle files, tables,
// bundles) from the content description. Run with --help for the options.

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "levelgen/LevelMaker.h"
#include "levelgen/Pipeline.h"
#include "levelgen/Sounds.h"
#include "levelgen/UiArt.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"

namespace {

constexpr const char* kUsage =
    "usage: lumora-levelgen [options]\n"
    "  --out DIR            output folder (default: content)\n"
    "  --content FILE       content description (default: the one in tools/levelgen)\n"
    "  --lang FILE          text source (default: the one in tools/levelgen)\n"
    "  --seed N             seed instead of the description's\n"
    "  --worlds N           only the first N worlds\n"
    "  --levels N           at most N levels in each world\n"
    "  --jobs N             drawing threads (default: one per core)\n"
    "  --download-url URL   content server base URL for the manifest\n"
    "                       (default: the setting \"contentServerUrl\")\n"
    "  --settings FILE      settings file (app identifier and version name)\n"
    "  --quiet              no progress lines\n";

int Fail(const std::string& message) {
  std::cerr << "lumora-levelgen: " << message << "\n";
  return 1;
}

bool ReadJson(const std::filesystem::path& path, nlohmann::ordered_json& out, std::string& error) {
  std::string readError;
  const std::optional<std::string> text = engine::ReadFile(path, &readError);
  if (!text) {
    error = path.string() + ": cannot be read (" + readError + ")";
    return false;
  }
  out = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (out.is_discarded()) {
    error = path.string() + ": not valid JSON";
    return false;
  }
  return true;
}

std::string Count(std::size_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

bool ParseCount(const std::string& text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  levelgen::BuildOptions options;
  options.out = "content";
  std::filesystem::path contentFile = std::filesystem::path(LUMORA_LEVELGEN_DIR) / "content.json";
  std::filesystem::path langFile = std::filesystem::path(LUMORA_LEVELGEN_DIR) / "lang.json";
  std::string downloadURL;
  bool haveURL = false, quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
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
      engine::Settings::SetFile(v);
    } else if (arg == "--download-url" && value(v)) {
      downloadURL = v;
      haveURL = true;
    } else if (arg == "--seed" && value(v)) {
      if (!ParseCount(v, n)) return Fail("--seed wants a whole number, not \"" + v + "\"");
      options.limits.seed = static_cast<std::uint64_t>(n);
    } else if ((arg == "--worlds" || arg == "--levels" || arg == "--jobs") && value(v)) {
      if (!ParseCount(v, n) || n < 1 || n > 100000) return Fail(arg + " wants a count of 1 or more, not \"" + v + "\"");
      (arg == "--worlds" ? options.limits.worlds : arg == "--levels" ? options.limits.levelsPerWorld : options.jobs) =
          static_cast<int>(n);
    } else {
      std::cerr << kUsage;
      return Fail("unknown option or missing value: " + arg);
    }
  }
  options.downloadURL = haveURL ? downloadURL : engine::Settings::GetString("contentServerUrl");
  std::string error;
  nlohmann::ordered_json content;
  if (!ReadJson(contentFile, content, error) || !ReadJson(langFile, options.lang, error)) return Fail(error);
  options.content = nlohmann::json(content);
  if (!quiet) options.progress = [](const std::string& line) { std::cout << line << std::endl; };

  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  try {
    const levelgen::BuildReport report = levelgen::BuildContent(options);
    // The interface art and the sounds are built-in resources of the package.
    if (!quiet) std::cout << "drawing the interface art and synthesizing the sounds" << std::endl;
    levelgen::WriteUiArt(options.out / "package" / "ui");
    levelgen::WriteSounds(options.out / "package" / "audio");
    if (!quiet) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::ostringstream line;
      line.precision(1);
      line << std::fixed << "done: " << Count(report.plan.worlds.size(), "world") << ", "
           << Count(report.plan.levels.size(), "level") << " in " << seconds << " s";
      std::cout << line.str() << std::endl;
    }
  } catch (const levelgen::PlanError& e) {
    const std::string what = e.what();
    status = Fail((what.rfind("lang:", 0) == 0 ? langFile : contentFile).string() + ": " + what);
  } catch (const std::exception& e) {
    status = Fail(e.what());
  }
  cairo_debug_reset_static_data();
  return status;
}
