/*
 * Makes small one-colour pictures through SDL2_image and gives each resource test its own package
 * folder, bundle paths and bounded frame stepping. SetUp points the engine's package path at a
 * folder under the test's data folder, and the bundle helpers build on that path or on the
 * persistent data path. Asynchronous work is driven from the test itself: Pump drains the worker
 * pool and then steps a frame, PumpUntil repeats this until a condition holds, and
 * InitializeAssets turns the two callbacks of the asset start-up into one returned text.
 */
#include "ResourceTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <stdexcept>

#include "platform/core/FrameLoop.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "resources/Assets.h"
#include "resources/Utility.h"

namespace restest {
namespace {

std::string saveSurface(SDL_Surface* surface, bool jpeg) {
  static int counter = 0;
  // The process id keeps test processes apart and the counter keeps calls apart: the third call in
  // process 812, for a PNG, writes lumora-res-812-2.png.
  auto file = std::filesystem::temp_directory_path() /
              ("lumora-res-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + (jpeg ? ".jpg" : ".png"));
  int rc = jpeg ? IMG_SaveJPG(surface, file.c_str(), 90) : IMG_SavePNG(surface, file.c_str());
  // The surface is owned here and freed before the result is checked, so a failed save releases it
  // too.
  SDL_FreeSurface(surface);
  if (rc != 0) throw std::runtime_error(std::string("cannot write picture: ") + IMG_GetError());
  auto bytes = engine::ReadFile(file);
  std::filesystem::remove(file);
  if (!bytes) throw std::runtime_error("cannot read picture back");
  return *bytes;
}

SDL_Surface* filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(std::string("cannot make surface: ") + SDL_GetError());
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  // A marker in the top-left corner shows that rows are kept top to bottom.
  SDL_Rect corner{0, 0, 1, 1};
  SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  return s;
}

}  // namespace

std::string PngBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return saveSurface(filled(width, height, r, g, b), false);
}

std::string JpegBytes(int width, int height) { return saveSurface(filled(width, height, 40, 120, 200), true); }

void ResourcesTest::SetUp() {
  HostTest::SetUp();
  package_ = DataDir() / "package";
  std::filesystem::create_directories(package_);
  engine::Paths::SetPackagePath(package_);
}

void ResourcesTest::TearDown() {
  // Jobs still running finish before the base class takes the host down under them.
  engine::WorkerPool::WaitIdle();
  HostTest::TearDown();
}

std::filesystem::path ResourcesTest::PackageBundles() const {
  return package_ / Utility::AssetBundles / Utility::GetPlatform();
}

std::filesystem::path ResourcesTest::DownloadedBundles() const {
  return engine::Paths::PersistentDataPath() / Utility::AssetBundles / Utility::GetPlatform();
}

void ResourcesTest::WritePackage(const BundleWriter& writer) {
  auto written = writer.Write(PackageBundles());
  ASSERT_TRUE(written) << written.error;
}

void ResourcesTest::WritePackage(const BundleWriter& writer, const std::set<std::string>& only) {
  auto written = writer.Write(PackageBundles(), only);
  ASSERT_TRUE(written) << written.error;
}

std::string ResourcesTest::InitializeAssets() {
  bool done = false;
  std::string error;
  Assets::Initialize([&] { done = true; },
                     [&](const std::string& e) {
                       done = true;
                       // An empty text means success to the caller, so a failure without a message
                       // gets one.
                       error = e.empty() ? "(empty error)" : e;
                     });
  if (!PumpUntil([&] { return done; })) return "Assets::Initialize did not finish";
  return error;
}

bool ResourcesTest::PumpUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Pump();
  }
  // Checked once more, because the last frame stepped may be the one that met the condition.
  return done();
}

void ResourcesTest::Pump(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine::WorkerPool::WaitIdle();
    engine::FrameLoop::StepFrame(1.0 / 60.0);
  }
}

}  // namespace restest
