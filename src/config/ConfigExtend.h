#pragma once
// Lookups over the game's configuration views: worlds and levels by id (through two caches
// kept per configuration), levels by world and level index, the next and last world, level
// counts and display names, and casts to the concrete records.
//
// The configuration of a game kind comes from the flow manager, which registers itself with
// SetGameConfigSource when it starts.
//
//   IConfigWorld* world = ConfigExtend::GetWorld(config, 2);
//   auto* level = ConfigExtend::GetLevel<peskel::GameConfigLevel>(config, 2, 0);

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "config/GameType.h"
#include "config/IConfigLevel.h"
#include "config/IConfigWorld.h"
#include "config/IGameConfig.h"
#include "util/TypeName.h"

class ConfigExtend {
public:
  // Where Get and GetLevelIndex find configurations: `byKind` answers Get(gameType) (and may
  // raise for a kind it does not have); `currentKind` is the flow manager's current kind.
  static void SetGameConfigSource(std::function<IGameConfig&(GameType)> byKind,
                                  std::function<GameType()> currentKind);
  static void ClearGameConfigSource();

  // The configuration of a game kind. Without a registered source it raises
  // "get game config  ‘{kind}’ failed.".
  static IGameConfig& Get(GameType gameType);

  // From the caches: the first world / level in list order with that uId, or none.
  static IConfigWorld* GetWorld(IGameConfig& config, std::int32_t worldId);
  static IConfigLevel* GetLevel(IGameConfig& config, std::int32_t levelId);
  // GetLevelByIndex(GetWorld(config, worldId), levelIndex).
  static IConfigLevel* GetLevel(IGameConfig& config, std::int32_t worldId, std::int32_t levelIndex);
  template <class T>
  static T* GetLevel(IGameConfig& config, std::int32_t worldId, std::int32_t levelIndex) {
    return Convert<T>(GetLevel(config, worldId, levelIndex));
  }
  // world.Levels[index]; an index outside the world raises std::out_of_range
  // "the world :{uId} no get level by index: {index}".
  static IConfigLevel* GetLevelByIndex(IConfigWorld* world, std::int32_t index);

  static std::int32_t GetWorldLevelCount(IGameConfig& config, std::int32_t worldId);
  static std::int32_t LevelCount(IConfigWorld* world);

  // The last / first entry of config.Worlds; an empty list raises std::out_of_range.
  static IConfigWorld* GetLastWorld(IGameConfig& config);
  static bool IsLastWorld(IGameConfig& config, std::int32_t worldId);
  static std::int32_t GetFirstWorldId(IGameConfig& config);
  // The uId after worldId in config.Worlds; -1 after the last; the first world's uId for an
  // id that is not in the list.
  static std::int32_t GetNextWorldId(IGameConfig& config, std::int32_t worldId);

  // The localized text of the world's worldName, through the text source the text table
  // installs when it loads (the configuration sits below localization); the key itself
  // while there is none.
  static std::string GetName(const IConfigWorld& world);
  static void SetTextSource(std::function<std::string(const std::string&)> text);

  // A new list of the levels of Get(gameType).Levels whose worldId is world.uId, in order.
  static std::vector<IConfigLevel*> GetLevels(const IConfigWorld& world, GameType gameType);
  // Position of the level with the same uId in its world's Levels (in the current kind's
  // configuration), -1 when absent.
  static std::int32_t GetLevelIndex(const IConfigLevel& level);

  // The record as T; anything else, none included, raises std::invalid_argument
  // " convert level<T:{T}> to {value} failed. ".
  template <class T>
  static T* Convert(IConfigLevel* level) {
    if (auto* t = dynamic_cast<T*>(level)) return t;
    throw std::invalid_argument(ConvertError(util::TypeName<T>(), DynamicTypeName(level)));
  }
  template <class T>
  static T* Convert(IConfigWorld* world) {
    if (auto* t = dynamic_cast<T*>(world)) return t;
    throw std::invalid_argument(ConvertError(util::TypeName<T>(), DynamicTypeName(world)));
  }
  template <class T>
  static const T& Convert(const IConfigLevel& level) {
    return *Convert<T>(const_cast<IConfigLevel*>(&level));
  }

  // The elements of a list of records (objects or pointers), in order, as interface pointers.
  template <class List>
  static std::vector<IConfigWorld*> ToWorlds(List& list) {
    return ToPointers<IConfigWorld>(list);
  }
  template <class List>
  static std::vector<IConfigLevel*> ToLevels(List& list) {
    return ToPointers<IConfigLevel>(list);
  }

  // Forgets both cache entries of the configuration.
  static void UnloadCache(const IGameConfig& config);

private:
  // The source and the caches last as long as one run of the host.
  static void ResetWithHost();
  // The caches, by configuration: world uId → world, level uId → level.
  static std::map<const IGameConfig*, std::map<std::int32_t, IConfigWorld*>>& cacheWorld();
  static std::map<const IGameConfig*, std::map<std::int32_t, IConfigLevel*>>& cacheLevel();

  static std::string ConvertError(const std::string& type, const std::string& value);
  static std::string DynamicTypeName(const IConfigLevel* level);
  static std::string DynamicTypeName(const IConfigWorld* world);

  template <class I, class List>
  static std::vector<I*> ToPointers(List& list) {
    std::vector<I*> out;
    out.reserve(list.size());
    for (auto& item : list) {
      if constexpr (std::is_pointer_v<std::decay_t<decltype(item)>>)
        out.push_back(item);
      else if constexpr (requires { item.get(); })
        out.push_back(item.get());
      else
        out.push_back(&item);
    }
    return out;
  }
};
