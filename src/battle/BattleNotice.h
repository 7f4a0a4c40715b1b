#pragma once
// The notice of a robbery: a dialog titled "通知" with the text of "LB_BATTLE_NOTIFY" (the
// robber's name and the amount lost); its confirm opens the battle screen on the fight page.

#include <cstdint>
#include <string>

namespace battle {

void ShowNotice(const std::string& name, std::int32_t credit);

}  // namespace battle
