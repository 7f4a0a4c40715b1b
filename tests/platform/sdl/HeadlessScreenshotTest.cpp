// Offscreen frames: their size follows the screen, and a screenshot is a PNG of the frame
// that reads back with the same pixels.

#include <SDL_image.h>

#include "RenderFixture.h"
#include "platform/device/Device.h"

namespace rendertest {
namespace {

class HeadlessTest : public RenderTest {};

TEST_F(HeadlessTest, FrameTakesTheScreenSize) {
  EXPECT_EQ(Frame().width(), 1080);
  EXPECT_EQ(Frame().height(), 1920);
  // The old frame is dropped first, so the next Frame() call has to make one at the new size.
  frame_.reset();
  engine::Device::SetScreenSize(720, 1280);
  EXPECT_EQ(Frame().width(), 720);
  EXPECT_EQ(Frame().height(), 1280);
}

TEST_F(HeadlessTest, ScreenshotIsAPngOfTheFrame) {
  Node* canvas = MakeCanvas("canvas");
  MakeImage("left", canvas, {-300, 500}, {300, 300})->SetColor({1, 0.5f, 0, 1});
  auto* half = MakeImage("half", canvas, {200, -400}, {400, 200});
  half->SetColor({0, 0.4f, 1, 0.5f});
  // Half transparency and a slanted edge put blended colours in the frame, beside the plain ones.
  half->node()->rect().SetLocalRotation(20);
  Draw();
  std::filesystem::path file = DataDir() / "shots" / "frame.png";
  std::filesystem::create_directories(file.parent_path());
  std::string error;
  ASSERT_TRUE(Frame().Screenshot(file, &error)) << error;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 means red, green, blue, alpha in memory order on any machine, which the px[0] to px[3]
  // reads below rely on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 1080);
  EXPECT_EQ(rgba->h, 1920);
  // The first two points are the images' centres, measured from the canvas centre (540, 960): 540
  // - 300 and 960 + 500 give (240, 1460). The others lie at the frame's corners.
  for (Vector2 p : {Vector2{240, 1460}, Vector2{740, 560}, Vector2{10, 10}, Vector2{1079, 1919}}) {
    // Screen y grows upwards and PNG rows downwards, so y 1460 is row 459. Rows are stepped by
    // pitch, which may exceed four bytes per pixel.
    int x = static_cast<int>(p.x), row = 1919 - static_cast<int>(p.y);
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch + x * 4;
    Pixel want = At(p);
    EXPECT_EQ((Pixel{px[0], px[1], px[2], px[3]}), want) << p.x << "," << p.y << " " << Show(want);
  }
  SDL_FreeSurface(rgba);
}

TEST_F(HeadlessTest, ScreenshotThatCannotBeWrittenSaysWhy) {
  Draw();
  // A folder stands where the file should go.
  std::filesystem::path file = DataDir() / "frame.png";
  // The child keeps the folder from being empty, so it cannot simply be replaced by a file.
  std::filesystem::create_directories(file / "inside");
  std::string error;
  EXPECT_FALSE(Frame().Screenshot(file, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace rendertest
