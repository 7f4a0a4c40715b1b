#pragma once
// NetworkErrorContext: the no-connection dialog (NetworkErrorView). When its exit animation
// has ended it calls onConfirm if the play button closed it, otherwise onClose.

#include <functional>
#include <utility>

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class NetworkErrorContext : public BaseContext {
public:
  using Callback = std::function<void()>;

  Callback onConfirm;
  Callback onClose;

  explicit NetworkErrorContext(Callback onConfirm = {}, Callback onClose = {})
      : BaseContext(UIType::NetworkErrorView), onConfirm(std::move(onConfirm)), onClose(std::move(onClose)) {}
};
