#include "cash/RedPackageButton.h"

#include "platform/scene/ComponentRegistry.h"

void RegisterRedPackageButton() {
  if (engine::ComponentRegistry::Find("RedPackageButton")) return;
  engine::ComponentRegistry::Register<RedPackageButton>("RedPackageButton");
}
