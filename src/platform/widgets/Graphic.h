#pragma once
// Graphic: the base of everything a canvas draws (Image, Text, ParticleEmitter). A graphic
// has a colour (its alpha is the graphic's own alpha), a tint that selectables and toggles
// set for their states (drawn colour = colour × tint × the alpha of the canvas groups
// above), and a raycast-target flag: only raycast targets receive taps, tested against the
// node's own rectangle.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/layout/LayoutInterfaces.h"

namespace engine {

class Canvas;

enum class GraphicKind { Image, Text, Particles };

class Graphic : public Component, public ILayoutElement {
public:
  Graphic();
  ~Graphic() override;

  virtual GraphicKind kind() const = 0;

  Color color() const { return color_; }
  void SetColor(Color color);
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha);

  // The state tint; CrossFade* move it over a duration (0: at once).
  Color tintColor() const { return tint_; }
  void SetTintColor(Color tint);
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);

  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The nearest enabled canvas on this node or above.
  Canvas* canvas() const;
  // The area of the rectangle that is drawn, in local space (all of it unless a subclass
  // says otherwise, e.g. an image that keeps its sprite's aspect).
  virtual Rect DrawRect() const;

  // Asks the layout of the node (and the groups above it) to be rebuilt in the layout pass.
  void SetLayoutDirty();

  // Changes with every change of a setting that alters the drawing beyond what the draw list
  // carries (a text's string, font or alignment, say); never the same for two graphics, so a
  // window can tell whether a frame would look as the last one did.
  std::uint64_t lookRevision() const { return lookRevision_; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LookChanged();

private:
  struct Fade {
    Color from, to;
    float duration = 0, elapsed = 0;
    bool ignoreTimeScale = true;
    bool active = false;
  };
  void StartFade(Color target, float duration, bool ignoreTimeScale);

  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
  Fade fade_;
  std::uint64_t lookRevision_ = 0;
};

// Component-wise product.
inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
