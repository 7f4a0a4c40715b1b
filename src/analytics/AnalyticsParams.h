#pragma once
// The parameters of one analytics record as they travel to the adapters: name → text.

#include <map>
#include <string>

using AnalyticsParams = std::map<std::string, std::string>;
