#pragma once
// What a drawn frame looked like, to tell whether the next one would look the same: every
// item of the draw list with what it draws (kind, corners and transform, colour, sprite and
// texture with the sprite's rectangle and borders and whether the pixels are in, fill, clip,
// whether its camera culls it, the graphic and its look revision), the clear colour, the
// target and screen sizes and the viewport, and the last redraw request. Nothing is kept
// alive by it: sprites and textures are held weakly, graphics by their revision, which no
// other graphic ever has.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/CanvasRenderer.h"

namespace engine {

// Besides the draw list, what decides how a frame looks.
struct FrameSetting {
  Color clear;
  int targetWidth = 0, targetHeight = 0;
  int screenWidth = 0, screenHeight = 0;
  SDL_Rect viewport{};
  std::uint64_t redrawGeneration = 0;
  bool operator==(const FrameSetting& o) const;
};

class FrameSnapshot {
public:
  // True when a frame of these items and setting would look different from the one kept
  // (always before the first); the kept frame becomes this one.
  bool Update(const std::vector<DrawItem>& items, const FrameSetting& setting);
  // Forgets the kept frame, so the next Update says it changed.
  void Clear();

private:
  struct Entry {
    DrawKind kind{};
    const Graphic* graphic = nullptr;
    std::uint64_t revision = 0;
    bool culled = false;
    Affine2D toWorld{};
    Rect localRect{};
    Vector2 corners[4]{};
    Color color{};
    std::weak_ptr<Sprite> sprite;
    Rect spriteRect{};
    float borders[5]{};  // left, bottom, right, top, pixels per unit
    std::weak_ptr<Texture> texture;
    std::weak_ptr<const std::vector<std::uint8_t>> pixels;
    ImageType imageType{};
    FillMethod fillMethod{};
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    std::vector<Vector2> fillPolygon;
    bool masked = false;
    Rect maskRect{};
  };
  static bool Same(const Entry& kept, const DrawItem& item);
  static void Keep(Entry& entry, const DrawItem& item);

  bool valid_ = false;
  FrameSetting setting_;
  std::vector<Entry> entries_;
};

// Whether the item's camera leaves it out (its node is on a layer the camera does not see).
bool CulledByCamera(const DrawItem& item);

}  // namespace engine
