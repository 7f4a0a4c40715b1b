#pragma once
// Small tools shared by the screens: integer count-ups into texts, slider tweens and a few
// rectangle setters. Each tween is bound to the widget it writes (it dies with it) and its
// handle is returned, so the caller may stop it.
//
//   UIExtension::DoIntValueTween(txtCoin, 50, 55, 0.5f);           // "50" ... "55" in 0.5 s
//   UIExtension::DoIntValueTween(txtScore, 0, 9, 1.0f, "x{0}");    // "x0" ... "x9"
//   float y = UIExtension::GetItemPosition(3, 75, 240, 68);        // 999

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class Node;
class Slider;
class Text;
}  // namespace engine

class UIExtension {
public:
  static constexpr float kIntTweenTime = 1.0f;
  static constexpr float kSliderTweenTime = 0.8f;

  // The text shows `from` at once and then each value on the way to `to` in decimal, over 1 s
  // (no time at all when the two are equal). A null text gives an empty handle.
  static engine::Tween DoIntValueTween(engine::Text* text, int from, int to);
  // The same, handing each value's decimal text to onUpdate instead (the text only owns the
  // tween).
  static engine::Tween DoIntValueTween(engine::Text* text, int from, int to,
                                       std::function<void(const std::string&)> onUpdate);
  static engine::Tween DoIntValueTween(engine::Text* text, int from, int to, float animTime);
  // Written through `format`, whose {0} is the value.
  static engine::Tween DoIntValueTween(engine::Text* text, int from, int to, float animTime,
                                       const std::string& format);

  // Each value on the way from `from` to `to` goes into the slider; `action` (when given) runs
  // at the end.
  static engine::Tween DoSliderValueTween(engine::Slider* slider, float from, float to);
  static engine::Tween DoSliderValueTween(engine::Slider* slider, float from, float to, float duration,
                                          std::function<void()> action);

  // The anchored position (its depth has no effect: the interface is flat); x or y alone; the
  // height of the size delta alone (its width kept).
  static void SetAnchoredPosition3D(engine::Node* transform, engine::Vector3 pos);
  static void SetAnchoredPosition3D_X(engine::Node* transform, float x);
  static void SetAnchoredPosition3D_Y(engine::Node* transform, float y);
  static void SetHeight(engine::Node* trans, float height);

  // Where the item at `index` of a column starts: startPosition + index × (itemHeight + spacing).
  static float GetItemPosition(int index, float startPosition, float itemHeight, float spacing);
  template <class Collection>
  static float GetItemPosition(const Collection&, int index, float startPosition, float itemHeight, float spacing) {
    return GetItemPosition(index, startPosition, itemHeight, spacing);
  }

private:
  static engine::Tween IntTween(engine::Text* text, int from, int to, float animTime,
                                std::function<void(const std::string&)> write);
};
