#pragma once
// The scene objects the view stack expects, for tests that show views: an object "UI" with a
// "CanvasRoot" under it and a camera tagged "uiCamera".

#include "platform/scene/Node.h"
#include "platform/widgets/Camera.h"

namespace testsupport {

struct UIScene {
  engine::Node* root = nullptr;
  engine::Node* canvasRoot = nullptr;
  engine::Camera* camera = nullptr;
};

inline UIScene MakeUIScene() {
  UIScene scene;
  scene.root = engine::Node::Create("UI");
  scene.canvasRoot = engine::Node::Create("CanvasRoot", scene.root);
  engine::Node* camera = engine::Node::Create("UICamera", scene.root);
  camera->SetTag("uiCamera");
  scene.camera = camera->AddComponent<engine::Camera>();
  return scene;
}

}  // namespace testsupport
