// The count-up tweens, the slider tween, the layout setters and the arrival pulse.

#include <string>
#include <utility>
#include <vector>

#include "WidgetTestSupport.h"
#include "menus/widgets/ReachPulse.h"
#include "menus/widgets/UIExtension.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace widget_test {
namespace {

// These tests cover the UIExtension helpers and the arrival pulse on real nodes of the stage.
// Tweens are started and then run past their length, with checks on the first value, the way there
// and the end value. The layout setters and position formulas are checked directly, without frames
// in between. The shared text starts as "?", so any number in it must come from a count-up.
class WidgetUIExtensionTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    text = engine::Node::Create("Count", stage)->AddComponent<engine::Text>();
    text->SetText("?");
  }
  engine::Text* text = nullptr;
};

TEST_F(WidgetUIExtensionTest, EqualEndsShowTheValueAtOnce) {
  // No frame runs before the check, so the value has to be written during the call itself.
  UIExtension::DoIntValueTween(text, 5, 5);
  EXPECT_EQ(text->text(), "5");
}

TEST_F(WidgetUIExtensionTest, ACountUpShowsEachWholeNumberOnTheWayAndEndsOnTime) {
  std::vector<std::string> shown;
  auto tween = UIExtension::DoIntValueTween(text, 3, 9);
  EXPECT_EQ(text->text(), "3") << "the first value at once";
  // The tween is still active after 58 frames and over after 61, which brackets its default length
  // of one second.
  for (int i = 0; i < 58; ++i) {
    Frames(1);
    // Keeps a value only when it differs from the last one, so the size counts changes and not
    // frames. More than three entries prove that the text did not jump from 3 to 9.
    if (shown.empty() || shown.back() != text->text()) shown.push_back(text->text());
  }
  EXPECT_TRUE(tween.IsActive()) << "it lasts one second";
  Frames(3);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(text->text(), "9");
  for (const auto& s : shown) EXPECT_TRUE(s.size() == 1 && s[0] >= '3' && s[0] <= '9') << s;
  EXPECT_GT(shown.size(), 3u);
}

TEST_F(WidgetUIExtensionTest, TimedFormattedAndHandedOnCountUps) {
  // The number replaces {0} in the format, from the first value on.
  UIExtension::DoIntValueTween(text, 0, 12, 0.25f, "x{0}");
  EXPECT_EQ(text->text(), "x0");
  Run(0.3);
  EXPECT_EQ(text->text(), "x12");

  std::vector<std::string> values;
  text->SetText("kept");
  UIExtension::DoIntValueTween(text, 1, 4, [&values](const std::string& v) { values.push_back(v); });
  Run(1.1);
  EXPECT_EQ(text->text(), "kept") << "the values go to the callback, not the text";
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.front(), "1");
  EXPECT_EQ(values.back(), "4");

  // A stopped count-up stays where it was; one whose text is gone does nothing.
  auto tween = UIExtension::DoIntValueTween(text, 0, 100, 1.0f);
  // Stopped at 0.2 of 1 s; the further second is longer than the 0.8 s left, so a tween that kept
  // going would have changed the text.
  Run(0.2);
  tween.Kill();
  const std::string held = text->text();
  Run(1);
  EXPECT_EQ(text->text(), held);
  UIExtension::DoIntValueTween(text, 0, 100, 1.0f);
  // The node goes while its count-up is still running, and the frames after it carry the tween
  // past its end. The text must not be used from here on, so the last call passes null and expects
  // an empty tween.
  engine::Node::Destroy(text->node());
  Run(1.1);
  EXPECT_FALSE(UIExtension::DoIntValueTween(nullptr, 1, 2));
}

TEST_F(WidgetUIExtensionTest, ASliderTweenFillsInPointEightSecondsOrItsOwnTimeAndCallsBack) {
  auto* slider = engine::Node::Create("Bar", stage)->AddComponent<engine::Slider>();
  UIExtension::DoSliderValueTween(slider, 0.2f, 0.9f);
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  // The default length is bracketed: still below the target at 0.7 s, exactly on it at 0.85 s.
  Run(0.7);
  EXPECT_LT(slider->value(), 0.9f);
  Run(0.15);
  EXPECT_FLOAT_EQ(slider->value(), 0.9f);
  int done = 0;
  UIExtension::DoSliderValueTween(slider, 1.0f, 0.0f, 0.3f, [&done] { ++done; });
  Run(0.35);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(WidgetUIExtensionTest, LayoutSettersChangeOnlyWhatTheyName) {
  engine::Node* n = AddImage("Row", {10, 20});
  n->rect().SetSizeDelta({300, 40});
  UIExtension::SetAnchoredPosition3D_X(n, 55);
  EXPECT_EQ(n->rect().anchoredPosition(), engine::Vector2(55, 20));
  UIExtension::SetAnchoredPosition3D_Y(n, -7);
  EXPECT_EQ(n->rect().anchoredPosition(), engine::Vector2(55, -7));
  // The anchored position has two parts, so only x and y of the vector are compared.
  UIExtension::SetAnchoredPosition3D(n, {1, 2, 3});
  EXPECT_EQ(n->rect().anchoredPosition(), engine::Vector2(1, 2));
  UIExtension::SetHeight(n, 90);
  EXPECT_EQ(n->rect().sizeDelta(), engine::Vector2(300, 90));
  // A null node is accepted and ignored.
  UIExtension::SetHeight(nullptr, 90);
}

TEST_F(WidgetUIExtensionTest, ItemPositions) {
  // The position is start + index * (size + spacing): 75 + 3 * (240 + 68) = 999. The overload
  // taking a list follows the same rule: 10 + 2 * (100 + 5) = 220.
  EXPECT_FLOAT_EQ(UIExtension::GetItemPosition(3, 75, 240, 68), 999);
  EXPECT_FLOAT_EQ(UIExtension::GetItemPosition(0, 75, 240, 68), 75);
  const std::vector<int> rows(5);
  EXPECT_FLOAT_EQ(UIExtension::GetItemPosition(rows, 2, 10, 100, 5), 220);
}

TEST_F(WidgetUIExtensionTest, ThePulseCoversTheArrivalTime) {
  // One pulse for each started tenth of a second: 0.18 s gives 2 and 0.25 s gives 3. Zero and
  // negative times give none.
  const std::vector<std::pair<float, int>> cases = {{0.0f, 0}, {0.1f, 1}, {0.18f, 2}, {0.2f, 2},
                                                    {0.25f, 3}, {0.3f, 3}, {0.6f, 6}, {-1.0f, 0}};
  for (const auto& [time, pulses] : cases) EXPECT_EQ(ReachPulseCount(time), pulses) << time;

  engine::Node* icon = AddImage("Icon");
  PlayReachPulse(icon, 0.2f);
  // Counting runs for twice the arrival time, so a pulse too many would be seen. The scale must be
  // back at 1 before the next play, or its first rise could be miscounted.
  EXPECT_EQ(CountPulses(icon, 0.4), 2);
  EXPECT_FLOAT_EQ(icon->rect().localScale().x, 1.0f);
  PlayReachPulse(icon, 0.25f);
  EXPECT_EQ(CountPulses(icon, 0.5), 3);
  EXPECT_FLOAT_EQ(icon->rect().localScale().x, 1.0f);
}

}  // namespace
}  // namespace widget_test
