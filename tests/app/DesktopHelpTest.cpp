// The desktop window's controls: shown over the first screen of a first start, gone at the
// first tap, and never again once dismissed.

#include "app/DesktopHelp.h"
#include "fixtures/Looking.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/input/Input.h"

namespace wholegame {
namespace {

class DesktopHelpTest : public LookTest {};

TEST_F(DesktopHelpTest, ShowsOnceOverTheFirstScreenAndGoesAtTheFirstTap) {
  ASSERT_TRUE(StepUntil([](const nlohmann::json& s) { return s["scene"] == "GameLUMORA"; }, 60));
  ASSERT_TRUE(app::DesktopHelp::ShowOnce());
  Advance(0.2);
  engine::Node* overlay = FindAnywhere("DesktopHelp");
  ASSERT_NE(overlay, nullptr);
  engine::Node* zoom = FindAnywhere("Zoom");
  ASSERT_NE(zoom, nullptr);
  EXPECT_GT(DrawnShare(*zoom), 0.05) << "the zoom line is drawn";
  Shot("desktop-help");

  const nlohmann::json before = Dump();
  engine::Input::InjectPointer(0, engine::PointerPhase::Down, {540, 960});
  Advance(kFrame);
  engine::Input::InjectPointer(0, engine::PointerPhase::Up, {540, 960});
  Advance(0.2);
  EXPECT_EQ(FindAnywhere("DesktopHelp"), nullptr);
  EXPECT_EQ(Dump()["play"]["clickIndex"], before["play"]["clickIndex"]) << "the tap went to the overlay only";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(app::DesktopHelp::kShownKey), 1);
  EXPECT_FALSE(app::DesktopHelp::ShowOnce());
}

}  // namespace
}  // namespace wholegame
