// Textures reach the renderer once: from their decoded pixels, or from their PNG or JPEG
// file in the package folder on first use; one that cannot be loaded is reported once and
// draws nothing.

#include <SDL_image.h>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/headless/PngWriter.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

namespace rendertest {
namespace {

// Red is full and blue is zero, so swapping those two channels would turn the colour blue-ish and
// fail the comparisons.
const Color kOrange{1, 0.5f, 0, 1};

// A 16 × 16 picture of one colour written as a file; false when it cannot be written.
bool WritePicture(const std::filesystem::path& file, Color c, bool jpeg) {
  Pixel p = ToPixel(c);
  // RGBA32 names the byte order red, green, blue, alpha on every platform, so the same constant
  // describes the pixels again when they go to WritePng.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, p.r, p.g, p.b, p.a));
  // IMG_SaveJPG returns 0 on success while WritePng's result is used directly as a bool, hence the
  // comparison on one branch only. The result is kept in a variable so that the surface is freed
  // whether or not the save worked.
  bool ok = jpeg ? IMG_SaveJPG(s, file.string().c_str(), 95) == 0
                 : engine::WritePng(file, s->pixels, s->w, s->h, s->pitch, SDL_PIXELFORMAT_RGBA32);
  SDL_FreeSurface(s);
  return ok;
}

// Builds a sprite whose texture has a path and a size but no decoded pixels, so drawing it has to
// go through the file. The size is only declared here: nothing compares it with the file, so
// callers pass 16 to match WritePicture. The sprite's rectangle covers the whole texture.
std::shared_ptr<engine::Sprite> FileSprite(const std::string& path, int size) {
  auto texture = std::make_shared<engine::Texture>();
  texture->path = path;
  texture->width = size;
  texture->height = size;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->rect = {0, 0, static_cast<float>(size), static_cast<float>(size)};
  sprite->texture = texture;
  return sprite;
}

TEST_F(RenderTest, PicturesAreDecodedFromTheirFileOnFirstUse) {
  for (bool jpeg : {false, true}) {
    Restart();
    // The sprite's path is relative to the package folder, so this has to be the folder the
    // picture is written into.
    engine::Paths::SetPackagePath(DataDir());
    std::string name = jpeg ? "pictures/photo.jpg" : "pictures/photo.png";
    std::filesystem::create_directories(DataDir() / "pictures");
    ASSERT_TRUE(WritePicture(DataDir() / name, kOrange, jpeg));
    Image* image = MakeImage("photo", MakeCanvas("canvas"), {0, 0}, {300, 300});
    image->SetSprite(FileSprite(name, 16));
    Draw();
    // The tolerance of 8 leaves room for JPEG, which is lossy even at quality 95. The sampled
    // point is the centre of the 300 × 300 image.
    EXPECT_TRUE(Near(At({540, 960}), ToPixel(kOrange), 8)) << name << " " << Show(At({540, 960}));
    EXPECT_NE(image->sprite()->texture->backendData, nullptr);
  }
}

// Compares the address held in backendData between draws: an unchanged address means the second
// draw reused the first upload. The raw pointer serves as an identity only, since the texture
// keeps the ownership.
TEST_F(RenderTest, TextureIsUploadedOnceAndAgainForANewRenderer) {
  Image* image = MakeImage("picture", MakeCanvas("canvas"), {0, 0}, {200, 200});
  image->SetSprite(ColourSprite(kOrange));
  const auto& texture = image->sprite()->texture;
  Draw();
  void* first = texture->backendData.get();
  ASSERT_NE(first, nullptr);
  Draw();
  EXPECT_EQ(texture->backendData.get(), first);
  // A new frame (possibly at the old one's address) uploads its own copy and draws it.
  frame_.reset();
  // The old frame is destroyed before this one is made, so the texture has outlived the renderer
  // it was first uploaded to.
  frame_ = std::make_unique<engine::OffscreenFrame>();
  Draw();
  EXPECT_TRUE(Near(At({540, 960}), ToPixel(kOrange)));
}

// Draws one texture alternately through two live renderers. Were there a single upload slot, each
// renderer would replace the other's entry, and the addresses taken after the first round would no
// longer match after the second.
TEST_F(RenderTest, TwoRenderersDrawingTheSameTextureKeepTheirOwnUploads) {
  Image* image = MakeImage("picture", MakeCanvas("canvas"), {0, 0}, {200, 200});
  image->SetSprite(ColourSprite(kOrange));
  engine::Texture& texture = *image->sprite()->texture;
  // Half the main frame's width and height, so the centre that is (540, 960) there is (270, 480)
  // here.
  auto other = std::make_unique<engine::OffscreenFrame>(540, 960);
  Draw();
  other->Render();
  SDL_Texture* mine = Frame().renderer().textures().Get(texture).texture;
  SDL_Texture* theirs = other->renderer().textures().Get(texture).texture;
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(mine, theirs);
  Draw();
  other->Render();
  EXPECT_EQ(Frame().renderer().textures().Get(texture).texture, mine);
  EXPECT_EQ(other->renderer().textures().Get(texture).texture, theirs);
  EXPECT_TRUE(Near(other->PixelAt(270, 480), ToPixel(kOrange)));
  // One going leaves the other's upload drawing.
  other.reset();
  // The texture is still shared with the scene after the other renderer is destroyed, so this draw
  // shows that the teardown released only that renderer's own entry.
  Draw();
  EXPECT_EQ(Frame().renderer().textures().Get(texture).texture, mine);
  EXPECT_TRUE(Near(At({540, 960}), ToPixel(kOrange)));
}

TEST_F(RenderTest, PictureThatCannotBeLoadedIsReportedOnceAndDrawsNothing) {
  engine::Paths::SetPackagePath(DataDir());
  ASSERT_TRUE(engine::WriteFileAtomically(DataDir() / "broken.png", "not a picture"));
  Node* canvas = MakeCanvas("canvas");
  // Two different failures: the first name has no file at all, the second has one whose contents
  // cannot be decoded.
  for (const char* name : {"missing.png", "broken.png"}) {
    Image* image = MakeImage(name, canvas, {0, 0}, {200, 200});
    image->SetSprite(FileSprite(name, 16));
  }
  // Capturing starts before the first draw because that is when the files are looked for. The
  // second draw would raise the counts to 2 if the failure were not remembered.
  engine::LogCapture log;
  Draw();
  Draw();
  EXPECT_EQ(log.Count("missing.png"), 1u);
  EXPECT_EQ(log.Count("broken.png"), 1u);
  // Both images are centred on this point, so opaque black here means neither put anything over
  // the background.
  EXPECT_TRUE(Near(At({540, 960}), Pixel{0, 0, 0, 255}));
}

TEST_F(RenderTest, SpriteDrawsItsOwnPartOfASharedTexture) {
  // Left half red, right half blue, top row (of 8) green: a sprite of each.
  auto texture = MakeTexture(16, 8, [](int x, int y) {
    // The callback counts rows from the top, while sprite rectangles count from the bottom. In
    // this texture of height 8, row 0 here is therefore y 7 in the rectangle of the third case.
    if (y == 0) return Color{0, 1, 0, 1};
    return x < 8 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
  });
  struct Case {
    engine::Rect rect;  // texture pixels from the bottom-left
    Color expected;
  };
  const Case cases[] = {
      {{0, 0, 8, 7}, {1, 0, 0, 1}}, {{8, 0, 8, 7}, {0, 0, 1, 1}}, {{0, 7, 16, 1}, {0, 1, 0, 1}}};
  for (const Case& c : cases) {
    Restart();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = c.rect;
    Image* image = MakeImage("part", MakeCanvas("canvas"), {0, 0}, {300, 300});
    image->SetSprite(sprite);
    Draw();
    // The image spans 390 to 690 across and 810 to 1110 down, so two of the points lie 10 pixels
    // inside opposite corners. Eight texels over 300 pixels make 37.5 pixels each, so those points
    // fall in the outer half of an edge texel, where colour bleeding in from a neighbouring part
    // would show.
    for (Vector2 p : {Vector2{400, 820}, Vector2{540, 960}, Vector2{680, 1100}})
      EXPECT_TRUE(Near(At(p), ToPixel(c.expected))) << c.rect.x << "," << c.rect.y << " at " << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace rendertest
