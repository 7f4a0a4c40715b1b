#pragma once
// The pause dialog's context; the dialog shows no data.

#include "ui/BaseContext.h"

class PauseContext : public BaseContext {
public:
  PauseContext() : BaseContext(UIType::PauseView) {}
};
