#pragma once
// The stored progress of one game kind: its worlds in configuration order, each with its
// levels in level-index order, the unlock and guide flags and the level played last.
// Levels are addressed by world uId and level index.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "config/GameType.h"

struct PrefsLevelInfo {
  std::int32_t Id = 0;  // the level's uId
  std::int32_t worldId = 0;
  std::int32_t index = 0;  // level index in its world
  bool IsUnlock = false;
  bool IsCompleted = false;
  bool IsTemp = false;  // added for a generated level
  // The best stars a win of the level earned (0-3). Stored as "stars" only when above 0, a
  // member that readers of earlier versions skip.
  std::int32_t stars = 0;

  bool operator==(const PrefsLevelInfo&) const = default;
};

struct PrefsWorldInfo {
  std::int32_t worldId = 0;
  bool IsUnlock = false;
  std::vector<PrefsLevelInfo> levels;

  // Number of levels with IsCompleted; derived, not stored.
  std::int32_t CompletedCount() const;

  bool operator==(const PrefsWorldInfo&) const = default;
};

struct PrefsGameInfo {
  std::int32_t version = 0;  // 0: the level lists were never built; 1: built
  GameType gId{};
  bool IsUnlock = false;
  bool IsGuide = false;  // the kind's tutorial level has been completed
  std::vector<PrefsWorldInfo> worlds;
  std::int32_t lastPlayWorldId = -1;
  std::int32_t lastPlayLevelIndex = -1;

  // The stored entry of a world, or none (logged as "{kind} GetWorld {world} failed.").
  PrefsWorldInfo* GetWorld(std::int32_t worldId);
  // The entry at that position of the world's list, or none (logged as
  // "{kind} GetLevel {world}-{index} failed.").
  PrefsLevelInfo* GetLevel(std::int32_t worldId, std::int32_t levelIndex);
  // Set the level's flag; false (and nothing changed) when the level is not stored.
  bool SetLevelCompleted(std::int32_t worldId, std::int32_t levelIndex);
  bool SetLevelUnlock(std::int32_t worldId, std::int32_t levelIndex);
  // Completed levels of one world (0 for a world not stored) and of all worlds.
  std::int32_t GetCompleteCount(std::int32_t worldId);
  std::int32_t GetAllCompleteCount() const;

  // Stored members only; the lookup cache is not compared.
  bool operator==(const PrefsGameInfo& other) const;

private:
  // Lookup by worldId into `worlds`, rebuilt whenever the list has changed length. Not stored.
  std::map<std::int32_t, std::size_t> worldDic;
};

namespace progress_json {
class Recovery;
}

// Members absent from the JSON keep their defaults; a member of the wrong type raises
// nlohmann::json::exception. ReadJson with a Recovery reads leniently instead (JsonFields.h).
void ReadJson(const nlohmann::json& j, PrefsLevelInfo& v, progress_json::Recovery* recovery);
void ReadJson(const nlohmann::json& j, PrefsWorldInfo& v, progress_json::Recovery* recovery);
void ReadJson(const nlohmann::json& j, PrefsGameInfo& v, progress_json::Recovery* recovery);
void to_json(nlohmann::ordered_json& j, const PrefsLevelInfo& v);
void from_json(const nlohmann::json& j, PrefsLevelInfo& v);
void to_json(nlohmann::ordered_json& j, const PrefsWorldInfo& v);
void from_json(const nlohmann::json& j, PrefsWorldInfo& v);
void to_json(nlohmann::ordered_json& j, const PrefsGameInfo& v);
void from_json(const nlohmann::json& j, PrefsGameInfo& v);
