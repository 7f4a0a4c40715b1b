/*
 * Flattens the enabled canvases into one back-to-front list of graphics, then serves both drawing
 * and hit testing from it. The build walks each root canvas depth first, opens a batch for each
 * canvas that sorts on its own, and sorts the batches. Group and mask chains are stored as parent
 * links, while transforms, colours and alpha are read anew at each query. The state is shared and
 * unlocked, and each query goes through ensureBuilt before it reads the list.
 */
#include "platform/widgets/CanvasRenderer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/GraphicRaycaster.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/RectMask2D.h"

namespace engine {
namespace {

// One node of a linked chain kept in a vector: parent is an index into the same vector, and -1
// ends the chain. Indices stay valid while the vector grows during the walk.
struct GroupLink {
  CanvasGroup* group;
  int parent;
};

struct MaskLink {
  RectMask2D* mask;
  int parent;
};

// The batch, group and mask fields index the vectors of the same build, so an entry means nothing
// after the next one.
struct Entry {
  Graphic* graphic;
  Node* node;
  int batch;
  int group;  // innermost canvas group above, -1 for none
  int mask;   // innermost mask above, -1 for none
  bool raycastable;
};

// A canvas that sorts on its own with the graphics that draw with it.
struct Batch {
  Canvas* canvas;
  Camera* camera;  // null: overlay
  bool culled;     // its camera does not draw the canvas's layer
  int layer;
  int order;
  std::int64_t start;  // depth-first position of the canvas node over all scenes
  std::vector<Entry> entries;
};

// Holds raw pointers to components and nodes, so it relies on Invalidate being called when one of
// them goes away.
struct RendererState {
  bool dirty = true;
  std::int64_t builtFrame = -1;
  std::vector<Batch> batches;
  std::vector<GroupLink> groups;
  std::vector<MaskLink> masks;
  std::vector<Entry> order;
  std::int64_t counter = 0;
};

RendererState& state() {
  static auto* s = new RendererState();
  return *s;
}

// Bit flags, because one component type could fill more than one role.
enum Role : unsigned { kCanvas = 1, kGroup = 2, kMask = 4, kRaycaster = 8, kGraphic = 16 };

// What a component is to the renderer, worked out once per dynamic type.
unsigned roleOf(const Component* c) {
  // Keyed by the address of the type_info. If one type had two such objects, the lookup would miss
  // and the role would simply be worked out again.
  static auto* known = new std::vector<std::pair<const std::type_info*, unsigned>>();
  const std::type_info* type = &typeid(*c);
  for (const auto& [t, role] : *known)
    if (t == type) return role;
  unsigned role = (dynamic_cast<const Canvas*>(c) ? kCanvas : 0u) | (dynamic_cast<const CanvasGroup*>(c) ? kGroup : 0u) |
                  (dynamic_cast<const RectMask2D*>(c) ? kMask : 0u) |
                  (dynamic_cast<const GraphicRaycaster*>(c) ? kRaycaster : 0u) |
                  (dynamic_cast<const Graphic*>(c) ? kGraphic : 0u);
  known->push_back({type, role});
  return role;
}

// Scene position, then sibling indices from the root: the hierarchy order of a node.
std::vector<int> hierarchyKey(const Node* node) {
  // Keys compare lexicographically: the node with sibling index 2 under root 1 of scene 0 gets {0,
  // 1, 2}, which sorts after its parent {0, 1} and before {0, 2}.
  std::vector<int> key;
  for (const Node* n = node; n; n = n->parent()) key.push_back(n->GetSiblingIndex());
  // Nodes of no listed scene sort last; the persistent scene gets the index just past the loaded
  // ones.
  int sceneIndex = std::numeric_limits<int>::max();
  if (const Scene* scene = node->scene()) {
    if (scene == &SceneManager::DontDestroyOnLoadScene()) {
      sceneIndex = static_cast<int>(SceneManager::sceneCount());
    } else {
      for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i)
        if (SceneManager::GetSceneAt(i) == scene) sceneIndex = static_cast<int>(i);
    }
  }
  key.push_back(sceneIndex);
  std::reverse(key.begin(), key.end());
  return key;
}

// The start value is the number of nodes visited so far. A root takes it before its own node is
// counted, so it can tie with a nested canvas on the last node of the previous root; the stable
// sort then keeps creation order.
int newBatch(RendererState& s, Canvas* canvas, Camera* camera) {
  bool culled = camera && camera->Culls(canvas->node()->layer());
  s.batches.push_back({canvas, camera, culled, canvas->sortingLayerValue(), canvas->sortingOrder(), s.counter, {}});
  return static_cast<int>(s.batches.size()) - 1;
}

// Batch, group, mask and raycastable are passed by value, so what a node changes reaches its own
// graphics and its descendants but not its siblings. An inactive or destroyed node drops its whole
// subtree.
void walk(RendererState& s, Node* node, int batch, int group, int mask, bool raycastable) {
  if (node->IsDestroyed() || !node->activeInHierarchy()) return;
  ++s.counter;
  const auto& components = node->components();
  bool graphics = false;
  for (const auto& c : components) {
    unsigned role = roleOf(c.get());
    if (!role || !c->isActiveAndEnabled()) continue;
    if (role & kCanvas) {
      auto* canvas = static_cast<Canvas*>(c.get());
      // The root meets its own canvas here and must not open a second batch. A nested canvas
      // without overrideSorting stays in the current batch; one with it keeps the inherited
      // camera.
      if (canvas != s.batches[batch].canvas && canvas->overrideSorting())
        batch = newBatch(s, canvas, s.batches[batch].camera);
    } else if (role & kGroup) {
      s.groups.push_back({static_cast<CanvasGroup*>(c.get()), group});
      group = static_cast<int>(s.groups.size()) - 1;
    } else if (role & kMask) {
      s.masks.push_back({static_cast<RectMask2D*>(c.get()), mask});
      mask = static_cast<int>(s.masks.size()) - 1;
    } else if (role & kRaycaster) {
      raycastable = true;
    }
    graphics = graphics || (role & kGraphic);
  }
  // A second pass, so that a group, mask or canvas listed after the graphic on the same node still
  // applies to it.
  if (graphics)
    for (const auto& c : components)
      if ((roleOf(c.get()) & kGraphic) && c->isActiveAndEnabled())
        s.batches[batch].entries.push_back({static_cast<Graphic*>(c.get()), node, batch, group, mask, raycastable});
  // Children come after the node's own graphics and so draw on top of them.
  for (std::size_t i = 0; i < node->childCount(); ++i) walk(s, node->GetChild(i), batch, group, mask, raycastable);
}

void build(RendererState& s) {
  s.batches.clear();
  s.groups.clear();
  s.masks.clear();
  s.order.clear();
  s.counter = 0;
  std::vector<std::pair<std::vector<int>, Canvas*>> roots;
  for (Canvas* c : Canvas::enabledCanvases())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back({hierarchyKey(c->node()), c});
  // Roots are walked in hierarchy order because the counter runs on from one to the next and later
  // breaks ties between batches.
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, root] : roots) {
    Camera* camera = nullptr;
    if (root->renderMode() == RenderMode::ScreenSpaceCamera) {
      Camera* cam = root->worldCamera();
      if (cam && cam->isActiveAndEnabled()) camera = cam;
    }
    int batch = newBatch(s, root, camera);
    walk(s, root->node(), batch, -1, -1, false);
  }
  // Sorts indices and leaves the batches in place, since the entries refer to them by position.
  std::vector<int> sorted(s.batches.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<int>(i);
  std::stable_sort(sorted.begin(), sorted.end(), [&](int ia, int ib) {
    const Batch& a = s.batches[ia];
    const Batch& b = s.batches[ib];
    bool overlayA = a.camera == nullptr, overlayB = b.camera == nullptr;
    if (overlayA != overlayB) return overlayB;  // cameras first, overlays above them
    if (!overlayA && a.camera->depth() != b.camera->depth()) return a.camera->depth() < b.camera->depth();
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.start < b.start;
  });
  // Culled batches add no entries, so their graphics are neither drawn nor hit.
  for (int i : sorted)
    if (!s.batches[i].culled) s.order.insert(s.order.end(), s.batches[i].entries.begin(), s.batches[i].entries.end());
}

