/*
 * Runs the choice at once when the network is reachable, otherwise pushes a dialog context that
 * takes it over.
 */
#include "menus/MenuChoice.h"

#include <memory>

#include "ui/ContextManager.h"
#include "ui/NetworkErrorContext.h"
#include "util/GameUtil.h"

void ChooseWhenOnline(std::function<void()> choose) {
  if (GameUtil::IsNetworkReachability()) {
    choose();
    return;
  }
  ContextManager::Instance().Push(std::make_shared<NetworkErrorContext>(std::move(choose)));
}
