#pragma once
// Image: a sprite, or a flat colour when it has none. Simple images stretch the sprite over
// the rectangle (or keep its aspect with preserveAspect); sliced images keep the sprite's
// 9-slice borders; filled images draw some of the rectangle: a horizontal or vertical bar
// from an edge, or a radial sweep over 360 degrees from an edge's midpoint direction,
// clockwise or not. The covered area is queryable (FillPolygon, FilledArea, FillContains)
// so bars and rings can be checked without drawing.
//
// Template settings: "sprite" (sprite), "color" (colour), "imageType" ("Simple" | "Sliced"
// | "Filled"; "type" names the component in a template), "fillMethod" ("Horizontal" | "Vertical" | "Radial360"), "fillOrigin" (int, or
// the edge name: "Left"/"Right" for horizontal, "Bottom"/"Top" for vertical,
// "Bottom"/"Right"/"Top"/"Left" for radial), "fillAmount" (0..1), "fillClockwise" (bool),
// "fillCenter" (bool, sliced), "preserveAspect" (bool), "raycastTarget" (bool),
// "setNativeSize" (bool: size the rectangle to the sprite).

#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/widgets/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
  GraphicKind kind() const override { return GraphicKind::Image; }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  ImageType type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);  // kept within the method's origins
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool fill) {
    fillCenter_ = fill;
    LookChanged();
  }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
  bool hasBorder() const { return sprite_ && sprite_->HasBorder(); }

  Rect DrawRect() const override;
  // The drawn area of a filled image as a polygon in local space, counter-clockwise or
  // clockwise around its area; the whole draw rectangle for other types. Empty when
  // nothing is drawn.
  std::vector<Vector2> FillPolygon() const;
  // The area of FillPolygon, in local units squared.
  float FilledArea() const;
  // Whether a local point is inside the drawn area.
  bool FillContains(Vector2 local) const;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

  std::string TypeName() const override { return "Image"; }

private:
  Vector2 spriteSize() const;

  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
};

// The area of a simple polygon (absolute value of the shoelace sum).
float PolygonArea(const std::vector<Vector2>& polygon);

}  // namespace engine
