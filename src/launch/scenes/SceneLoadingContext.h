#pragma once
// The context of the cover shown while a scene loads (SceneLoadingView).

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class SceneLoadingContext : public BaseContext {
public:
  SceneLoadingContext() : BaseContext(UIType::SceneLoadingView) {}
};
