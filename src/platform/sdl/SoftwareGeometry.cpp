/*
 * Sends each primitive of a batch in order: an axis-aligned quad goes out through Blit, and
 * anything else is gathered by AddTriangle until FlushTriangles sends it. The gathered triangles
 * are flushed before each blit, so overlapping items keep their paint order. Draw first copies the
 * texture's id, size and opacity into members, which Blit, Prepared and AddTriangle then read, so
 * these helpers work only inside a Draw. Stretched pieces outlive the call in prepared_, and
 * BeginFrame has to run once per frame to age them. Between steps the textures and the target are
 * expected to be in blend mode BLEND.
 */
#include "platform/sdl/SoftwareGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Stretched pieces at least this large (in drawn pixels) are prepared once; smaller ones cost
// too little to be worth a texture of their own.
constexpr int kMinPreparedPixels = 4096;
// A piece longer than this on either side is not prepared; Blit then stretches straight from the
// source texture.
constexpr int kMaxPreparedSide = 4096;

// Triangles whose target bounding box times the texture's larger side stays under this are
// safe from the overflow (it sets in near 2^29).
constexpr double kSafeTriangleSize = 1 << 27;
// Bounds the recursion of AddTriangle. Each level halves both sides of the bounding box, so ten
// levels divide its area by about a million.
constexpr int kMaxSplits = 10;

// Serves both pixels and texture coordinates; for the latter, in a texture 1000 pixels wide, the
// tolerance is one texel.
bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// The corners bottom-left, top-left, top-right, bottom-right form a rectangle whose sides
// follow the target's axes.
bool axisAligned(const SDL_Vertex* q) {
  // A mirrored quad passes, because only equality of the sides is tested and not their direction;
  // Blit works out the flip. A quad turned by 90 degrees fails and is drawn as triangles.
  return near(q[0].position.x, q[1].position.x) && near(q[2].position.x, q[3].position.x) &&
         near(q[1].position.y, q[2].position.y) && near(q[0].position.y, q[3].position.y) &&
         near(q[0].tex_coord.x, q[1].tex_coord.x) && near(q[2].tex_coord.x, q[3].tex_coord.x) &&
         near(q[1].tex_coord.y, q[2].tex_coord.y) && near(q[0].tex_coord.y, q[3].tex_coord.y);
}

// Position and texture coordinate are halved together, and the mapping between them is linear over
// a triangle, so the parts show the same texels as the whole.
SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          a.color,
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

}  // namespace

// SDL destroys a renderer's textures along with it, so this must run while the renderer still
// exists.
SoftwareGeometry::~SoftwareGeometry() {
  for (auto& [key, piece] : prepared_)
    if (piece.texture) SDL_DestroyTexture(piece.texture);
}

std::size_t SoftwareGeometry::PieceHash::operator()(const PieceKey& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.texture);
  // The multiplication makes the order of the fields count, so a swapped width and height tend to
  // land apart. Equal hashes do no harm, since the defaulted operator== compares every field.
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip, static_cast<int>(k.tint)})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

void SoftwareGeometry::BeginFrame() {
  ++frame_;
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    // At the start of frame 7 a piece last drawn in frame 6 stays (6 + 1 is not below 7) and one
    // from frame 5 goes.
    if (it->second.lastFrame + 1 < frame_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = prepared_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* SoftwareGeometry::Prepared(SDL_Renderer* target, SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                                        SDL_Color tint, int flip) {
  // Alpha is left out of the key, so a fading image keeps using one piece. The upload id stands
  // for the texture because an address can be reused, which would bring up a piece of a destroyed
  // texture.
  const PieceKey key{textureId_, src.x, src.y, src.w, src.h, w, h, flip,
                     static_cast<std::uint32_t>(tint.r) << 16 | static_cast<std::uint32_t>(tint.g) << 8 | tint.b};
  if (auto it = prepared_.find(key); it != prepared_.end()) {
    it->second.lastFrame = frame_;
    return it->second.texture;
  }
  SDL_Texture* piece = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!piece) return nullptr;
  // Drawn into the piece without blending, so it keeps the source's alpha; the tint is
  // applied here and the alpha when the piece is drawn.
  SDL_Texture* previous = SDL_GetRenderTarget(target);
  // The clip is read before the target changes and set again afterwards, so the blit that follows
  // is still clipped as the batch asked.
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(target);
  if (clipped) SDL_RenderGetClipRect(target, &clip);
  bool made = SDL_SetRenderTarget(target, piece) == 0;
  if (made) {
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 0);
    SDL_RenderClear(target);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, 255);
    made = SDL_RenderCopyEx(target, texture, &src, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(flip)) == 0;
    // Blit and the triangle calls rely on finding the source texture in this mode.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderTarget(target, previous);
  if (clipped) SDL_RenderSetClipRect(target, &clip);
  // Nothing is stored after a failure, so the next draw of this piece tries again and Blit falls
  // back to the direct copy meanwhile.
  if (!made) {
    SDL_DestroyTexture(piece);
    return nullptr;
  }
  SDL_SetTextureBlendMode(piece, SDL_BLENDMODE_BLEND);
  prepared_[key] = {piece, frame_};
  return piece;
}

