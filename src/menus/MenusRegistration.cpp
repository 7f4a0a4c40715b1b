#include "menus/MenusRegistration.h"

#include <memory>

#include "menus/HomeContext.h"
#include "menus/HomeStartButton.h"
#include "platform/scene/ComponentRegistry.h"
#include "play/GameMgr.h"
#include "ui/ContextManager.h"

void RegisterMenus() {
  engine::ComponentRegistry::Register<HomeStartButton>("HomeStartButton");
  GameMgr::SetHomeOpener([] { ContextManager::PushContext(std::make_shared<HomeContext>(), false); });
}
