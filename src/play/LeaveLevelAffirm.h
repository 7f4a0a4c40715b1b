#pragma once
// The confirmation before a level in play is left for home, asked by the play screen's back
// button and back key and by the pause dialog's home button. Confirming leaves through
// GameMgr::BackHome(source); cancelling returns to the screen that asked.
//
// The confirmation opens once the components of this frame have run: the back key goes down
// and up in one frame, and a dialog shown while the components still run would take the
// same release as a press of its own back-key button and close at once.

#include <string>

#include "platform/core/Owner.h"

namespace Games::Lumora {

inline constexpr const char* LEAVE_LEVEL_CONTENT = "确定退出游戏吗? 当前关卡的进度将失去。";

// Does nothing while the confirmation is showing or about to show. `owner` bounds the wait.
void AskToLeaveLevel(const engine::Owner& owner, const std::string& source);

}  // namespace Games::Lumora
