/*
 * Builds each tween by handing Tweens::To the component's handle, a getter, a setter, the end
 * value and the duration. The setters go through the component's own Set methods instead of
 * writing fields directly.
 */
#include "platform/widgets/WidgetTweens.h"

#include <cmath>

#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"

namespace engine {

// The tweens are bound to the component itself, so the raw pointers in the getters and
// setters are only used while it lives.

Tween DOFade(Graphic* graphic, float endAlpha, double duration) {
  // Must come first, since Handle() is called on the target right away.
  if (!graphic) return {};
  return Tweens::To(
      graphic->Handle(), [graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, endAlpha,
      duration);
}

Tween DOFade(CanvasGroup* group, float endAlpha, double duration) {
  if (!group) return {};
  return Tweens::To(
      group->Handle(), [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, endAlpha, duration);
}

// Animates the whole colour, alpha included, so running it together with DOFade on the same
// graphic makes both write the alpha.
Tween DOColor(Graphic* graphic, Color endValue, double duration) {
  if (!graphic) return {};
  return Tweens::To(
      graphic->Handle(), [graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); }, endValue,
      duration);
}

Tween DOFillAmount(Image* image, float endValue, double duration) {
  if (!image) return {};
  return Tweens::To(
      image->Handle(), [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, endValue,
      duration);
}

// Rounding happens in the setter only, so the tween itself runs on unrounded values: 2.4 is set as
// 2 and 2.5 as 3.
Tween DOValue(Slider* slider, float endValue, double duration, bool snapping) {
  if (!slider) return {};
  return Tweens::To(
      slider->Handle(), [slider] { return slider->value(); },
      [slider, snapping](float v) { slider->SetValue(snapping ? std::round(v) : v); }, endValue, duration);
}

}  // namespace engine
