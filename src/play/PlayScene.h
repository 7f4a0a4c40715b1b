#pragma once
// The play scene "GameLUMORA": registers the scene template and the component types of the
// play (LumoraGameController, GameItem, BtnItme, GameClickPoint) so that templates can name
// them. Called once at start-up and by tests, after the built-in and UI registrations.

namespace Games::Lumora {

// The scene's name and its template under the built-in resources.
inline constexpr const char* kPlaySceneName = "GameLUMORA";
inline constexpr const char* kPlaySceneTemplate = "Scenes/GameLUMORA.json";

void RegisterPlayComponents();
// Registers the components, then the scene template under kPlaySceneName.
void RegisterPlayScene();

}  // namespace Games::Lumora
