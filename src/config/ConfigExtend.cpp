/*
 * Answers lookups of worlds and levels from configurations that others own, handing out pointers
 * to their records. The flow manager's two callbacks supply the configuration of a kind and the
 * current kind, and lookups by id go through maps built on first use and kept under the
 * configuration's address. Lookups by position read the lists directly. A configuration whose
 * lists change, or that is about to go away, needs UnloadCache, since a filled map is not compared
 * with its list again.
 */
#include "config/ConfigExtend.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/Host.h"

namespace {

struct Source {
  std::function<IGameConfig&(GameType)> byKind;
  std::function<GameType()> currentKind;
};

Source& source() {
  static Source s;
  return s;
}

std::function<std::string(const std::string&)>& textSource() {
  static std::function<std::string(const std::string&)> text;
  return text;
}

std::string Demangled(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the name with malloc, so it is copied into a string and then freed
  // here. On failure the pointer is null, which free accepts, and the raw type name is used.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && name) ? name : type.name();
  std::free(name);
  return out;
}

// Returns the map of one configuration, filling it on the first request. An empty list leaves an
// empty map that also counts as built. The returned reference stays valid while other
// configurations are added, because std::map does not move its elements.
template <class Map, class List>
Map& Built(std::map<const IGameConfig*, Map>& cache, const IGameConfig& config, const List& list) {
  auto it = cache.find(&config);
  if (it != cache.end()) return it->second;
  Map& map = cache[&config];
  for (auto* item : list)
    if (item) map.emplace(item->uId(), item);  // the first entry with an id wins
  return map;
}

}  // namespace

// Called both where the source is set and where the caches are filled, since either can happen
// first. The flag keeps the callback from being registered twice.
void ConfigExtend::ResetWithHost() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::OnHostReset([] {
    ClearGameConfigSource();
    cacheWorld().clear();
    cacheLevel().clear();
  });
}

std::map<const IGameConfig*, std::map<std::int32_t, IConfigWorld*>>& ConfigExtend::cacheWorld() {
  static std::map<const IGameConfig*, std::map<std::int32_t, IConfigWorld*>> cache;
  return cache;
}

std::map<const IGameConfig*, std::map<std::int32_t, IConfigLevel*>>& ConfigExtend::cacheLevel() {
  static std::map<const IGameConfig*, std::map<std::int32_t, IConfigLevel*>> cache;
  return cache;
}

void ConfigExtend::SetGameConfigSource(std::function<IGameConfig&(GameType)> byKind,
                                       std::function<GameType()> currentKind) {
  ResetWithHost();
  source() = Source{std::move(byKind), std::move(currentKind)};
}

void ConfigExtend::ClearGameConfigSource() { source() = Source{}; }

IGameConfig& ConfigExtend::Get(GameType gameType) {
  if (!source().byKind)
    throw std::invalid_argument(std::string("get game config  ‘") + GameTypeName(gameType) + "’ failed.");
  return source().byKind(gameType);
}

IConfigWorld* ConfigExtend::GetWorld(IGameConfig& config, std::int32_t worldId) {
  ResetWithHost();
  auto& map = Built(cacheWorld(), config, config.Worlds());
  auto it = map.find(worldId);
  return it == map.end() ? nullptr : it->second;
}

IConfigLevel* ConfigExtend::GetLevel(IGameConfig& config, std::int32_t levelId) {
  ResetWithHost();
  // Searches the configuration's own level list, so the id is found without knowing its world.
  auto& map = Built(cacheLevel(), config, config.Levels());
  auto it = map.find(levelId);
  return it == map.end() ? nullptr : it->second;
}

IConfigLevel* ConfigExtend::GetLevel(IGameConfig& config, std::int32_t worldId, std::int32_t levelIndex) {
  IConfigWorld* world = GetWorld(config, worldId);
  if (!world) throw std::invalid_argument("the world :" + std::to_string(worldId) + " is not in the configuration");
  return GetLevelByIndex(world, levelIndex);
}

