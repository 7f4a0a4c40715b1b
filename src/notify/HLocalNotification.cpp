/*
 * Turns each request into a positional argument list for one static method of a Java plugin class.
 * Dates become delays from now, flags become 0 or 1 and colours become packed integers before they
 * cross over. No state is kept on this side: the caller chooses the ids, gets the same id back,
 * and must remember it to cancel the notification later.
 */
#include "notify/HLocalNotification.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Device.h"

using engine::native::NativeArg;
using engine::native::NativeClass;
using engine::native::NativeObject;

namespace {

int Flag(bool v) { return v ? 1 : 0; }

// Clamping first keeps a channel within its 8 bits, so it cannot spill into its neighbour in
// ToInt; 0.5 gives 127.5, which rounds to 128.
int Channel8(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

HLocalNotification::Action::Action(std::string identifier, std::string title, std::string handlerObject)
    : Identifier(std::move(identifier)), Title(std::move(title)), GameObject(std::move(handlerObject)) {
  // Without a receiving object the method name stays empty too.
  if (!GameObject.empty()) HandlerMethod = "OnAction";
}

void HLocalNotification::Initialize(bool isDebug) {
  NativeClass pluginClass(fullClassName);
  pluginClass.CallStatic("setDebugMode", {isDebug});  // a throw releases the handle first
}

std::int64_t HLocalNotification::DelayMilliseconds(engine::DateTime fireDate) {
  // The current time is read from the same kind of clock as fireDate; mixing local and UTC would
  // shift the delay by the zone's offset.
  engine::DateTime now = fireDate.kind == engine::DateTimeKind::Local ? engine::Clock::LocalNow() : engine::Clock::UtcNow();
  // Integer division cuts toward zero: 2750 ms ahead gives 2000, 1500 ms ago gives -1000. A past
  // date is not rejected, so the result can be negative.
  return (fireDate.ms - now.ms) / 1000 * 1000;
}

int HLocalNotification::SetNotification(int id, engine::DateTime fireDate, const std::string& title,
                                        const std::string& message, const std::string& country,
                                        const std::string& pushName, bool sound, bool vibrate, bool lights) {
  NativeClass pluginClass(fullClassName);
  // The plugin takes these by position, so order and types must stay as they are; `message` fills
  // two places in a row.
  pluginClass.CallStatic("SetNotification",
                         {id, DelayMilliseconds(fireDate), title, message, message, Flag(sound), std::string("boing"),
                          Flag(vibrate), Flag(lights), std::string("app_icon"), std::string("notify_icon_small"),
                          ToInt(engine::Color::Black()), bundleIdentifier(), std::string("Default"), std::monostate{},
                          country, pushName});
  return id;
}

int HLocalNotification::SendRepeatingNotification(int id, engine::DateTime fireDate, std::int64_t timeout,
                                                  const std::string& title, const std::string& message,
                                                  engine::Color bgColor, const std::string& languageType,
                                                  const std::string& mdName) {
  // The two overloads start with the same parameter types, but the third number is seconds here
  // and milliseconds in the longer one, hence the factor: 60 becomes 60000.
  return SendRepeatingNotification(id, fireDate, timeout * 1000, title, message, bgColor, true, true, true, "app_icon",
                                   std::nullopt, "default", languageType, mdName);
}

int HLocalNotification::SendRepeatingNotification(int id, engine::DateTime fireDate, std::int64_t timeoutMs,
                                                  const std::string& title, const std::string& message,
                                                  engine::Color bgColor, bool sound, bool vibrate, bool lights,
                                                  const std::string& bigIcon,
                                                  const std::optional<std::string>& soundName,
                                                  const std::string& channel, const std::string& languageType,
                                                  const std::string& mdName, const std::vector<Action>&) {
  NativeClass pluginClass(fullClassName);
  pluginClass.CallStatic("SetRepeatingNotification",
                         {id, DelayMilliseconds(fireDate), title, message, message, timeoutMs, Flag(sound),
                          soundName ? NativeArg(*soundName) : NativeArg(std::monostate{}), Flag(vibrate), Flag(lights),
                          bigIcon, std::string("notify_icon_small"), ToInt(bgColor), bundleIdentifier(), channel,
                          languageType, mdName});
  return id;
}

void HLocalNotification::ClearNotifications(const std::vector<int>& ids) {
  NativeClass pluginClass(fullClassName);
  // One class handle serves the whole list; an empty list cancels nothing.
  for (int id : ids) pluginClass.CallStatic("CancelPendingNotification", {id});
}

std::unique_ptr<NativeObject> HLocalNotification::PopulateActions(const std::vector<Action>& actions) {
  // Callers must be ready for a null result; otherwise they own the returned list.
  if (actions.empty()) return nullptr;
  auto list = std::make_unique<NativeObject>("java.util.ArrayList");
  for (const Action& action : actions) {
    NativeObject item(actionClassName);  // released once it is in the list
    item.Call("setIdentifier", {action.Identifier});
    item.Call("setTitle", {action.Title});
    item.Call("setIcon", {action.Icon});
    item.Call("setForeground", {action.Foreground});
    item.Call("setGameObject", {action.GameObject});
    item.Call("setHandlerMethod", {action.HandlerMethod});
    list->Call("add", {item.handle()});
  }
  return list;
}

int HLocalNotification::ToInt(engine::Color color) {
  // Red sits in the lowest byte and alpha is dropped: red 1, green 0.5, blue 0 gives 255 + 128 ×
  // 256 = 33023. The largest result, 16777215, fits an int.
  return Channel8(color.r) + Channel8(color.g) * 256 + Channel8(color.b) * 65536;
}

std::string HLocalNotification::bundleIdentifier() { return engine::Device::PackageId(); }