RendererState& ensureBuilt() {
  RendererState& s = state();
  // The frame check rebuilds once in each new frame that queries the list, even if nothing called
  // Invalidate.
  if (s.dirty || s.builtFrame != Time::frameCount()) {
    build(s);
    s.dirty = false;
    s.builtFrame = Time::frameCount();
  }
  return s;
}

// Multiplies from the innermost group outwards: 0.5 inside 0.8 gives 0.4. A group that ignores its
// parents still contributes its own alpha before the loop ends.
float groupAlpha(const RendererState& s, int group) {
  float alpha = 1;
  for (int g = group; g >= 0; g = s.groups[g].parent) {
    const CanvasGroup* cg = s.groups[g].group;
    alpha *= cg->alpha();
    if (cg->ignoreParentGroups()) break;
  }
  return alpha;
}

// True means the graphic can be hit. One group with blocksRaycasts off rules it out, and so does a
// combined alpha of 0.
bool groupsLetRaycastsThrough(const RendererState& s, int group) {
  float alpha = 1;
  for (int g = group; g >= 0; g = s.groups[g].parent) {
    const CanvasGroup* cg = s.groups[g].group;
    if (!cg->blocksRaycasts()) return false;
    alpha *= cg->alpha();
    if (cg->ignoreParentGroups()) break;
  }
  return alpha > 0;
}

