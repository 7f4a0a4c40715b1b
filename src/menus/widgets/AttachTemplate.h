#pragma once
// Instantiating a widget's template under an anchor node of a view: the copy takes the
// anchor's object layer (the UI camera draws a view's layer only) and must carry the
// widget's component T on its root; otherwise it is removed again and the fault logged.

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "ui/UIManager.h"
#include "util/GameUtil.h"

template <class T>
T* AttachTemplate(const std::string& templatePath, engine::Node* anchor) {
  if (!anchor) return nullptr;
  engine::Node* copy = engine::Templates::Instantiate(templatePath, anchor);
  if (!copy) return nullptr;
  T* widget = copy->GetComponent<T>();
  if (!widget) {
    GameUtil::LogError(templatePath + ": the template's root lacks the widget's component");
    engine::Node::Destroy(copy);
    return nullptr;
  }
  UIManager::setTransformLayer(copy, anchor->layer());
  return widget;
}