void SoftwareGeometry::Draw(SDL_Renderer* target, const UploadedTexture& uploaded, const GeometryBatch& batch) {
  SDL_Texture* texture = uploaded.texture;
  textureId_ = uploaded.id;
  textureWidth_ = uploaded.width;
  textureHeight_ = uploaded.height;
  opaque_ = uploaded.opaque;
  const auto& v = batch.vertices();
  const auto& idx = batch.indices();
  triangles_.clear();
  for (const GeometryBatch::Primitive& p : batch.primitives()) {
    if (p.quad && axisAligned(&v[static_cast<std::size_t>(p.firstVertex)])) {
      FlushTriangles(target, texture);
      Blit(target, texture, &v[static_cast<std::size_t>(p.firstVertex)]);
      continue;
    }
    // An incomplete last group of indices is left out: eight indices give two triangles.
    for (int i = p.firstIndex; i + 2 < p.firstIndex + p.indexCount; i += 3)
      AddTriangle(v[static_cast<std::size_t>(idx[i])], v[static_cast<std::size_t>(idx[i + 1])],
                  v[static_cast<std::size_t>(idx[i + 2])], 0);
  }
  FlushTriangles(target, texture);
  // Blit leaves its last tint and alpha on the texture; they go back to neutral so that later
  // copies of it are not coloured by them. A flat-colour batch has no texture to reset.
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
}

void SoftwareGeometry::Blit(SDL_Renderer* target, SDL_Texture* texture, const SDL_Vertex q[4]) {
  // Top-left and bottom-right corners on the target and in the texture; a mirrored image
  // has them the other way round.
  const SDL_Vertex& tl = q[1];
  const SDL_Vertex& br = q[3];
  float x0 = tl.position.x, y0 = tl.position.y, x1 = br.position.x, y1 = br.position.y;
  int flip = SDL_FLIP_NONE;
  if (x1 < x0) std::swap(x0, x1), flip ^= SDL_FLIP_HORIZONTAL;
  if (y1 < y0) std::swap(y0, y1), flip ^= SDL_FLIP_VERTICAL;
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  SDL_Color c = tl.color;
  if (!texture) {
    // An opaque colour is a plain fill: blending a large rectangle costs several times more.
    const bool opaqueFill = c.a == 255;
    if (opaqueFill) SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(target, &dst);
    if (opaqueFill) SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    return;
  }
  float u0 = tl.tex_coord.x * static_cast<float>(textureWidth_), u1 = br.tex_coord.x * static_cast<float>(textureWidth_);
  float v0 = tl.tex_coord.y * static_cast<float>(textureHeight_), v1 = br.tex_coord.y * static_cast<float>(textureHeight_);
  // The flips are toggled, so mirroring on both the target and in the texture cancels out: x from
  // 300 to 100 sets the horizontal flip, and u from 64 to 0 clears it again.
  if (u1 < u0) std::swap(u0, u1), flip ^= SDL_FLIP_HORIZONTAL;
  if (v1 < v0) std::swap(v0, v1), flip ^= SDL_FLIP_VERTICAL;
  // Texture coordinates 0.25 to 0.75 across a texture 64 wide give x 16 and width 32. A strip
  // narrower than half a texel rounds to zero and is not drawn.
  SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
               static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(v1 - v0))};
  if (src.w <= 0 || src.h <= 0) return;
  bool copy = opaque_ && c.a == 255;
  const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
  // Only a blended, resized blit gains from a piece. A strip of 10 x 100 drawn at 10 x 600 covers
  // 6000 pixels and is prepared; at 10 x 300 it covers 3000 and is stretched directly. Id 0
  // belongs to no upload, so it cannot serve as a key.
  if (!copy && textureId_ != 0 && (w != src.w || h != src.h) && w * h >= kMinPreparedPixels && w <= kMaxPreparedSide &&
      h <= kMaxPreparedSide) {
    if (SDL_Texture* piece = Prepared(target, texture, src, w, h, c, flip)) {
      SDL_SetTextureAlphaMod(piece, c.a);
      // The rounded size equals the piece's own, so this copy does not scale: a width of 599.6 is
      // drawn as 600.
      const SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
      SDL_RenderCopyF(target, piece, nullptr, &at);
      return;
    }
  }
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(target, texture, &src, &dst);
  else
    SDL_RenderCopyExF(target, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void SoftwareGeometry::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
  int textureSide = std::max(textureWidth_, textureHeight_);
  if (textureSide > 0 && depth < kMaxSplits) {
    float w = std::max({a.position.x, b.position.x, c.position.x}) - std::min({a.position.x, b.position.x, c.position.x});
    float h = std::max({a.position.y, b.position.y, c.position.y}) - std::min({a.position.y, b.position.y, c.position.y});
    // A 900-pixel square of a 900-pixel texture gives 729,000,000, above the limit of 134,217,728.
    // One split leaves 182,250,000, still too much, and the second 45,562,500, so each such
    // triangle becomes 16. The product is taken in double because it can exceed a 32-bit integer.
    if (static_cast<double>(w) * h * textureSide > kSafeTriangleSize) {
      SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      AddTriangle(a, ab, ca, depth + 1);
      AddTriangle(ab, b, bc, depth + 1);
      AddTriangle(ca, bc, c, depth + 1);
      AddTriangle(ab, bc, ca, depth + 1);
      return;
    }
  }
  triangles_.insert(triangles_.end(), {a, b, c});
}

void SoftwareGeometry::FlushTriangles(SDL_Renderer* target, SDL_Texture* texture) {
  if (triangles_.empty()) return;
  // Without an index list SDL takes the vertices three at a time, so triangles_ must hold whole
  // triples.
  CheckGeometryCall(SDL_RenderGeometry(target, texture, triangles_.data(), static_cast<int>(triangles_.size()), nullptr, 0));
  triangles_.clear();
}

}  // namespace engine
