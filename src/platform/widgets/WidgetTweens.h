#pragma once
// Tween shortcuts for widgets, bound to the component they animate (they die with it):
// alpha of a graphic's colour or of a canvas group, a graphic's colour, an image's fill
// amount and a slider's value. A null target gives an empty handle.

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Slider;

Tween DOFade(Graphic* graphic, float endAlpha, double duration);
Tween DOFade(CanvasGroup* group, float endAlpha, double duration);
Tween DOColor(Graphic* graphic, Color endValue, double duration);
Tween DOFillAmount(Image* image, float endValue, double duration);
// snapping: whole numbers on the way.
Tween DOValue(Slider* slider, float endValue, double duration, bool snapping = false);

}  // namespace engine
