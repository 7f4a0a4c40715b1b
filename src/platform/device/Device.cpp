/*
 * Answers questions about the device from one shared state of overrides, falling back to the
 * environment, the network interfaces or the screen size when an override is not set. Setters
 * store into that state, and passing an empty optional returns the getter to its fallback. Version
 * and package come from the settings, while frame rate and quitting are handed to the frame loop.
 * A hook registered during static initialisation puts the state back to its defaults on a host
 * reset.
 */
#include "platform/device/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/io/Settings.h"

namespace engine {
namespace {

struct DeviceState {
  int width = 1080;
  int height = 1920;
  std::optional<Rect> safeArea;
  std::optional<SystemLanguage> language;
  std::optional<NetworkReachability> reachability;
};

DeviceState& state() {
  static DeviceState s;
  return s;
}

struct ResetHook {
  ResetHook() { OnHostReset([] { Device::Reset(); }); }
} resetHook;

// Walks the interface list until one entry qualifies. The system allocates the list, so every path
// after a successful getifaddrs must reach freeifaddrs; a failed call counts as no network.
bool hasLiveInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // An interface without an address is listed with a null ifa_addr, which must be skipped before
    // its family is read.
    if (!i->ifa_addr) continue;
    int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = i->ifa_flags;
    // IFF_UP says the interface is enabled and IFF_RUNNING that it is operational; loopback is
    // left out because it is there without any network.
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) found = true;
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage l) {
  // Indexed by the enum's value, so the order here must match SystemLanguage entry for entry; a
  // language added to one has to be added at the same place in the other.
  static const char* kNames[] = {
      "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch",
      "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian", "Icelandic",
      "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese",
      "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish",
      "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown"};
  // The unsigned cast turns a negative value into a huge one, so the single bound check below
  // catches values off both ends.
  auto i = static_cast<std::size_t>(l);
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // "ll_RR.codeset@modifier" or "ll-Script-RR"
  std::string lang, rest;
  std::size_t i = 0;
  // The leading letters become the language and what follows, up to '.' or '@', becomes the rest,
  // both in lower case. "zh_TW.UTF-8" gives "zh" and "_tw"; "zh-Hant-HK" gives "zh" and
  // "-hant-hk".
  while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
    lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++]))));
  for (; i < locale.size() && locale[i] != '.' && locale[i] != '@'; ++i)
    rest.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i]))));
  if (lang.empty() || lang == "c" || lang == "posix") return SystemLanguage::English;
  // Chinese is the one language split by script or region. A bare "zh", or one with a region not
  // listed here, stays plain Chinese.
  if (lang == "zh") {
    if (rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
        rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos)
      return SystemLanguage::ChineseTraditional;
    if (rest.find("hans") != std::string::npos || rest.find("cn") != std::string::npos ||
        rest.find("sg") != std::string::npos)
      return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  // Several codes may share a language: "iw" and "in" are the older codes of "he" and "id", and
  // both written forms of Norwegian, "nb" and "nn", join "no".
  static const std::pair<const char*, SystemLanguage> kCodes[] = {
      {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
      {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
      {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
      {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
      {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
      {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
      {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak}, {"sl", SystemLanguage::Slovenian},
      {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
      {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
  };
  for (const auto& [code, language] : kCodes)
    if (lang == code) return language;
  return SystemLanguage::Unknown;
}

std::string Device::AppVersion() { return Settings::GetString("appVersion", "0.0.0"); }
std::string Device::PackageId() { return Settings::GetString("packageId", ""); }
std::string Device::PlatformName() { return "Linux"; }

int Device::ScreenWidth() { return state().width; }
int Device::ScreenHeight() { return state().height; }
void Device::SetScreenSize(int width, int height) {
  state().width = width;
  state().height = height;
}

// The fallback is worked out on each call, so it follows a later SetScreenSize; an area that was
// set stays as it is when the size changes.
Rect Device::SafeArea() {
  auto& s = state();
  return s.safeArea ? *s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}
void Device::SetSafeArea(std::optional<Rect> area) { state().safeArea = area; }

SystemLanguage Device::GetSystemLanguage() {
  if (state().language) return *state().language;
  // LC_ALL overrides LC_MESSAGES, which overrides LANG, as POSIX ranks them. An empty variable
  // counts as unset, and the first one with a value decides even if its language turns out
  // Unknown.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return SystemLanguageFromLocale(v);
  }
  return SystemLanguage::English;
}
void Device::SetSystemLanguage(std::optional<SystemLanguage> language) { state().language = language; }

// Without an override the interfaces are listed anew on each call. The carrier network is reported
// only when it was set, since the interface check does not tell the kinds apart.
NetworkReachability Device::InternetReachability() {
  if (state().reachability) return *state().reachability;
  return hasLiveInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
void Device::SetInternetReachability(std::optional<NetworkReachability> r) { state().reachability = r; }

int Device::TargetFrameRate() { return FrameLoop::TargetFrameRate(); }
void Device::SetTargetFrameRate(int fps) { FrameLoop::SetTargetFrameRate(fps); }

void Device::Quit() { FrameLoop::RequestQuit(0); }

// A fresh state brings back 1080 × 1920 and drops each override; the frame-rate target belongs to
// FrameLoop and is not touched here.
void Device::Reset() { state() = DeviceState{}; }

}  // namespace engine
