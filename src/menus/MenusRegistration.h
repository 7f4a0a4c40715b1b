#pragma once
// Registers what the menus bring to the game: the home screen, the world map and the level
// grid (their view components for the templates), the flow's way to the home screen
// (GameMgr::SetHomeOpener, which pushes a HomeContext) and the automation section "menus"
// (the map's cards and the grid's buttons on screen). Call it once after the host is set up
// (each host reset drops the opener), before the first scene loads.

void RegisterMenus();