IConfigLevel* ConfigExtend::GetLevelByIndex(IConfigWorld* world, std::int32_t index) {
  if (!world) throw std::invalid_argument("GetLevelByIndex: no world");
  const auto& levels = world->Levels();
  // With three levels, 0 to 2 return an entry; -1 and 3 fall through to the exception.
  if (index >= 0 && static_cast<std::size_t>(index) < levels.size()) return levels[static_cast<std::size_t>(index)];
  throw std::out_of_range("the world :" + std::to_string(world->uId()) +
                          " no get level by index: " + std::to_string(index));
}

std::int32_t ConfigExtend::GetWorldLevelCount(IGameConfig& config, std::int32_t worldId) {
  IConfigWorld* world = GetWorld(config, worldId);
  if (!world) throw std::invalid_argument("the world :" + std::to_string(worldId) + " is not in the configuration");
  return LevelCount(world);
}

std::int32_t ConfigExtend::LevelCount(IConfigWorld* world) {
  if (!world) throw std::invalid_argument("LevelCount: no world");
  return static_cast<std::int32_t>(world->Levels().size());
}

IConfigWorld* ConfigExtend::GetLastWorld(IGameConfig& config) {
  const auto& worlds = config.Worlds();
  if (worlds.empty()) throw std::out_of_range("the configuration has no worlds");
  return worlds.back();
}

bool ConfigExtend::IsLastWorld(IGameConfig& config, std::int32_t worldId) {
  return worldId == GetLastWorld(config)->uId();
}

std::int32_t ConfigExtend::GetFirstWorldId(IGameConfig& config) {
  const auto& worlds = config.Worlds();
  if (worlds.empty()) throw std::out_of_range("the configuration has no worlds");
  return worlds.front()->uId();
}

// Next means list order, not the following number: with ids 1, 5, 9, asking for 5 gives 9, 9 gives
// -1 and the unlisted 7 gives 1. An empty list skips the loop and raises in GetFirstWorldId.
std::int32_t ConfigExtend::GetNextWorldId(IGameConfig& config, std::int32_t worldId) {
  const auto& worlds = config.Worlds();
  for (std::size_t i = 0; i < worlds.size(); ++i) {
    if (worlds[i]->uId() != worldId) continue;
    return i + 1 < worlds.size() ? worlds[i + 1]->uId() : -1;
  }
  return GetFirstWorldId(config);
}

void ConfigExtend::SetTextSource(std::function<std::string(const std::string&)> text) {
  textSource() = std::move(text);
}

std::string ConfigExtend::GetName(const IConfigWorld& world) {
  const auto& text = textSource();
  // The text is asked for on each call and not kept, so a newly installed source applies at once.
  return text ? text(world.worldName()) : world.worldName();
}

std::vector<IConfigLevel*> ConfigExtend::GetLevels(const IConfigWorld& world, GameType gameType) {
  std::vector<IConfigLevel*> out;
  // Membership is decided by each level's worldId; the world's own Levels list is not consulted.
  for (IConfigLevel* level : Get(gameType).Levels())
    if (level && level->worldId() == world.uId()) out.push_back(level);
  return out;
}

// Goes from the current kind to its configuration, then to the world named by the level. Matching
// by uId rather than by pointer lets a record from another configuration object find its position.
std::int32_t ConfigExtend::GetLevelIndex(const IConfigLevel& level) {
  if (!source().currentKind) throw std::invalid_argument("GetLevelIndex: no current game kind");
  IConfigWorld* world = GetWorld(Get(source().currentKind()), level.worldId());
  if (!world) return -1;
  const auto& levels = world->Levels();
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i]->uId() == level.uId()) return static_cast<std::int32_t>(i);
  return -1;
}

void ConfigExtend::UnloadCache(const IGameConfig& config) {
  // Drops only the maps; the records belong to the configuration, and the next lookup builds the
  // maps afresh.
  cacheWorld().erase(&config);
  cacheLevel().erase(&config);
}

std::string ConfigExtend::ConvertError(const std::string& type, const std::string& value) {
  return " convert level<T:" + type + "> to " + value + " failed. ";
}

// Dereferencing gives typeid the concrete record type instead of the interface. A null pointer
// would make typeid throw, hence the empty name.
std::string ConfigExtend::DynamicTypeName(const IConfigLevel* level) { return level ? Demangled(typeid(*level)) : ""; }

std::string ConfigExtend::DynamicTypeName(const IConfigWorld* world) { return world ? Demangled(typeid(*world)) : ""; }
