#pragma once
// The configuration loader: reads "Data/GameConfig" (group "Data") through the resource
// facade once at start-up, so a hot update can replace it, and keeps the table for the life
// of the app. Also answers a few questions about picture groups over the table's levels.
//
//   PeskelConfig::GetSingleton().Init([] { /* go on with the launch */ });
//   peskel::GameConfigAll* table = PeskelConfig::getConfig();  // none if no table was read

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "config/GameConfigAll.h"
#include "platform/core/Sequence.h"
#include "util/MonoSingleton.h"

class PeskelConfig : public MonoSingleton<PeskelConfig> {
public:
  // Loads the table; `complete` (may be empty) is called when the load ends, whether or not
  // a table was read.
  void Init(std::function<void()> complete);
  // Loads the table; `complete` is called when a table was read, `onFailed` (with what went
  // wrong) when none was: the asset did not load or did not decode. Exactly one is called.
  void Init(std::function<void()> complete, std::function<void(const std::string&)> onFailed);
  bool isLoaded() const { return isLoaded_; }

  // Inflates and decodes the table's bytes. Only a table that was read replaces the current
  // one; a failure is logged.
  void LoadData(std::string_view bytes);

  // The loaded table (making the singleton first if needed), or none.
  static peskel::GameConfigAll* getConfig();

  // The queries below need a loaded table; without one they raise std::logic_error.

  // The first band whose mode equals `mode`, or none.
  static peskel::GameConfigDailyMatch* GetDailyMatch(peskel::GameConfigDailyMatch::MODE mode);
  // groupName of the first level (table order) of group preGroupId + 1; "" when there is none.
  static std::string GetNextGroupName(std::int32_t preGroupId);
  // The last level (table order) whose groupId equals that of `config`, or none.
  static peskel::GameConfigLevel* GetLastLevelInGroup(const peskel::GameConfigLevel& config);
  // Whether `config` itself is the first level (table order) of its group; false for a level
  // that is not in the table.
  static bool IsFirstLevelInGroup(const peskel::GameConfigLevel& config);

private:
  static std::unique_ptr<peskel::GameConfigAll>& ConfigAll();
  static peskel::GameConfigAll& Table();
  engine::Sequence LoadSequence(std::function<void()> complete, std::function<void(const std::string&)> onFailed);

  bool isLoaded_ = false;
};
