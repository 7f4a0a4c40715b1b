/*
 * Connects the menu screens to the engine's template loading. For the home, world and level views
 * it registers a function that copies template settings into the view's public fields, some bound
 * to nodes or components and others read as plain values. It also gives GameMgr the function that
 * opens the home screen and adds the menus' section to the automation state.
 */
#include "menus/MenusRegistration.h"

#include <memory>

#include "cash/RedPackageButton.h"
#include "menus/HomeContext.h"
#include "menus/HomeView.h"
#include "menus/widgets/MenuWidgetsRegistration.h"
#include "menus/LevelSelectView.h"
#include "menus/MenusState.h"
#include "menus/WorldSelectView.h"
#include "platform/scene/ComponentRegistry.h"
#include "play/GameMgr.h"
#include "ui/ContextManager.h"
#include "ui/UIComponents.h"
#include "util/Automation.h"

namespace {

// Leaves the path alone when the key is absent, so the view keeps the default template its field
// was initialised with.
void ReadTemplatePath(engine::SettingsReader& read, const std::string& key, std::string& path) {
  if (auto value = read.String(key)) path = *value;
}

}  // namespace

void RegisterMenus() {
  RegisterMenuWidgets();  // the currency bar the menu screens carry
  RegisterViewComponent<HomeView>("HomeView", [](HomeView& view, engine::SettingsReader& read) {
    BindField(read, "btnStart", "Button", view.btnStart);
    BindField(read, "btnDaily", "Button", view.btnDaily);
    BindField(read, "btnMap", "Button", view.btnMap);
    BindField(read, "txtLevel", "Text", view.txtLevel);
    BindField(read, "btnRedPackage", "RedPackageButton", view.btnRedPackage);
    BindField(read, "playerInfoAnchor", view.playerInfoAnchor);
  });
  RegisterViewComponent<WorldSelectView>("WorldSelectView", [](WorldSelectView& view, engine::SettingsReader& read) {
    BindField(read, "group", view.group);
    BindField(read, "trans", view.trans);
    BindField(read, "scrollRect", "ScrollRect", view.scrollRect);
    BindField(read, "title", "Text", view.title);
    BindField(read, "p1", "ParticleEmitter", view.p1);
    BindField(read, "p2", "ParticleEmitter", view.p2);
    BindField(read, "btnBack", "Button", view.btnBack);
    BindField(read, "playerInfoAnchor", view.playerInfoAnchor);
    BindField(read, "starCount", "Text", view.starCount);
    ReadTemplatePath(read, "item", view.item);
    if (read.Has("sectionItemColors")) {
      const nlohmann::json& colours = read.Raw("sectionItemColors");
      // Slot 0 is skipped when colours are dealt out, so two entries are the least that give one
      // usable slot: with 2 colours every card gets slot 1, with 4 they cycle through 1, 2 and 3.
      if (!colours.is_array() || colours.size() < 2)
        throw engine::TemplateError("WorldSelectView.sectionItemColors: a list of at least two colours");
      // The template's list replaces what the view held; appending would shift the slot numbers
      // that the backdrops are named by.
      view.sectionItemColors.clear();
      for (const auto& colour : colours) view.sectionItemColors.push_back(read.reader().ReadColor(colour));
    }
    if (auto v = read.Number("startPosition")) view.startPosition = *v;
    if (auto v = read.Number("itemHeight", 1)) view.itemHeight = *v;
    if (auto v = read.Number("spacingBottom", 0)) view.spacingBottom = *v;
    if (auto v = read.Number("itemAnimationIntervalTime", 0, 1)) view.itemAnimationIntervalTime = *v;
  });
  RegisterViewComponent<LevelSelectView>("LevelSelectView", [](LevelSelectView& view, engine::SettingsReader& read) {
    BindField(read, "group", "GridLayoutGroup", view.group);
    BindField(read, "title", "Text", view.title);
    BindField(read, "scrollRect", "ScrollRect", view.scrollRect);
    BindField(read, "btnBack", "Button", view.btnBack);
    BindField(read, "playerInfoAnchor", view.playerInfoAnchor);
    ReadTemplatePath(read, "item", view.item);
  });
  // Each call makes a new HomeContext, so no state carries over from an earlier showing.
  GameMgr::SetHomeOpener([] { ContextManager::PushContext(std::make_shared<HomeContext>(), false); });
  automation::AddStateSection("menus", MenusState);
}
