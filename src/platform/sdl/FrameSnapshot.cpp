/*
 * Decides whether a frame needs drawing by comparing the draw list and frame setting with a copy
 * of the last ones kept. Update checks the setting and the item count first, then the items in
 * order with Same, stopping at the first difference; it then rewrites the whole copy with Keep.
 * Same and Keep must cover the same fields: one that is tested but not stored would report a
 * change again and again, and one missing from both would let a visible change go undrawn.
 */
#include "platform/sdl/FrameSnapshot.h"

#include "platform/scene/Node.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Graphic.h"

namespace engine {
namespace {

bool sameTransform(const Affine2D& a, const Affine2D& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// The same object, alive or gone (a weak pointer keeps its control block, so no later
// object can take its place).
template <class T, class U>
bool sameObject(const std::weak_ptr<T>& kept, const std::shared_ptr<U>& now) {
  // Two empty pointers match. A kept pointer whose object has died does not match a null one now,
  // as their control blocks differ, so losing a sprite counts as a change.
  return !kept.owner_before(now) && !now.owner_before(kept) && (now != nullptr) == !kept.expired();
}

}  // namespace

bool CulledByCamera(const DrawItem& item) {
  const Graphic* graphic = item.graphic.get();
  // An item with no camera, graphic or node counts as not culled.
  return item.camera && graphic && graphic->node() && item.camera->Culls(graphic->node()->layer());
}

bool FrameSetting::operator==(const FrameSetting& o) const {
  return clear == o.clear && targetWidth == o.targetWidth && targetHeight == o.targetHeight &&
         screenWidth == o.screenWidth && screenHeight == o.screenHeight && viewport.x == o.viewport.x &&
         viewport.y == o.viewport.y && viewport.w == o.viewport.w && viewport.h == o.viewport.h &&
         redrawGeneration == o.redrawGeneration;
}

bool FrameSnapshot::Same(const Entry& e, const DrawItem& item) {
  const Graphic* graphic = item.graphic.get();
  // The kept graphic's address is compared but not followed, since the object may be gone; the
  // revision tells a new graphic at a reused address from the old one.
  if (e.kind != item.kind || e.graphic != graphic || e.revision != (graphic ? graphic->lookRevision() : 0) ||
      e.culled != CulledByCamera(item) || !sameTransform(e.toWorld, item.toWorld) || !(e.localRect == item.localRect) ||
      !(e.color == item.color) || e.imageType != item.imageType || e.fillMethod != item.fillMethod ||
      e.fillOrigin != item.fillOrigin || e.fillAmount != item.fillAmount || e.fillClockwise != item.fillClockwise ||
      e.masked != item.masked || (item.masked && !(e.maskRect == item.maskRect)) || e.fillPolygon != item.fillPolygon)
    return false;
  for (int i = 0; i < 4; ++i)
    if (!(e.corners[i] == item.corners[i])) return false;
  if (!sameObject(e.sprite, item.sprite)) return false;
  if (const Sprite* s = item.sprite.get()) {
    if (!(e.spriteRect == s->rect) || e.borders[0] != s->borderLeft || e.borders[1] != s->borderBottom ||
        e.borders[2] != s->borderRight || e.borders[3] != s->borderTop || e.borders[4] != s->pixelsPerUnit ||
        !sameObject(e.texture, s->texture))
      return false;
    // Pixels are compared by buffer, not by content, so new pixels must come in a new buffer to be
    // noticed here.
    if (s->texture && !sameObject(e.pixels, s->texture->pixels)) return false;
  }
  return true;
}

void FrameSnapshot::Keep(Entry& e, const DrawItem& item) {
  const Graphic* graphic = item.graphic.get();
  e.kind = item.kind;
  e.graphic = graphic;
  e.revision = graphic ? graphic->lookRevision() : 0;
  e.culled = CulledByCamera(item);
  e.toWorld = item.toWorld;
  e.localRect = item.localRect;
  for (int i = 0; i < 4; ++i) e.corners[i] = item.corners[i];
  e.color = item.color;
  e.sprite = item.sprite;
  // Entries are reused from frame to frame, so references from an earlier item must be dropped
  // when this one has no sprite or texture.
  e.texture.reset();
  e.pixels.reset();
  if (const Sprite* s = item.sprite.get()) {
    e.spriteRect = s->rect;
    e.borders[0] = s->borderLeft;
    e.borders[1] = s->borderBottom;
    e.borders[2] = s->borderRight;
    e.borders[3] = s->borderTop;
    e.borders[4] = s->pixelsPerUnit;
    e.texture = s->texture;
    if (s->texture) e.pixels = s->texture->pixels;
  }
  e.imageType = item.imageType;
  e.fillMethod = item.fillMethod;
  e.fillOrigin = item.fillOrigin;
  e.fillAmount = item.fillAmount;
  e.fillClockwise = item.fillClockwise;
  e.fillPolygon = item.fillPolygon;
  e.masked = item.masked;
  e.maskRect = item.maskRect;
}

bool FrameSnapshot::Update(const std::vector<DrawItem>& items, const FrameSetting& setting) {
  // valid_ makes the first frame, and the first after Clear, count as changed even when the list
  // is empty and the setting equals the default one.
  bool changed = !valid_ || !(setting == setting_) || items.size() != entries_.size();
  for (std::size_t i = 0; !changed && i < items.size(); ++i) changed = !Same(entries_[i], items[i]);
  if (!changed) return false;
  entries_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) Keep(entries_[i], items[i]);
  setting_ = setting;
  valid_ = true;
  return true;
}

void FrameSnapshot::Clear() {
  valid_ = false;
  entries_.clear();
}

}  // namespace engine
