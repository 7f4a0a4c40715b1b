#pragma once
// Registers what the menus bring to the game: the components their scenes and views are made
// of (so far the home scene's start button) and the flow's way to the home screen
// (GameMgr::SetHomeOpener, which pushes a HomeContext). Call it once after the host is set up
// (each host reset drops the opener), before the first scene loads.

void RegisterMenus();
