#pragma once
// The dialogs and tips as the game shows them: the content package's templates and UI art,
// the view classes registered, and the view stack's scene objects.

#include "TestHost.h"
#include "UIScene.h"
#include "platform/Engine.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "ui/DialogViews.h"
#include "ui/UIComponents.h"

namespace testsupport {

// False when the content package's sprite catalog cannot be installed.
inline bool UseContentDialogs() {
  engine::Paths::SetPackagePath(ContentPackagePath());
  if (!engine::SpriteCatalogFile::Install("ui")) return false;
  engine::RegisterBuiltInComponents();
  RegisterUIComponents();
  RegisterDialogViews();
  MakeUIScene();
  return true;
}

}  // namespace testsupport
