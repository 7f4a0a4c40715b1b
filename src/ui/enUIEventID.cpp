/*
 * Turns a UI event id into readable text by using its numeric value as an index into a fixed name
 * table.
 */
#include "ui/enUIEventID.h"

#include <array>
#include <string_view>

namespace {

// Position is the only link to the enum, so entry i must name the id with value i. A new id needs
// its name at the same position and a larger array size; too few names would still compile and
// leave empty strings at the end.
constexpr std::array<std::string_view, 35> kNames = {
    "None",
    "UI_Game_Reset",
    "UI_Game_Hint",
    "UI_Game_HintStatus",
    "UI_Game_Undo",
    "UI_Game_Completed",
    "UI_Set_GameHitButtonInteractable",
    "UI_Set_GameHintButtonEnable",
    "UI_Set_UndoButtonInteractable",
    "UI_Game_Skip",
    "UI_OnLoad_GameScene",
    "UI_Skip_NewbieGuide",
    "UI_Disable_GameViewButtons",
    "UI_Enable_GameViewUndoButton",
    "UI_Close_Shop",
    "Data_PlayerExp_Changed",
    "Data_PlayerExp_ChangeLog",
    "Data_PlayerCoin_Changed",
    "Data_PlayerVit_Changed",
    "Data_PlayerStar_Changed",
    "Data_PlayerLevel_Changed",
    "Data_HalfOverTime_Changed",
    "Data_UnLockNewGame",
    "UI_Refresh_UnLockGame",
    "UI_Refresh_UnLockDailyMatch",
    "Time_SingleGamePlayTime",
    "Time_GamePlayTime",
    "TASK_GAME_TIME_UPDATE",
    "TASK_GAME_VIDEO_UPDATE",
    "TASK_NEW_REWARD",
    "TASK_NEXT_REWARD_ITEM",
    "UI_UPDATE_CUTOUT",
    "UI_PAUSE_RED_DOT",
    "Data_UnLockSection",
    "MAX_Tag",
};

}  // namespace

std::string ToString(enUIEventID id) {
  int value = static_cast<int>(id);
  // The bounds check comes before the lookup because an enum can hold a value cast from any int:
  // 34 still gives "MAX_Tag", while 35 and -1 fall through and come back as "35" and "-1".
  if (value >= 0 && static_cast<std::size_t>(value) < kNames.size()) return std::string(kNames[value]);
  return std::to_string(value);
}
