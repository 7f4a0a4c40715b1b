// Toggles and toggle groups: taps flip toggles; a group keeps at most one on, and with
// allowSwitchOff false exactly one.

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"

namespace widgettest {
namespace {

using engine::Toggle;
using engine::ToggleGroup;

// Each test calls Build once per scene, taps the toggles by screen position and compares two
// results: the on-states read back through OnStates, and the log of change events in changes.
// Build appends to toggles, so a table test that builds several scenes in one test body must tear
// down, set up again and empty that vector between cases. The log is cleared wherever earlier
// events would blur what the next step caused.
class ToggleTest : public WidgetTest {
protected:
  // Three toggles side by side at x = 240, 540, 840 on the centre line, each with a check mark.
  void Build(bool grouped, bool allowSwitchOff, std::vector<bool> initial) {
    Node* canvas = MakeCanvas("canvas");
    ToggleGroup* group = nullptr;
    if (grouped) {
      group = canvas->AddComponent<ToggleGroup>();
      group->SetAllowSwitchOff(allowSwitchOff);
    }
    for (int i = 0; i < 3; ++i) {
      // The centres are offsets from the canvas centre at x = 540: -300, 0 and 300 give screen x
      // 240, 540 and 840, with a gap of 100 between the 200 wide images.
      Node* n = MakeImage("t" + std::to_string(i), canvas, {-300.0f + 300.0f * static_cast<float>(i), 0}, {200, 200})->node();
      auto* t = n->AddComponent<Toggle>();
      auto* check = MakeImage("check", n, {0, 0}, {50, 50});
      // The mark covers the spot TapToggle presses, so it stays out of hit testing and the press
      // lands on the toggle's own image.
      check->SetRaycastTarget(false);
      t->SetGraphic(check);
      // Set before the toggle joins the group and before the listener exists, so the group meets
      // the requested state and this call logs nothing.
      t->SetIsOnWithoutNotify(initial[i]);
      if (group) t->SetGroup(group);
      t->onValueChanged.Add([this, i](bool on) { changes.push_back("t" + std::to_string(i) + (on ? "+" : "-")); });
      toggles.push_back(t);
    }
    Frames(1);
  }
  void TapToggle(int i) { Tap({240.0f + 300.0f * static_cast<float>(i), 960}); }
  std::vector<bool> OnStates() const {
    std::vector<bool> out;
    for (auto* t : toggles) out.push_back(t->isOn());
    return out;
  }
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
};

using States = std::vector<bool>;
using Changes = std::vector<std::string>;

TEST_F(ToggleTest, TapsAndGroupsDecideWhichTogglesAreOn) {
  struct Case {
    const char* what;
    bool grouped, allowSwitchOff;
    States initial;
    std::vector<int> taps;
    States final;
    Changes changes;  // after the first frame
  };
  const Case cases[] = {
      {"free toggles flip", false, false, {false, true, false}, {0, 1, 0}, {false, false, false}, {"t0+", "t1-", "t0-"}},
      {"group: one on, a tap moves it", true, false, {true, false, false}, {2}, {false, false, true}, {"t0-", "t2+"}},
      {"group: the one on stays on when tapped", true, false, {false, true, false}, {1, 1}, {false, true, false}, {}},
      {"group allowing switch off", true, true, {false, true, false}, {1}, {false, false, false}, {"t1-"}},
      {"group allowing switch off, then another", true, true, {false, false, false}, {0, 2}, {false, false, true},
       {"t0+", "t0-", "t2+"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.grouped, c.allowSwitchOff, c.initial);
    // Drops what the group logged while settling, so only the taps count.
    changes.clear();
    for (int i : c.taps) TapToggle(i);
    EXPECT_EQ(OnStates(), c.final);
    // Order matters: with t0 on, a tap on t2 must report "t0-" before "t2+".
    EXPECT_EQ(changes, c.changes);
    // gtest wraps the whole test body, not each case, in one SetUp and TearDown. The last SetUp
    // here pairs with gtest's own final TearDown.
    TearDown();
    SetUp();
    toggles.clear();
  }
}

TEST_F(ToggleTest, GroupStartsWithExactlyOneOn) {
  struct Case {
    bool allowSwitchOff;
    States initial;
    States started;
  };
  for (const Case& c : {Case{false, {false, false, false}, {true, false, false}},
                        // Several on: the last to join the group keeps it.
                        Case{false, {false, true, true}, {false, false, true}},
                        Case{true, {false, false, false}, {false, false, false}},
                        Case{true, {true, false, true}, {false, false, true}}}) {
    Build(true, c.allowSwitchOff, c.initial);
    Frames(1);
    EXPECT_EQ(OnStates(), c.started);
    EXPECT_LE(toggles[0]->group()->ActiveToggles().size(), 1u);
    TearDown();
    SetUp();
    toggles.clear();
  }
}

TEST_F(ToggleTest, CheckMarkFollowsTheStateAndCodeCanSetItQuietly) {
  Build(false, false, {false, false, false});
  auto* check = toggles[0]->graphic();
  EXPECT_EQ(check->tintColor().a, 0);
  TapToggle(0);
  Frames(10);  // the fade takes 0.1 s
  EXPECT_FLOAT_EQ(check->tintColor().a, 1);
  // Emptied here so the check below covers only the quiet change, which must still fade the mark
  // out.
  changes.clear();
  toggles[0]->SetIsOnWithoutNotify(false);
  Frames(10);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(check->tintColor().a, 0);
  toggles[0]->SetIsOn(true);
  // No frame runs in between, so the event has to fire inside SetIsOn.
  EXPECT_EQ(changes, (Changes{"t0+"}));
}

TEST_F(ToggleTest, NonInteractableToggleIgnoresTaps) {
  Build(false, false, {false, false, false});
  toggles[1]->SetInteractable(false);
  TapToggle(1);
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace widgettest
