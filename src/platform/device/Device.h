#pragma once
// Device facts: the app's identity, the platform, the screen, the system language, network
// reachability, the frame-rate target and quitting.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The engine's system languages, in the engine's order.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
  Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
  Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
  Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};

const char* SystemLanguageName(SystemLanguage language);
// From a POSIX locale name such as "zh_CN.UTF-8" or "pt_BR"; "C" and "POSIX" are English.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

class Device {
public:
  // From the settings file: "appVersion" and "packageId".
  static std::string AppVersion();
  static std::string PackageId();
  static std::string PlatformName();  // "Linux"

  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);
  // The part of the screen clear of notches, in pixels from the bottom-left corner; the
  // whole screen unless set.
  static Rect SafeArea();
  static void SetSafeArea(std::optional<Rect> area);

  // From LC_ALL, LC_MESSAGES or LANG, unless set.
  static SystemLanguage GetSystemLanguage();
  static void SetSystemLanguage(std::optional<SystemLanguage> language);

  // A non-loopback network interface that is up and has an address counts as the local
  // area network, unless set.
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(std::optional<NetworkReachability> reachability);

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static void Quit();

  static void Reset();
};

}  // namespace engine