bool masksContain(const RendererState& s, int mask, Vector2 screen) {
  for (int m = mask; m >= 0; m = s.masks[m].parent)
    if (!s.masks[m].mask->ContainsScreenPoint(screen)) return false;
  return true;
}

// The clip rectangle of the masks above; false when there are none.
bool maskRect(const RendererState& s, int mask, Rect& out) {
  // Without masks, out is left untouched, so callers must look at the return value first.
  if (mask < 0) return false;
  float x0 = -std::numeric_limits<float>::max(), y0 = x0;
  float x1 = std::numeric_limits<float>::max(), y1 = x1;
  for (int m = mask; m >= 0; m = s.masks[m].parent) {
    Rect r = s.masks[m].mask->ScreenBounds();
    x0 = std::max(x0, r.xMin());
    y0 = std::max(y0, r.yMin());
    x1 = std::min(x1, r.xMax());
    y1 = std::min(y1, r.yMax());
  }
  // Masks that do not meet give a size of 0, not a negative one: x ranges 0..100 and 150..200
  // leave x0 = 150 and x1 = 100, so the width is 0 and not -50.
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return true;
}

// Compares the bounding box of the corners, so a rotated item may pass without really touching the
// clip. Sharing just an edge does not count as overlap.
bool overlaps(const Vector2 corners[4], const Rect& clip) {
  float x0 = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  float x1 = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  float y0 = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  float y1 = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  return x1 > clip.xMin() && x0 < clip.xMax() && y1 > clip.yMin() && y0 < clip.yMax();
}

void setCorners(DrawItem& item) {
  const Rect& r = item.localRect;
  item.corners[0] = item.toWorld.Apply({r.xMin(), r.yMin()});
  item.corners[1] = item.toWorld.Apply({r.xMin(), r.yMax()});
  item.corners[2] = item.toWorld.Apply({r.xMax(), r.yMax()});
  item.corners[3] = item.toWorld.Apply({r.xMax(), r.yMin()});
}

// The point, taken into the node's local space through the inverse of its world transform,
// is inside its own rectangle (edges included). The local point is adj(M)·(p - t) / det;
// the bounds are compared multiplied by det instead, which saves the division.
bool rectContains(const Entry& e, Vector2 screen) {
  const Affine2D& m = e.node->rect().localToWorld();
  float det = m.Determinant();
  // A transform that flattens the rectangle has no inverse, so the graphic cannot be hit.
  if (det == 0) return false;
  float dx = screen.x - m.tx, dy = screen.y - m.ty;
  float x = m.d * dx - m.c * dy;
  float y = m.a * dy - m.b * dx;
  Rect r = e.node->rect().rect();
  if (det > 0) return x >= r.xMin() * det && x <= r.xMax() * det && y >= r.yMin() * det && y <= r.yMax() * det;
  // A negative determinant (a mirrored node) turns the comparisons round. With a = -1, d = 1 and a
  // 0..10 square at the origin, the point (-5, 5) gives x = -5 and y = -5, and both lie between
  // -10 and 0.
  return x <= r.xMin() * det && x >= r.xMax() * det && y <= r.yMin() * det && y >= r.yMax() * det;
}

// The rectangle first: it is what rules out nearly every target.
bool hits(RendererState& s, const Entry& e, Vector2 screen) {
  return e.raycastable && rectContains(e, screen) && e.graphic->raycastTarget() &&
         groupsLetRaycastsThrough(s, e.group) && masksContain(s, e.mask, screen);
}

// Depth is the position in the drawing order, so a larger value is nearer the viewer.
RaycastResult resultFor(const RendererState& s, const Entry& e, Vector2 screen, int depth) {
  const Batch& b = s.batches[e.batch];
  RaycastResult r;
  r.node = e.node;
  r.graphic = e.graphic;
  r.canvas = b.canvas;
  r.screenPosition = screen;
  r.sortingLayer = b.layer;
  r.sortingOrder = b.order;
  r.depth = depth;
  return r;
}

}  // namespace

