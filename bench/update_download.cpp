// A 50 MB bundle downloaded over loopback through the hot updater (HEAD, ranged GET streamed
// to the staged file, SHA-256 on a worker, the check against the dependency manifest,
// the move into place and the manifest re-read), against libcurl's easy interface fetching
// the same file to disk in the same run. The updater runs in headless frames stepped back to
// back; the figure that matters for the game is the main thread's work per frame during the
// download, which must stay under 2 ms, while the throughput shows what the frame budget
// costs against a plain transfer.
//
//   build/release/bench/lumora_bench_update_download [megabytes]

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/io/Files.h"
#include "platform/io/HttpDownload.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "resources/Assets.h"
#include "resources/BundleWriter.h"
#include "resources/UpdateControl.h"
#include "resources/Utility.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string Noise(std::size_t size) {
  std::mt19937_64 random(5);
  std::string out(size, '\0');
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint64_t v = random();
    std::memcpy(out.data() + i, &v, 8);
  }
  return out;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "update_download: %s\n", what.c_str());
  std::exit(1);
}

void WriteSet(const fs::path& folder, const std::string& big, const std::string& versions) {
  BundleWriter writer;
  writer.AddAsset("data", "Assets/Resource/Data/table.bytes", "table");
  // A picture entry is stored, not deflated: the bundle is the size of its content.
  writer.AddAsset("big", "Assets/Resource/big/pic.png", big);
  writer.AddGroup({.groupName = "Data", .versionCode = 1, .groupType = 0, .bundles = {"data", "manifest"}});
  writer.AddGroup({.groupName = "big", .versionCode = 1, .groupType = 0, .bundles = {"big"}});
  if (auto written = writer.Write(folder); !written) Fail(written.error);
  nlohmann::json groups = nlohmann::json::array();
  groups.push_back(BundleGroup{.groupName = "Data", .versionCode = 1, .groupType = 0, .bundles = {"data", "manifest"}});
  groups.push_back(BundleGroup{.groupName = "big", .versionCode = 1, .groupType = 0, .bundles = {"big"}});
  engine::WriteFileAtomically(folder / "versions.txt", versions);
  engine::WriteFileAtomically(folder / "group.json", groups.dump());
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 50;
  const fs::path root = fs::temp_directory_path() / ("lumora-bench-update-" + std::to_string(::getpid()));
  fs::create_directories(root);
  engine::ResetHost();
  engine::Paths::SetPersistentDataPath(root / "data");
  engine::Paths::SetPackagePath(root / "package");

  // The project's own content server (it answers HEAD from the file's size and streams
  // ranges from the file); httplib's folder mount reads the whole file for every request,
  // a HEAD included.
  fs::create_directories(root / "server");
  devserver::DevServerOptions serverOptions;
  serverOptions.content = root / "server";
  std::unique_ptr<devserver::DevServer> server = devserver::MakeDevServer(serverOptions);
  const std::optional<int> port = server->Start(0);
  if (!port) Fail("cannot serve the folder");
  const std::string base = "http://127.0.0.1:" + std::to_string(*port) + "/content";
  engine::Settings::SetValues({{"contentServerUrl", base}, {"packageId", "com.bench.lumora"}, {"appVersion", "1.0.0"}});

  WriteSet(root / "package" / Utility::AssetBundles / Utility::GetPlatform(), "old", "data:1\nmanifest:1\nbig:1\n");
  const fs::path serverFolder = root / "server/content/Linux/com.bench.lumora/v1.0.0";
  WriteSet(serverFolder, Noise(megabytes * 1024 * 1024), "data:1\nmanifest:1\nbig:2\n");
  const auto bigSize = static_cast<double>(fs::file_size(serverFolder / "big"));

  // The updater, frames back to back.
  bool initialised = false;
  Assets::Initialize([&] { initialised = true; }, [](const std::string& e) { Fail("initialize: " + e); });
  for (int i = 0; i < 1000 && !initialised; ++i) engine::FrameLoop::StepFrame(1.0 / 60);
  UpdateControl control;
  control.LoadRecords();
  bool checked = false;
  control.InitGroups();
  control.CheckVersion([&](const VersionInfo& info) { checked = info.IsUpdate(); },
                       [](const std::string& e) { Fail("check: " + e); });
  for (int i = 0; i < 5000 && !checked; ++i) {
    engine::FrameLoop::StepFrame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!checked) Fail("the check found nothing to update");

  bool finished = false;
  std::string error;
  std::vector<double> frames;
  // The longest frame by the state the running file was in, split into the updater's step
  // (Update) and the rest of the frame (main-thread queue: network and worker results).
  struct Longest {
    double frame = 0, update = 0, rest = 0, total = 0;
    int frames = 0;
  };
  std::map<std::string, Longest> longest;
  control.StartUpdateRes([&] { finished = true; }, [&](const std::string& e) {
    finished = true;
    error = e;
  });
  const auto start = Clock::now();
  while (!finished && Seconds(Clock::now() - start) < 300) {
    const auto frameStart = Clock::now();
    const bool downloading = control._isDownload;
    const std::string before = control._download ? Download::StateName(control._download->state) : "none";
    control.Update();
    const auto updated = Clock::now();
    engine::FrameLoop::StepFrame(1.0 / 60);
    const auto frameEnd = Clock::now();
    frames.push_back(Seconds(frameEnd - frameStart) * 1000);
    // The frame in which the last file finished checks and installs everything; the frames
    // after it wait for the records and re-read the manifest.
    const std::string kind = !downloading           ? "after completion (records, manifest re-read)"
                             : !control._isDownload ? "completion (checks, install)"
                                                    : before;
    Longest& l = longest[kind];
    l.frame = std::max(l.frame, frames.back());
    l.update = std::max(l.update, Seconds(updated - frameStart) * 1000);
    l.rest = std::max(l.rest, Seconds(frameEnd - updated) * 1000);
    l.total += frames.back();
    ++l.frames;
  }
  const double updaterSeconds = Seconds(Clock::now() - start);
  if (!error.empty() || !finished) Fail("update: " + (error.empty() ? std::string("did not finish") : error));

  // libcurl easy, the same file to disk.
  const fs::path curlFile = root / "curl-copy";
  CURL* easy = curl_easy_init();
  std::FILE* out = std::fopen(curlFile.c_str(), "wb");
  const std::string url = base + "/Linux/com.bench.lumora/v1.0.0/big";
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, out);
  const auto curlStart = Clock::now();
  const CURLcode code = curl_easy_perform(easy);
  std::fclose(out);
  const double curlSeconds = Seconds(Clock::now() - curlStart);
  // The server's answer to a HEAD of the bundle, what the updater waits for before each file.
  curl_easy_reset(easy);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  const auto headStart = Clock::now();
  curl_easy_perform(easy);
  const double headSeconds = Seconds(Clock::now() - headStart);
  curl_easy_cleanup(easy);
  if (code != CURLE_OK || fs::file_size(curlFile) != fs::file_size(serverFolder / "big")) Fail("curl fetch failed");

  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  auto percentile = [&](double p) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))]; };
  double sum = 0;
  for (double f : frames) sum += f;
  const double mb = bigSize / (1024.0 * 1024.0);
  std::printf("bundle: %.1f MB over loopback, frame budget %.2f ms\n", mb, engine::HttpDownload::FrameBudget() * 1000);
  std::printf("updater: %.3f s, %.1f MB/s (HEAD, ranged GET to file, SHA-256, check, install, records, manifest re-read)\n",
              updaterSeconds, mb / updaterSeconds);
  std::printf("curl easy to disk: %.3f s, %.1f MB/s; the updater reaches %.2fx\n", curlSeconds, mb / curlSeconds,
              curlSeconds / updaterSeconds);
  std::printf("curl HEAD of the bundle: %.1f ms\n", headSeconds * 1000);
  std::printf("main thread per frame during the update (%zu frames): mean %.3f ms, p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
              frames.size(), sum / static_cast<double>(frames.size()), percentile(0.5), percentile(0.99), sorted.back());
  double worst = 0;
  for (const auto& [kind, l] : longest) {
    std::printf("  %s: %d frames, %.1f ms in all; longest frame %.3f ms (longest Update %.3f ms, longest rest of a "
                "frame %.3f ms)\n",
                kind.c_str(), l.frames, l.total, l.frame, l.update, l.rest);
    worst = std::max(worst, l.frame);
  }
  // What a record write costs where it runs now (a worker): an fsync'd atomic replace.
  const auto recordStart = Clock::now();
  engine::WriteFileAtomically(root / "record-probe.txt", "big=2\nLinux=\n");
  std::printf("one synced record write (now on a worker): %.3f ms\n", Seconds(Clock::now() - recordStart) * 1000);
  const bool within = worst < 2.0;
  std::printf("%s: the longest frame of the whole update is %s 2 ms\n", within ? "PASS" : "FAIL",
              within ? "under" : "over");

  engine::ResetHost();
  server->Stop();
  fs::remove_all(root);
  return within ? 0 : 1;
}
