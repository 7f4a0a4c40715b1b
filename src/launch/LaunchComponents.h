#pragma once
// Registers the launch's component types for templates (FirstScene, GameLaunch,
// LauncherView) and the first scene "GameLauncher", whose template holds FirstScene.

void RegisterLaunchComponents();
