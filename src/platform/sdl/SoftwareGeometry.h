#pragma once
// Sending a geometry batch to SDL's software renderer. Axis-aligned quads (most images and
// every text line that is not turned) go out as blits and rectangle fills, which the
// software renderer does far faster than triangles. The other triangles go out as
// geometry, but SDL 2.26's software triangle filler overflows, and crashes, on textured
// triangles that are large both on the target and in the texture (a 900-pixel square of a
// 900-pixel texture is enough); such triangles are split until they are safely small.

#include <SDL.h>

#include <vector>

#include "platform/sdl/RenderGeometry.h"
#include "platform/sdl/TextureCache.h"

namespace engine {

class SoftwareGeometry {
public:
  // An opaque texture's blits of opaque colour are plain copies, without blending.
  void Draw(SDL_Renderer* target, const UploadedTexture& texture, const GeometryBatch& batch);

private:
  void Blit(SDL_Renderer* target, SDL_Texture* texture, const SDL_Vertex quad[4]);
  void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth);
  void FlushTriangles(SDL_Renderer* target, SDL_Texture* texture);

  int textureWidth_ = 0, textureHeight_ = 0;
  bool opaque_ = false;
  std::vector<SDL_Vertex> triangles_;  // three vertices each
};

}  // namespace engine
