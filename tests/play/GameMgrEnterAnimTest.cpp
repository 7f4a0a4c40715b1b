// The entry animation's hint hook: at the end of the play screen's entry state the flow
// gives the automatic hint, but only when the launch asked for it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FlowTestSupport.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "play/GameEnterAnimState.h"
#include "play/GameMgr.h"
#include "ui/HUIEventManager.h"

namespace flowtest {
namespace {

// Plays short animator states with the hook attached and counts what reaches the flow: the hint
// event and the "game_hint" record. Whether a hint comes depends on two things set before the
// state plays, the shared flow manager's autoUseHint and the state name the hook waits for. Each
// case builds its own node, plays one state past its end, and removes the node again.
class GameMgrEnterAnimTest : public FlowTest {
protected:
  // A node whose animator plays "Enter" (0.5 s) and then "Idle", with the hook on it.
  engine::Animator& Animated(const std::string& waitFor) {
    engine::Node* node = engine::Node::Create("GameView");
    auto* animator = node->AddComponent<engine::Animator>();
    engine::ApplyAnimatorSettings(*animator, nlohmann::json::parse(R"({
      "clips": [{"name": "Enter", "length": 0.5, "tracks": [{"property": "scale", "keys": [[0, [0.5, 0.5]], [0.5, [1, 1]]]}]},
                {"name": "Other", "length": 0.2, "tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]}],
      "layers": [{"name": "Base Layer", "states": [{"name": "Enter"}, {"name": "Other"}]}]
    })"));
    auto* hook = node->AddComponent<GameEnterAnimState>();
    hook->stateName = waitFor;
    return *animator;
  }
};

TEST_F(GameMgrEnterAnimTest, TheEndOfTheEntryStateGivesTheAutomaticHintWhenAskedFor) {
  Start(Table({{3}}, 10));
  int hints = 0;
  // The listener stays in place for the whole loop, so the counter it captures is set back to 0 at
  // the start of each case.
  HUIEventManager::Instance().AddUIEventListener(enUIEventID::UI_Game_Hint, [&](HUIEvent&) { ++hints; });
  struct Case {
    bool autoUseHint;
    std::string waitFor;
    const char* played;
    int hints;
  };
  // The third case plays a state other than the one waited for and gets no hint; the fourth has an
  // empty name, which accepts the end of "Other" too.
  for (const Case& c : {Case{true, "Enter", "Enter", 1}, Case{false, "Enter", "Enter", 0},
                        Case{true, "Enter", "Other", 0}, Case{true, "", "Other", 1}}) {
    SCOPED_TRACE(std::string(c.played) + (c.autoUseHint ? " auto" : " manual"));
    hints = 0;
    // Records pile up from case to case, so each case checks the growth since this count rather
    // than a total.
    std::size_t before = Events("game_hint").size();
    GameMgr::Instance().autoUseHint = c.autoUseHint;
    engine::Animator& animator = Animated(c.waitFor);
    Frames(1);
    animator.Play(c.played);
    // 0.3 s is still inside the 0.5 s "Enter", and the further 0.4 s below passes its end. "Other"
    // lasts 0.2 s and is already over here, so the early check is made for "Enter" alone.
    Run(0.3);
    if (std::string(c.played) == "Enter") {
      EXPECT_EQ(hints, 0) << "before the state ended";
    }
    Run(0.4);
    EXPECT_EQ(hints, c.hints);
    auto records = Events("game_hint");
    ASSERT_EQ(records.size(), before + static_cast<std::size_t>(c.hints));
    if (c.hints) {
      EXPECT_EQ(records.back()["params"]["source"], "Click_Push");
    }
    // The node goes before the next case, so that an earlier hook cannot add to the next case's
    // count.
    engine::Node::Destroy(animator.node());
    Frames(1);
  }
}

}  // namespace
}  // namespace flowtest
