/*
 * Count-ups, slider tweens and rectangle setters that tolerate a null widget. The DoIntValueTween
 * overloads differ only in duration and in the writer they pass; all end in IntTween, which writes
 * the first value itself and leaves the rest to the tween. The tween callbacks reach their widget
 * through a Ref and check it at every step, so they keep no raw pointer.
 */
#include "menus/widgets/UIExtension.h"

#include <vector>

#include "platform/scene/Node.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "util/GameUtil.h"

engine::Tween UIExtension::IntTween(engine::Text* text, int from, int to, float animTime,
                                    std::function<void(const std::string&)> write) {
  // This test comes before the first write, so without a text the writer is never called.
  if (!text) return {};
  // The first value shows now, so equal ends need no tween at all.
  write(std::to_string(from));
  // An empty handle here does not mean that nothing was written: `from` has already been shown
  // once.
  if (from == to) return {};
  return engine::DOVirtual::Int(text->Handle(), from, to, animTime,
                                [write = std::move(write)](int value) { write(std::to_string(value)); });
}

namespace {

std::function<void(const std::string&)> Writer(engine::Text* text) {
  engine::Ref<engine::Text> target(text);
  return [target](const std::string& value) {
    if (engine::Text* t = target.get()) t->SetText(value);
  };
}

}  // namespace

engine::Tween UIExtension::DoIntValueTween(engine::Text* text, int from, int to) {
  return IntTween(text, from, to, from == to ? 0.0f : kIntTweenTime, Writer(text));
}

engine::Tween UIExtension::DoIntValueTween(engine::Text* text, int from, int to,
                                           std::function<void(const std::string&)> onUpdate) {
  // IntTween calls the writer straight away, and calling an empty std::function throws, so an
  // empty one is turned away here.
  if (!onUpdate) return {};
  return IntTween(text, from, to, from == to ? 0.0f : kIntTweenTime, std::move(onUpdate));
}

engine::Tween UIExtension::DoIntValueTween(engine::Text* text, int from, int to, float animTime) {
  return IntTween(text, from, to, animTime, Writer(text));
}

engine::Tween UIExtension::DoIntValueTween(engine::Text* text, int from, int to, float animTime,
                                           const std::string& format) {
  auto write = Writer(text);
  // Each value passes through the format before it reaches the text, the first one included: 0
  // with "x{0}" shows "x0" before any tween exists.
  return IntTween(text, from, to, animTime, [write, format](const std::string& value) {
    write(GameUtil::Format(format, std::vector<FormatArg>{value}));
  });
}

engine::Tween UIExtension::DoSliderValueTween(engine::Slider* slider, float from, float to) {
  return DoSliderValueTween(slider, from, to, kSliderTweenTime, {});
}

engine::Tween UIExtension::DoSliderValueTween(engine::Slider* slider, float from, float to, float duration,
                                              std::function<void()> action) {
  if (!slider) return {};
  engine::Ref<engine::Slider> target(slider);
  // Puts the slider at its start before the tween's first step, so its old value does not linger.
  slider->SetValue(from);
  auto tween = engine::DOVirtual::Float(slider->Handle(), from, to, duration, [target](float value) {
    if (engine::Slider* s = target.get()) s->SetValue(value);
  });
  // Equal ends have no shortcut here, unlike in IntTween: the tween is still made and carries
  // `action`. With a null slider `action` is dropped uncalled.
  if (action) tween.OnComplete(std::move(action));
  return tween;
}

void UIExtension::SetAnchoredPosition3D(engine::Node* transform, engine::Vector3 pos) {
  // The interface is flat: the depth of a rectangle has no effect on drawing or taps.
  if (transform) transform->rect().SetAnchoredPosition(pos.xy());
}

void UIExtension::SetAnchoredPosition3D_X(engine::Node* transform, float x) {
  if (!transform) return;
  engine::Vector2 p = transform->rect().anchoredPosition();
  transform->rect().SetAnchoredPosition({x, p.y});
}

void UIExtension::SetAnchoredPosition3D_Y(engine::Node* transform, float y) {
  if (!transform) return;
  engine::Vector2 p = transform->rect().anchoredPosition();
  transform->rect().SetAnchoredPosition({p.x, y});
}

void UIExtension::SetHeight(engine::Node* trans, float height) {
  if (!trans) return;
  trans->rect().SetSizeDelta({trans->rect().sizeDelta().x, height});
}

float UIExtension::GetItemPosition(int index, float startPosition, float itemHeight, float spacing) {
  // Only the items before this one count, so index 0 gives startPosition itself; index 2 with 75,
  // 240 and 68 gives 75 + 2 × 308 = 691.
  return startPosition + static_cast<float>(index) * (itemHeight + spacing);
}
