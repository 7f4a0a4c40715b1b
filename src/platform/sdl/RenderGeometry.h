#pragma once
// Turning draw items into triangles for SDL_RenderGeometry. Screen points (pixels from the
// bottom-left, y up) are mapped onto the render target (from the top-left, y down, scaled
// when the target is not screen-sized). Every quad is two triangles from its four corners,
// so rotation and scale come out exact; sliced images become up to nine quads that keep
// the sprite's borders; filled images become a fan over their fill polygon. UVs follow
// the sprite's rectangle in its texture (texture rows from the top, sprite rectangles
// from the bottom).

#include <SDL.h>

#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct DrawItem;

struct ScreenMapping {
  float scaleX = 1, scaleY = 1;
  float screenHeight = 0;  // in screen pixels
  SDL_FPoint Map(Vector2 p) const { return {p.x * scaleX, (screenHeight - p.y) * scaleY}; }
};

// A rectangle of texture coordinates: left, top, right, bottom.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Vertices and triangle indices gathered for one SDL_RenderGeometry call, and where each
// quad and fan of them starts.
class GeometryBatch {
public:
  struct Primitive {
    int firstIndex;
    int indexCount;
    int firstVertex;  // a quad's four corners follow in Quad's order
    bool quad;
  };

  void Clear() {
    vertices_.clear();
    indices_.clear();
    primitives_.clear();
  }
  bool empty() const { return indices_.empty(); }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<Primitive>& primitives() const { return primitives_; }

  // A quad from screen corners bottom-left, top-left, top-right, bottom-right.
  void Quad(const ScreenMapping& map, const Vector2 corners[4], const UvRect& uv, SDL_Color color);
  // A convex or star-shaped polygon fanned from its first point; uv per point.
  void Fan(const ScreenMapping& map, const std::vector<Vector2>& points, const std::vector<SDL_FPoint>& uv,
           SDL_Color color);

private:
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Primitive> primitives_;
};

SDL_Color ToSdlColor(Color c);

// SDL refuses a whole geometry call for one bad vertex and draws nothing of it: a refused
// call (`result` not 0) is logged, once for each distinct reason.
void CheckGeometryCall(int result);
// The texture coordinates of a sprite rectangle (texture pixels, origin bottom-left) in a
// texture of this size.
UvRect SpriteUv(const Rect& spriteRect, int textureWidth, int textureHeight);

// The triangles of an image or particle item, textured by `uv` (the whole sprite; ignored
// when the item has no texture).
void AppendImage(GeometryBatch& batch, const ScreenMapping& map, const DrawItem& item, const UvRect& uv);

}  // namespace engine
