#pragma once
// Receiver objects of native callbacks, by object name: the plugin posts an event to an
// object by naming it, the handler method and one JSON text, and the receiver registered
// under that name gets (method, text) on the plugin's thread. Safe from any thread; a
// handler runs outside the registry's lock, so it may register or send itself.

#include <functional>
#include <string>

namespace engine::native {

class NativeReceivers {
public:
  using Handler = std::function<void(const std::string& method, const std::string& json)>;

  // Replaces an earlier receiver of the same name.
  static void Register(const std::string& objectName, Handler handler);
  static void Unregister(const std::string& objectName);
  static bool Has(const std::string& objectName);
  // Calls the receiver; false (and a log line) when no object has that name.
  static bool Send(const std::string& objectName, const std::string& method, const std::string& json);
  static void Reset();
};

}  // namespace engine::native
