#include "ads/AdManager.h"

#include "platform/core/Log.h"

bool AdManager::isInited = false;

namespace {

void LogNothingLoaded(const std::string& format, const std::string& source) {
  engine::Log::Info("AdManager: no ad network in this build, " + format + " not loaded (source " + source + ")");
}

}  // namespace

void AdManager::Init() {
  engine::Log::Info("Mopub init: Start");
  engine::Log::Warning("Mopub sdk unavailable in this build, no ads can be loaded");
  isInited = false;
}

void AdManager::Interstitial::Load(const std::string& key, const std::string& source) {
  engine::Log::Info("Mopub inter load");
  LogNothingLoaded("interstitial " + key, source);
}

bool AdManager::Interstitial::IsAvaiable(const std::string&) { return false; }

void AdManager::Reward::Load(const std::string& source) { LogNothingLoaded("rewarded video", source); }

bool AdManager::Reward::IsAvaiable() { return false; }

void AdManager::Banner::Load(const std::string& source) { LogNothingLoaded("banner", source); }

bool AdManager::Banner::IsAvaiable() { return false; }
