/*
 * Reads the running game for scripts and the bot: positions to tap, a JSON dump of its state and
 * screenshots. It goes through the game's singletons, mostly asking first whether they exist, so a
 * query made too early yields null or nullopt. Positions are computed on screen from node
 * rectangles and, except for PictureCentre, converted to design space by ToDesign. Apart from the
 * offscreen frame kept for screenshots, nothing is cached, so each answer reflects the moment of
 * the call.
 */
#include "app/GameState.h"

#include <algorithm>

#include "launch/GameLaunch.h"
#include "platform/device/Device.h"
#include "platform/headless/OffscreenFrame.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "play/BtnItme.h"
#include "play/GameItem.h"
#include "play/GameMgr.h"
#include "play/LumoraGameController.h"
#include "play/LumoraManager.h"
#include "progress/GameData.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/TipsManager.h"
#include "util/Automation.h"
#include "util/TypeName.h"

namespace app {
namespace {

using engine::Node;
using engine::Vector2;
using Controller = Games::Lumora::LumoraGameController;
using Games::Lumora::BtnItme;
using Games::Lumora::ItemStatus;

constexpr float kDesignWidth = 1080, kDesignHeight = 1920;

// Null while no controller exists; the callers here test for that before touching a level.
Controller* LiveController() { return Controller::HasInstance() ? &Controller::Instance() : nullptr; }

// The screen centre of a node's rectangle.
Vector2 CentreOf(const Node& node) { return node.rect().TransformPoint(node.rect().rect().center()); }

// Depth first, with a node tested before its children, so the outermost match in child order wins.
// An inactive or destroyed node ends the search of its whole branch.
Node* FindActive(Node* node, const std::string& name) {
  if (!node || node->IsDestroyed() || !node->activeInHierarchy()) return nullptr;
  if (node->name() == name) return node;
  for (std::size_t i = 0; i < node->childCount(); ++i)
    if (Node* found = FindActive(node->GetChild(i), name)) return found;
  return nullptr;
}

std::vector<engine::Scene*> LoadedScenes() {
  std::vector<engine::Scene*> scenes;
  for (std::size_t i = 0; i < engine::SceneManager::sceneCount(); ++i) scenes.push_back(engine::SceneManager::GetSceneAt(i));
  // Added last, so when a name occurs both in a loaded scene and on a persistent node, NodeCentre
  // finds the loaded scene's node first.
  scenes.push_back(&engine::SceneManager::DontDestroyOnLoadScene());
  return scenes;
}

const char* StatusName(ItemStatus status) {
  switch (status) {
    case ItemStatus::None: return "None";
    case ItemStatus::HandGuideClick: return "HandGuideClick";
    case ItemStatus::GuideClick: return "GuideClick";
    case ItemStatus::Click: return "Click";
  }
  return "None";
}

// Null until a controller has items, so a script can tell "no level" from a level with nothing
// found. The statuses follow itemDic's iteration order and leave out its keys.
nlohmann::json PlayState() {
  Controller* play = LiveController();
  if (!play || play->itemCount() == 0) return nullptr;
  GameMgr& flow = GameMgr::Instance();
  nlohmann::json statuses = nlohmann::json::array();
  for (const auto& [index, status] : play->itemDic) statuses.push_back(StatusName(status));
  return {{"uId", play->levelId()},
          {"world", flow.currentWorldId},
          {"levelIndex", flow.currentLevelIndex},
          {"mode", static_cast<int>(flow.GetGameMode())},
          {"gameTime", play->gameTime},
          {"clickIndex", play->clickIndex},
          {"statuses", statuses},
          {"isOver", play->isOver},
          {"isPause", play->isPause},
          {"zoom", play->item1 ? play->item1->scale : 1.0f}};
}

nlohmann::json PlayerState() {
  GameData& data = GameData::Instance();
  nlohmann::json completed = nlohmann::json::object();
  // Without game info for this game type the completed object stays empty rather than listing
  // worlds with zero counts.
  if (data.GetGameInfo(GameType::LUMORA)) {
    for (IConfigWorld* world : LumoraManager::Instance().Worlds())
      completed[std::to_string(world->uId())] = data.GetCompletedCount(GameType::LUMORA, world->uId());
  }
  return {{"vitality", data.Vit()}, {"coins", data.Coin()}, {"stars", data.Star()},
          {"freeHint", data.HasFreeHint()}, {"completed", completed}};
}

}  // namespace

GameState::GameState() = default;
// Defined here and not in the header because unique_ptr needs the complete OffscreenFrame type to
// delete it, and the header only declares that class.
GameState::~GameState() = default;

// Inverts ScriptRunner::ToScreen by mapping two design points and reading off offset and scale. If
// (0, 0) lands at (100, 0) and (1, 0) at (100.5, 0), the scale is 0.5 and screen point (600, 400)
// becomes (1000, 800). One scale serves both axes, so this holds only while ToScreen scales x and
// y alike.
Vector2 GameState::ToDesign(Vector2 screen) {
  const Vector2 origin = ScriptRunner::ToScreen({0, 0});
  const float scale = ScriptRunner::ToScreen({1, 0}).x - origin.x;
  return {(screen.x - origin.x) / scale, (screen.y - origin.y) / scale};
}

// Returns screen pixels, unlike the other position queries, because the window's pinch centre
// takes its result as it is.
std::optional<Vector2> GameState::PictureCentre() {
  Controller* play = LiveController();
  if (!play || !play->item1) return std::nullopt;
  return CentreOf(*play->item1->node());
}

std::optional<Vector2> GameState::NextOpenDifference() {
  Controller* play = LiveController();
  if (!play || play->isOver || !play->item1) return std::nullopt;
  for (const auto& [index, status] : play->itemDic) {
    // Only Click counts as found; an entry in either guide status is still open and can be
    // returned.
    if (status == ItemStatus::Click) continue;
    BtnItme* button = play->item1->Get(index);
    // A difference whose button is missing or inactive is passed over, and the search goes on to
    // the next entry.
    if (button && button->node()->activeInHierarchy()) return ToDesign(CentreOf(*button->node()));
  }
  return std::nullopt;
}

std::optional<Vector2> GameState::MissPoint() {
  Controller* play = LiveController();
  if (!play || !play->item1) return std::nullopt;
  const Node& picture = *play->item1->node();
  const engine::Rect area = picture.rect().rect();
  // A grid of candidates over the picture's inner area; the first outside every difference.
  for (int gy = 1; gy < 8; ++gy) {
    // Steps 1 to 7 of 8 keep the 49 candidates off the picture's edges: with x -500 and width
    // 1000, they run from -375 to 375.
    for (int gx = 1; gx < 8; ++gx) {
      const Vector2 local{area.x + area.width * gx / 8.0f, area.y + area.height * gy / 8.0f};
      bool inside = false;
      // Differences already found are avoided too, since the status is not looked at.
      for (const auto& [index, status] : play->itemDic) {
        BtnItme* button = play->item1->Get(index);
        if (!button) continue;
        const Node& b = *button->node();
        // The candidate goes from the picture's space to the shared one and into the button's own,
        // so the button's position and scale are accounted for. The margin of 20 is therefore in
        // the button's local units.
        const Vector2 p = b.rect().InverseTransformPoint(picture.rect().TransformPoint(local));
        const engine::Rect r = b.rect().rect();
        // A margin around each difference, so a miss is clearly a miss.
        if (p.x >= r.x - 20 && p.x <= r.x + r.width + 20 && p.y >= r.y - 20 && p.y <= r.y + r.height + 20) inside = true;
      }
      if (!inside) return ToDesign(picture.rect().TransformPoint(local));
    }
  }
  // Reached when all candidates fall in or near a difference; the caller then has no point to tap.
  return std::nullopt;
}

std::optional<Vector2> GameState::NodeCentre(const std::string& name) {
  for (engine::Scene* scene : LoadedScenes()) {
    if (!scene) continue;
    for (Node* root : scene->GetRootGameObjects())
      if (Node* found = FindActive(root, name)) return ToDesign(CentreOf(*found));
  }
  return std::nullopt;
}

// Builds the whole state at once. Parts that do not exist at the moment are null, while contexts
// is an empty array, so the keys are the same in every dump.
nlohmann::json GameState::Dump() {
  nlohmann::json contexts = nlohmann::json::array();
  nlohmann::json dialog = nullptr;
  if (ContextManager::HasInstance()) {
    for (const auto& context : ContextManager::Instance().Contexts()) {
      contexts.push_back(util::TypeNameOf(typeid(*context)));
      // Each dialog context overwrites the one before, so with several open the dump describes the
      // last in Contexts() order.
      if (auto* d = dynamic_cast<const DialogContext*>(context.get()))
        dialog = {{"title", d->title}, {"content", d->content}, {"okText", d->okText}, {"centerText", d->centerText}};
    }
  }
  nlohmann::json tip = nullptr;
  if (TipsManager::HasInstance() && TipsManager::GetSingleton().curTip)
    tip = TipsManager::GetSingleton().curTip->content;
  nlohmann::json launch = nullptr;
  if (GameLaunch* l = GameLaunch::Instance())
    launch = {{"step", l->stepName()}, {"bar", l->stepProgress()}, {"isInit", l->isInit}};
  return {{"scene", engine::SceneManager::GetActiveScene().name()},
          {"contexts", contexts},
          {"tip", tip},
          {"dialog", dialog},
          {"play", PlayState()},
          {"player", GameData::HasInstance() ? PlayerState() : nlohmann::json(nullptr)},
          {"launch", launch},
          {"sections", automation::StateSections()}};
}

bool GameState::Screenshot(const std::filesystem::path& file, std::string& error) {
  // At design size whatever the window's: the renderer stretches the screen over the frame.
  if (!frame_) frame_ = std::make_unique<engine::OffscreenFrame>(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
  if (!frame_->ok()) {
    error = "no offscreen frame";
    return false;
  }
  std::error_code ec;
  // A bare file name has no parent path and needs no folder. The error_code overload keeps a
  // failure here from throwing.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Drawn afresh for every call, since the kept frame would otherwise still hold the previous
  // picture.
  frame_->Render();
  return frame_->Screenshot(file, &error);
}

}  // namespace app
