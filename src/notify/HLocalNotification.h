#pragma once
// HLocalNotification: schedules and cancels device-local notifications through the
// published local-notification plugin (a native plugin reached by class name, see
// platform/native/NativeCalls.h). Each call makes a handle on the plugin's class, calls one
// static method and releases the handle. Nothing in the game schedules notifications; on
// the desktop the calls are only logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/native/NativeCalls.h"

class HLocalNotification {
public:
  static constexpr const char* fullClassName = "com.localnotification.NotificationManager";
  static constexpr const char* actionClassName = "com.localnotification.NotificationAction";

  // A button of a notification; a handler (the name of the receiving scene object) gets
  // "OnAction" when the button is tapped.
  struct Action {
    Action(std::string identifier, std::string title, std::string handlerObject = {});
    std::string Identifier;
    std::string Title;
    std::string Icon;
    bool Foreground = true;
    std::string GameObject;
    std::string HandlerMethod;
  };

  // setDebugMode; an error of the plugin is raised again once the class handle is released.
  static void Initialize(bool isDebug);

  // A one-time notification at fireDate; returns id.
  static int SetNotification(int id, engine::DateTime fireDate, const std::string& title, const std::string& message,
                             const std::string& country, const std::string& pushName, bool sound = true,
                             bool vibrate = true, bool lights = true);
  // Repeats every `timeout` seconds from fireDate, with sound, vibration and lights.
  static int SendRepeatingNotification(int id, engine::DateTime fireDate, std::int64_t timeout, const std::string& title,
                                       const std::string& message, engine::Color bgColor,
                                       const std::string& languageType, const std::string& mdName);
  static int SendRepeatingNotification(int id, engine::DateTime fireDate, std::int64_t timeoutMs,
                                       const std::string& title, const std::string& message, engine::Color bgColor,
                                       bool sound, bool vibrate, bool lights, const std::string& bigIcon,
                                       const std::optional<std::string>& soundName, const std::string& channel,
                                       const std::string& languageType, const std::string& mdName,
                                       const std::vector<Action>& actions = {});
  static void ClearNotifications(const std::vector<int>& ids);

  // A list object of the plugin's action objects; nullptr for no actions.
  static std::unique_ptr<engine::native::NativeObject> PopulateActions(const std::vector<Action>& actions);

  // red + green × 256 + blue × 65536 of the 8-bit channels.
  static int ToInt(engine::Color color);
  static std::string bundleIdentifier();

  // Whole seconds from now to fireDate, in milliseconds.
  static std::int64_t DelayMilliseconds(engine::DateTime fireDate);
};
