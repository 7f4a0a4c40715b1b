// Widget tweens: fades, colours, fills and slider values, bound to the widget.

#include "WidgetFixture.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetTweens.h"

namespace widgettest {
namespace {

using engine::Color;
using engine::Ease;

// Starts one second tweens on widgets under a shared canvas, lets frames run, and reads the
// widgets back halfway and after the end. A second test destroys the widget midway to show that
// its tween ends without completing.
class WidgetTweensTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    canvas = MakeCanvas("canvas");
  }
  Node* canvas = nullptr;
};

TEST_F(WidgetTweensTest, TweensReachTheirEndValuesLinearlyOnTheWay) {
  auto* image = MakeImage("image", canvas, {0, 0}, {10, 10});
  auto* text = MakeRect("text", canvas, {0, 0}, {10, 10})->AddComponent<engine::Text>();
  auto* group = canvas->AddComponent<engine::CanvasGroup>();
  auto* slider = MakeRect("slider", canvas, {0, 0}, {10, 10})->AddComponent<engine::Slider>();
  // Widens the range before the tween starts, so its end value of 10 lies inside it.
  slider->SetMaxValue(10);
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });
  image->SetFillAmount(0);
  engine::DOFade(image, 0, 1).SetEase(Ease::Linear);
  engine::DOColor(text, {0, 0.5f, 1, 1}, 1).SetEase(Ease::Linear);
  engine::DOFade(group, 0.2f, 1).SetEase(Ease::Linear);
  engine::DOFillAmount(image, 1, 1).SetEase(Ease::Linear);
  engine::DOValue(slider, 10, 1).SetEase(Ease::Linear);
  // Half of each tween: the group goes from 1 to 0.2 and so is near 0.6, the text's green from 1
  // to 0.5 and so near 0.75.
  Run(0.5);
  EXPECT_NEAR(image->alpha(), 0.5f, 0.02f);
  EXPECT_NEAR(text->color().g, 0.75f, 0.02f);
  EXPECT_NEAR(group->alpha(), 0.6f, 0.02f);
  EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
  EXPECT_NEAR(slider->value(), 5, 0.2f);
  // Brings the total to 1.1 s, past the end.
  Run(0.6);
  EXPECT_FLOAT_EQ(image->alpha(), 0);
  EXPECT_EQ(text->color(), (Color{0, 0.5f, 1, 1}));
  EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back(), 10);
}

TEST_F(WidgetTweensTest, TweenDiesWithItsWidget) {
  auto* image = MakeImage("image", canvas, {0, 0}, {10, 10});
  bool completed = false;
  engine::DOFade(image, 0, 1).OnComplete([&] { completed = true; });
  Run(0.3);
  Node::Destroy(image->node());
  // Reaches 1.3 s, when the tween would have completed had it lived.
  Run(1);
  EXPECT_FALSE(completed);
  // The cast picks the Graphic overload, as a bare nullptr would fit CanvasGroup too.
  EXPECT_FALSE(engine::DOFade(static_cast<engine::Graphic*>(nullptr), 0, 1).IsActive());
}

}  // namespace
}  // namespace widgettest
