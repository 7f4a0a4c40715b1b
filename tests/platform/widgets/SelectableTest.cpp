// Button colour transitions and sliders.

#include <cmath>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Slider.h"

namespace widgettest {
namespace {

using engine::Button;
using engine::Color;
using engine::SelectionState;

// Checks that a button's tint follows its selection state, and that a slider's value, its fill and
// handle and its change callback stay in step. The button tests send pointer input through the
// fixture and read the tint back from the image, once with an instant change and once with a timed
// fade. The slider tests share a fixture that wires one slider to a fill and a handle and records
// notified values in a vector, which a test clears before the part it wants to observe.
class SelectableTest : public WidgetTest {};

// Runs one button through a chain of steps, each starting from the state the previous one left, so
// the order of the table matters: sliding back presses again only because the finger is still down
// from an earlier step.
TEST_F(SelectableTest, ButtonTintsItsTargetGraphicByState) {
  Node* canvas = MakeCanvas("canvas");
  Node* groupNode = MakeRect("group", canvas, {0, 0}, {1080, 1920});
  auto* group = groupNode->AddComponent<engine::CanvasGroup>();
  auto* image = MakeImage("button", groupNode, {0, 0}, {200, 100});
  auto* button = image->node()->AddComponent<Button>();
  engine::ColorBlock colors;
  colors.normalColor = {1, 1, 1, 1};
  colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
  colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  colors.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
  // With no fade the new tint is in place at once, so a step can compare it exactly.
  colors.fadeDuration = 0;
  button->SetColors(colors);
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  EXPECT_EQ(button->targetGraphic(), image);  // its own graphic unless set

  struct Step {
    const char* what;
    std::function<void()> act;
    SelectionState state;
    Color tint;
  };
  // The button covers x 440 to 640 and y 910 to 1010, so (540, 1200) is off it and (540, 965) is
  // on it.
  const Step steps[] = {
      {"at rest", [] {}, SelectionState::Normal, colors.normalColor},
      {"finger down", [&] { Down({540, 960}); }, SelectionState::Pressed, colors.pressedColor},
      {"finger slides off", [&] { MoveTo({540, 1200}); }, SelectionState::Normal, colors.normalColor},
      {"finger slides back", [&] { MoveTo({540, 965}); }, SelectionState::Pressed, colors.pressedColor},
      {"finger up", [&] { Up({540, 965}); }, SelectionState::Normal, colors.normalColor},
      {"a tap", [&] { Tap({540, 960}); }, SelectionState::Normal, colors.normalColor},
      {"group not interactable", [&] { group->SetInteractable(false); Frames(1); }, SelectionState::Disabled,
       colors.disabledColor},
      {"tap while disabled", [&] { Tap({540, 960}); }, SelectionState::Disabled, colors.disabledColor},
      {"group interactable again", [&] { group->SetInteractable(true); Frames(1); }, SelectionState::Normal,
       colors.normalColor},
      {"button itself off", [&] { button->SetInteractable(false); }, SelectionState::Disabled, colors.disabledColor},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(button->currentSelectionState(), s.state);
    EXPECT_EQ(image->tintColor(), s.tint);
  }
  EXPECT_EQ(clicks, 1);  // the tap; not the press that slid away and back, nothing while disabled
}

TEST_F(SelectableTest, TintFadesOverTheFadeDuration) {
  Node* canvas = MakeCanvas("canvas");
  auto* image = MakeImage("button", canvas, {0, 0}, {200, 100});
  auto* button = image->node()->AddComponent<Button>();
  engine::ColorBlock colors;
  colors.pressedColor = {0, 0, 0, 1};
  colors.fadeDuration = 0.1f;
  button->SetColors(colors);
  Down({540, 960});  // the fade starts in the input phase and takes its first step in this frame
  Frames(2);         // 3 of the 6 frames of 0.1 s
  // Red runs from 1 down to 0, so half the fade leaves 0.5.
  EXPECT_NEAR(image->tintColor().r, 0.5f, 1e-3f);
  Frames(3);
  EXPECT_EQ(image->tintColor(), (Color{0, 0, 0, 1}));
}

class SliderTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Node* canvas = MakeCanvas("canvas");
    Node* n = MakeImage("slider", canvas, {0, 0}, {500, 40})->node();
    slider = n->AddComponent<engine::Slider>();
    Node* area = MakeRect("fillArea", n, {0, 0}, {400, 40});  // the track: x from 340 to 740
    fill = MakeRect("fill", area, {0, 0}, {0, 0});
    // Same size and place as the fill area, so the handle's centre travels the same 340 to 740
    // track.
    Node* handleArea = MakeRect("handleArea", n, {0, 0}, {400, 40});
    handle = MakeImage("handle", handleArea, {0, 0}, {20, 40})->node();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->onValueChanged.Add([this](float v) { values.push_back(v); });
  }
  engine::Slider* slider = nullptr;
  Node* fill = nullptr;
  Node* handle = nullptr;
  std::vector<float> values;
};

// Values are clamped to 10..20 and, with whole numbers on, rounded: 14.6 becomes 15, shown at (15
// - 10) / 10 = 0.5 of the track.
TEST_F(SliderTest, ValueIsClampedAndRoundedAndShown) {
  slider->SetMinValue(10);
  slider->SetMaxValue(20);
  struct Case {
    bool whole;
    float set, value, normalized;
  };
  for (Case c : {Case{false, 12.5f, 12.5f, 0.25f}, Case{false, 30, 20, 1}, Case{false, -5, 10, 0},
                 Case{true, 14.6f, 15, 0.5f}, Case{true, 17.2f, 17, 0.7f}}) {
    SCOPED_TRACE(c.set);
    // Set before the value, so that the value is handled under its own case's rounding rule.
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
    EXPECT_FLOAT_EQ(fill->rect().anchorMax().x, c.normalized);
    EXPECT_FLOAT_EQ(handle->rect().anchorMin().x, c.normalized);
    Frames(1);
    EXPECT_NEAR(handle->rect().position().x, 340 + 400 * c.normalized, 1e-3f);
  }
  values.clear();
  // Neither call may notify: the first is the silent setter, the second sets the value already
  // held.
  slider->SetValueWithoutNotify(11);
  slider->SetValue(11);
  EXPECT_TRUE(values.empty());
}

// The range stays at its default of 0 to 1. Left to right, a press at 440 gives (440 - 340) / 400
// = 0.25. Right to left the same point gives 0.75, and a drag to 900, beyond the track's end at
// 740, clamps to 0.
TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
  struct Case {
    engine::SliderDirection direction;
    float pressX, dragX;
    float pressed, dragged;
  };
  for (Case c : {Case{engine::SliderDirection::LeftToRight, 440, 640, 0.25f, 0.75f},
                 Case{engine::SliderDirection::RightToLeft, 440, 900, 0.75f, 0}}) {
    slider->SetDirection(c.direction);
    // Starts from a value that neither press yields, so the press itself is a change and has to
    // notify.
    slider->SetValueWithoutNotify(0.5f);
    Frames(1);
    values.clear();
    Down({c.pressX, 960});
    EXPECT_FLOAT_EQ(slider->value(), c.pressed);
    MoveTo({(c.pressX + c.dragX) / 2, 960});
    MoveTo({c.dragX, 960});
    Up({c.dragX, 960});
    EXPECT_FLOAT_EQ(slider->value(), c.dragged);
    // The first notification comes from the press, before any movement; the last one carries the
    // final drag value.
    EXPECT_EQ(values.front(), c.pressed);
    EXPECT_EQ(values.back(), c.dragged);
  }
}

}  // namespace
}  // namespace widgettest
