/*
 * Holds the colour and tint of something a canvas draws and plays at most one tint fade at a time.
 * Both cross-fades go through StartFade, which either fills fade_ for Update to advance each frame
 * or sets the tint at once. Enabling and disabling invalidate the shared draw order and mark the
 * layout for a rebuild.
 */
#include "platform/widgets/Graphic.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/ComponentCast.h"
#include "platform/widgets/WidgetRuntime.h"
#include "platform/widgets/layout/LayoutRebuilder.h"

namespace engine {
namespace {

// One counter serves every graphic, so a value is not handed out twice, even to different
// graphics.
std::uint64_t nextLookRevision() {
  static std::uint64_t revision = 0;
  return ++revision;
}

}  // namespace

Graphic::Graphic() : lookRevision_(nextLookRevision()) { WidgetRuntime::EnsureHooked(); }

void Graphic::LookChanged() { lookRevision_ = nextLookRevision(); }

Graphic::~Graphic() { WidgetRuntime::InvalidateDrawOrder(); }

void Graphic::SetColor(Color color) { color_ = color; }

void Graphic::SetAlpha(float alpha) { color_.a = alpha; }

void Graphic::SetTintColor(Color tint) {
  // A running fade must stop here, or the next Update would overwrite the tint just set.
  fade_.active = false;
  tint_ = tint;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
  StartFade(target, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // Builds on where a running fade is heading, not on the tint of the moment: an alpha fade
  // started halfway to red still ends at red.
  Color target = fade_.active ? fade_.to : tint_;
  target.a = alpha;
  StartFade(target, duration, ignoreTimeScale);
}

void Graphic::StartFade(Color target, float duration, bool ignoreTimeScale) {
  if (duration <= 0 || !isActiveAndEnabled()) {
    SetTintColor(target);
    return;
  }
  // Starts from the present tint, so replacing a running fade causes no jump.
  fade_ = {tint_, target, duration, 0, ignoreTimeScale, true};
}

void Graphic::Update() {
  if (!fade_.active) return;
  fade_.elapsed += static_cast<float>(fade_.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
  float t = std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f);
  tint_ = Lerp(fade_.from, fade_.to, t);
  if (t >= 1) fade_.active = false;
}

Canvas* Graphic::canvas() const {
  for (const Node* n = node(); n; n = n->parent())
    if (auto* c = LiveComponent<Canvas>(n)) return c;
  return nullptr;
}

Rect Graphic::DrawRect() const { return node() ? node()->rect().rect() : Rect{}; }

void Graphic::SetLayoutDirty() {
  if (node()) LayoutRebuilder::MarkLayoutForRebuild(node());
}

void Graphic::OnEnable() {
  WidgetRuntime::InvalidateDrawOrder();
  SetLayoutDirty();
}

void Graphic::OnDisable() {
  // Jumps to the end of the fade, so the graphic does not come back with a half-faded tint.
  if (fade_.active) SetTintColor(fade_.to);
  WidgetRuntime::InvalidateDrawOrder();
  SetLayoutDirty();
}

void Graphic::OnDestroy() { WidgetRuntime::InvalidateDrawOrder(); }

}  // namespace engine