std::vector<DrawItem> CanvasRenderer::CollectDrawList() {
  RendererState& s = ensureBuilt();
  std::vector<DrawItem> items;
  items.reserve(s.order.size());
  for (const Entry& e : s.order) {
    const Batch& b = s.batches[e.batch];
    DrawItem base;
    base.graphic = e.graphic;
    base.canvas = b.canvas;
    base.camera = b.camera;
    base.sortingLayer = b.layer;
    base.sortingOrder = b.order;
    base.toWorld = e.node->rect().localToWorld();
    Color color = Multiply(e.graphic->color(), e.graphic->tintColor());
    // Group alpha goes in here once, so particles inherit it through this colour too.
    color.a *= groupAlpha(s, e.group);
    Rect clip;
    // The clip is worked out once per graphic and shared by all of its particles.
    base.masked = maskRect(s, e.mask, clip);
    base.maskRect = clip;
    switch (e.graphic->kind()) {
      case GraphicKind::Image: {
        auto* image = static_cast<Image*>(e.graphic);
        DrawItem item = base;
        item.kind = DrawKind::Image;
        item.localRect = image->DrawRect();
        item.color = color;
        item.sprite = image->sprite();
        item.imageType = image->type();
        item.fillMethod = image->fillMethod();
        item.fillOrigin = image->fillOrigin();
        item.fillAmount = image->fillAmount();
        item.fillClockwise = image->fillClockwise();
        // The polygon is converted to screen space here, unlike localRect, which stays local.
        if (item.imageType == ImageType::Filled)
          for (Vector2 p : image->FillPolygon()) item.fillPolygon.push_back(item.toWorld.Apply(p));
        setCorners(item);
        // Items wholly outside the clip are left out; the others carry the clip rectangle along
        // for the backend to apply.
        if (!item.masked || overlaps(item.corners, clip)) items.push_back(std::move(item));
        break;
      }
      case GraphicKind::Text: {
        DrawItem item = base;
        item.kind = DrawKind::Text;
        item.localRect = e.graphic->DrawRect();
        item.color = color;
        setCorners(item);
        if (!item.masked || overlaps(item.corners, clip)) items.push_back(std::move(item));
        break;
      }
      case GraphicKind::Particles: {
        auto* emitter = static_cast<ParticleEmitter*>(e.graphic);
        for (const Particle& p : emitter->particles()) {
          DrawItem item = base;
          item.kind = DrawKind::Particle;
          Affine2D place = Affine2D::TRS(p.position, p.rotation, {1, 1});
          // World-space particles ignore the emitter's transform. For an emitter moved to (100,
          // 50), a particle at (10, 0) draws at (110, 50) in local space but at (10, 0) in world
          // space.
          item.toWorld = emitter->simulationSpace == ParticleEmitter::SimulationSpace::World ? place : base.toWorld * place;
          // Centred on the particle's position: size 8 spans -4 to 4 on both axes.
          item.localRect = {-p.size / 2, -p.size / 2, p.size, p.size};
          item.color = Multiply(color, emitter->ParticleColor(p));
          item.sprite = emitter->sprite();
          setCorners(item);
          if (!item.masked || overlaps(item.corners, clip)) items.push_back(std::move(item));
        }
        break;
      }
    }
  }
  return items;
}

std::vector<Graphic*> CanvasRenderer::DrawOrder() {
  RendererState& s = ensureBuilt();
  std::vector<Graphic*> out;
  out.reserve(s.order.size());
  for (const Entry& e : s.order) out.push_back(e.graphic);
  return out;
}

bool CanvasRenderer::Raycast(Vector2 screen, RaycastResult& result) {
  RendererState& s = ensureBuilt();
  // Runs from the topmost graphic down. The test comes before the decrement, so three entries give
  // 2, 1, 0 and an empty list ends at once without the unsigned index wrapping.
  for (std::size_t i = s.order.size(); i-- > 0;) {
    if (hits(s, s.order[i], screen)) {
      result = resultFor(s, s.order[i], screen, static_cast<int>(i));
      return true;
    }
  }
  // Clears what an earlier hit may have left in the caller's result.
  result.Clear();
  return false;
}

void CanvasRenderer::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) {
  RendererState& s = ensureBuilt();
  results.clear();
  for (std::size_t i = s.order.size(); i-- > 0;)
    if (hits(s, s.order[i], screen)) results.push_back(resultFor(s, s.order[i], screen, static_cast<int>(i)));
}

// Only sets a flag, so several changes in a row cost a single rebuild at the next query.
void CanvasRenderer::Invalidate() { state().dirty = true; }

void CanvasRenderer::Reset() {
  RendererState& s = state();
  // Drops the stored pointers and returns to dirty, so the next query builds from scratch. The
  // role table in roleOf is kept, as it depends on types and not on scenes.
  s = RendererState{};
}

}  // namespace engine
