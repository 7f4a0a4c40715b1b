#pragma once
// Sending a geometry batch to SDL's software renderer. Axis-aligned quads (most images and
// every text line that is not turned) go out as blits and rectangle fills, which the
// software renderer does far faster than triangles. The other triangles go out as
// geometry, but SDL 2.26's software triangle filler overflows, and crashes, on textured
// triangles that are large both on the target and in the texture (a 900-pixel square of a
// 900-pixel texture is enough); such triangles are split until they are safely small.
// Blending a stretched, tinted blit costs the software renderer five times a plain one, so
// the stretched and tinted piece (a 9-slice edge, a bar) is made once at its drawn size and
// then blended unstretched; pieces not drawn in a frame are let go at the next.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/RenderGeometry.h"
#include "platform/sdl/TextureCache.h"

namespace engine {

class SoftwareGeometry {
public:
  SoftwareGeometry() = default;
  ~SoftwareGeometry();
  SoftwareGeometry(const SoftwareGeometry&) = delete;
  SoftwareGeometry& operator=(const SoftwareGeometry&) = delete;

  // Before each frame: lets go of the pieces the last frame did not draw.
  void BeginFrame();
  std::size_t preparedPieces() const { return prepared_.size(); }

  // An opaque texture's blits of opaque colour are plain copies, without blending.
  void Draw(SDL_Renderer* target, const UploadedTexture& texture, const GeometryBatch& batch);

private:
  void Blit(SDL_Renderer* target, SDL_Texture* texture, const SDL_Vertex quad[4]);
  // The piece `src` of the texture stretched to w x h and tinted; nullptr when it cannot be made.
  SDL_Texture* Prepared(SDL_Renderer* target, SDL_Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint,
                        int flip);

  struct PieceKey {
    std::uint64_t texture;
    int sx, sy, sw, sh, w, h, flip;
    std::uint32_t tint;
    bool operator==(const PieceKey&) const = default;
  };
  struct PieceHash {
    std::size_t operator()(const PieceKey& k) const;
  };
  struct Piece {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastFrame = 0;
  };
  std::unordered_map<PieceKey, Piece, PieceHash> prepared_;
  std::uint64_t frame_ = 0;
  std::uint64_t textureId_ = 0;
  void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth);
  void FlushTriangles(SDL_Renderer* target, SDL_Texture* texture);

  int textureWidth_ = 0, textureHeight_ = 0;
  bool opaque_ = false;
  std::vector<SDL_Vertex> triangles_;  // three vertices each
};

}  // namespace engine
