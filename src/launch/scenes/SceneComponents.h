#pragma once
// Registration of the scene module for templates: the view types "SceneLoadingView" and
// "LoadingGameView", and the scene templates "Loading" (Scenes/Loading.json: the launcher
// screen and the launch controller over the view stack's canvas) and "Home"
// (Scenes/Home.json: the view stack's canvas, its camera and event system).

void RegisterSceneViews();
