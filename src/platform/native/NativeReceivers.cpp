/*
 * Maps object names to handlers and delivers a plugin's events to them on the sending thread. Send
 * takes its own share of the handler under the lock and calls it after unlocking, so a handler may
 * register, unregister or send again without deadlock.
 */
#include "platform/native/NativeReceivers.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Log.h"

namespace engine::native {
namespace {

struct Registry {
  std::mutex mutex;
  // Shared ownership keeps a handler alive while it runs, even if another thread replaces or
  // unregisters it meanwhile.
  std::map<std::string, std::shared_ptr<NativeReceivers::Handler>> receivers;
};

Registry& registry() {
  static Registry* r = new Registry();  // plugin threads may send during exit
  return *r;
}

}  // namespace

void NativeReceivers::Register(const std::string& objectName, Handler handler) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // An empty function would throw when called, so registering one removes the name instead.
  if (handler)
    r.receivers[objectName] = std::make_shared<Handler>(std::move(handler));
  else
    r.receivers.erase(objectName);
}

void NativeReceivers::Unregister(const std::string& objectName) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.receivers.erase(objectName);
}

bool NativeReceivers::Has(const std::string& objectName) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return r.receivers.count(objectName) != 0;
}

bool NativeReceivers::Send(const std::string& objectName, const std::string& method, const std::string& json) {
  std::shared_ptr<Handler> handler;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.receivers.find(objectName);
    if (it != r.receivers.end()) handler = it->second;
  }
  if (!handler) {
    Log::Info("native callback " + method + " dropped: no receiver object " + objectName);
    return false;
  }
  try {
    (*handler)(method, json);
  } catch (const std::exception& e) {
    Log::Exception(e, "native callback " + objectName + "." + method);
  }
  // True means a receiver was found, even when its handler threw.
  return true;
}

void NativeReceivers::Reset() {
  auto& r = registry();
  // Declared before the lock, so it is destroyed after the unlock: a handler's captured objects
  // may then call the registry from their destructors.
  std::map<std::string, std::shared_ptr<Handler>> dropped;
  std::lock_guard lock(r.mutex);
  dropped.swap(r.receivers);
}

}  // namespace engine::native
