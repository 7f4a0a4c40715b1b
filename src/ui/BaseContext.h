#pragma once
// A context: one showing of a view. It names the view's descriptor; subclasses carry the
// parameters of that showing, which the view reads when it is entered.

#include "ui/UIType.h"

class BaseContext {
public:
  explicit BaseContext(const UIType& viewType) : viewType_(&viewType) {}
  virtual ~BaseContext() = default;

  const UIType& ViewType() const { return *viewType_; }
  void SetViewType(const UIType& viewType) { viewType_ = &viewType; }

private:
  const UIType* viewType_;
};
