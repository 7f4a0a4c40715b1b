// A level's two pictures (1080 x 960 PNG) loaded through the resource facade, against
// decoding the same two files directly with SDL2_image, both side by side on the worker
// pool. The facade path includes reading and checking the bundle (size and SHA-256), the
// asset reads, decoding into RGBA textures and the sprites on two image widgets; it should
// stay within 1.3 times the direct decode. Both run in a started host with its worker
// threads; between two facade loads the pictures are released as in a running game.
//
//   build/release/bench/lumora_bench_resource_pictures

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/core/Owner.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "resources/Assets.h"
#include "resources/BundleWriter.h"
#include "resources/Bundles.h"
#include "resources/Res.h"
#include "resources/ResExtend.h"
#include "resources/ResMgr.h"
#include "resources/Utility.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 960;
const char* kGroup = "g1";
const char* kLevel = "Assets/Editor Default Resources/Lumora/g1/g1-1";

// A picture with the character of the generated ones: gradients, shapes with shading and a
// little grain, so that the PNG is neither trivial nor noise.
std::string MakePicture(const std::filesystem::path& file, int variant) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(SDL_GetError());
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  std::uint32_t seed = 12345u + static_cast<std::uint32_t>(variant);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      int grain = static_cast<int>((seed >> 24) & 7) - 3;
      double cx = x - 540.0, cy = y - 480.0;
      double ring = std::sin(std::sqrt(cx * cx + cy * cy) / 40.0);
      std::uint8_t* p = px + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch) + x * 4;
      int r = 60 + x * 150 / kWidth + static_cast<int>(ring * 30) + grain;
      int g = 90 + y * 120 / kHeight + grain;
      int b = 150 + static_cast<int>(ring * 50) - grain;
      if (((x / 120) + (y / 120) + variant) % 5 == 0) {
        r = 220 - (x % 120);
        g = 180 - (y % 120);
        b = 60;
      }
      p[0] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
      p[3] = 255;
    }
  }
  int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error(IMG_GetError());
  return engine::ReadFile(file).value();
}

struct Fixture {
  std::filesystem::path root;
  std::filesystem::path pictures[2];

  Fixture() {
    root = std::filesystem::temp_directory_path() / ("lumora-bench-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    BundleWriter writer;
    for (int i = 0; i < 2; ++i) {
      pictures[i] = root / ("g1-1-" + std::to_string(i + 1) + ".png");
      std::string bytes = MakePicture(pictures[i], i);
      writer.AddAsset(kGroup, std::string(kLevel) + "-" + std::to_string(i + 1) + ".png", std::move(bytes));
    }
    auto written = writer.Write(root / "package" / Utility::AssetBundles / Utility::GetPlatform());
    if (!written) throw std::runtime_error(written.error);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // A fresh host with the package set and a resource manager that has finished Init.
  void StartHost() const {
    engine::ResetHost();
    engine::Paths::SetPersistentDataPath(root / "data");
    engine::Paths::SetPackagePath(root / "package");
    bool done = false;
    Res::Mgr().Init([&] { done = true; }, [](const std::string& e) { throw std::runtime_error(e); });
    for (int i = 0; i < 100000 && !done; ++i) engine::FrameLoop::StepFrame(1.0 / 60.0);
    if (!done) throw std::runtime_error("resource manager did not start");
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_DirectDecodeTwoPictures(benchmark::State& state) {
  Fixture& f = fixture();
  engine::ResetHost();
  IMG_Init(IMG_INIT_PNG);
  for (auto _ : state) {
    int decoded = 0;
    for (const auto& file : f.pictures) {
      engine::WorkerPool::Run(
          [path = file.string()] {
            SDL_Surface* s = IMG_Load(path.c_str());
            int w = s ? s->w : 0;
            SDL_FreeSurface(s);
            return w;
          },
          engine::AppOwner(), [&decoded](int width) { decoded += width == kWidth; });
    }
    for (int i = 0; i < 1000000 && decoded < 2; ++i) engine::FrameLoop::StepFrame(1.0 / 60.0);
    if (decoded < 2) state.SkipWithError("direct decode failed");
  }
  engine::ResetHost();
}

// Steps frames of one second until the units and bundles of the last load are released (the
// facade lets go of idle assets after 30 seconds), as a running game would between levels.
bool ReleaseEverything() {
  for (int i = 0; i < 200 && (Assets::LiveCount() > 0 || Bundles::LiveCount() > 0); ++i)
    engine::FrameLoop::StepFrame(1.0);
  return Assets::LiveCount() == 0 && Bundles::LiveCount() == 0;
}

void BM_FacadeLoadTwoPictures(benchmark::State& state) {
  Fixture& f = fixture();
  f.StartHost();
  for (auto _ : state) {
    state.PauseTiming();
    engine::Image* first = engine::Node::Create("Picture1")->AddComponent<engine::Image>();
    engine::Image* second = engine::Node::Create("Picture2")->AddComponent<engine::Image>();
    state.ResumeTiming();

    ResExtend::LoadPNGCustom(first, std::string(kLevel) + "-1", kGroup);
    ResExtend::LoadPNGCustom(second, std::string(kLevel) + "-2", kGroup);
    for (int i = 0; i < 1000000 && !(first->sprite() && second->sprite()); ++i)
      engine::FrameLoop::StepFrame(1.0 / 60.0);

    state.PauseTiming();
    if (!first->sprite() || !second->sprite() || first->sprite()->texture->width != kWidth)
      state.SkipWithError("facade load failed");
    engine::Node::Destroy(first->node());
    engine::Node::Destroy(second->node());
    Res::Mgr().DestroyGroup(kGroup);
    if (!ReleaseEverything()) state.SkipWithError("the pictures were not released");
    state.ResumeTiming();
  }
  engine::ResetHost();
}

BENCHMARK(BM_DirectDecodeTwoPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_FacadeLoadTwoPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

// The repetitions of the two run interleaved in random order (unless told otherwise), so
// that both medians see the same load of the machine.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0) given = true;
  if (!given) args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
