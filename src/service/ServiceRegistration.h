#pragma once
// Registers what the service client brings to the game: its section "service" of the state
// dump (util/Automation.h: isInited, isEnable, isLogin, hasToken and the cash account, never the
// token or the withdrawal details). Call it once after the host is set up, before the first
// scene loads.

void RegisterService();
