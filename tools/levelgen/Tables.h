#pragma once
// The two tables of the "data" bundle, made from the content plan and the text source:
// "Data/GameConfig" (worlds, levels, daily bands, constants) and "Data/Lang" (the text
// table of every language, from tools/levelgen/lang.json).

#include <nlohmann/json.hpp>

#include "config/GameConfigAll.h"
#include "levelgen/ContentPlan.h"
#include "locale/LangFile.h"

namespace levelgen {

// `version` is the worlds' version field: the server's newer table carries a higher one.
peskel::GameConfigAll MakeConfigTable(const ContentPlan& plan, int version);

// {"ENGLISH": {"key": "text", ...}, ...} in file order. Throws PlanError when the source is
// not of that shape or a language lacks a world's name.
LangFile::Tables MakeLangTables(const nlohmann::ordered_json& source, const ContentPlan& plan);

}  // namespace levelgen
