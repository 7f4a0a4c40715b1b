#pragma once
// Calls into native plugins that are reached by class and method name (the published
// plugins outside the game, such as the local-notification one): class handles, objects
// made from a class, and static or object calls with a list of plain arguments. A handle
// or object is released when its holder goes, also when a call throws.
//
// The bridge underneath is selected once: a phone build would back it with JNI; the
// desktop has none of those plugins, so its bridge only logs each call (at info level) and
// answers nothing. Tests select a recording bridge.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine::native {

struct NativeHandle {
  std::uint64_t id = 0;
  bool operator==(const NativeHandle&) const = default;
};

// null, bool, int, 64-bit int, text, or an object of the bridge.
using NativeArg = std::variant<std::monostate, bool, int, std::int64_t, std::string, NativeHandle>;

class NativeCallBridge {
public:
  virtual ~NativeCallBridge() = default;
  virtual NativeHandle FindClass(const std::string& className) = 0;
  virtual NativeHandle NewObject(const std::string& className) = 0;
  virtual NativeArg CallStatic(NativeHandle cls, const std::string& method, const std::vector<NativeArg>& args) = 0;
  virtual NativeArg Call(NativeHandle object, const std::string& method, const std::vector<NativeArg>& args) = 0;
  virtual void Release(NativeHandle handle) = 0;

  // The bridge in use (the logging one unless another was selected). Main thread.
  static NativeCallBridge& Current();
  static void Select(std::unique_ptr<NativeCallBridge> bridge);
};

// A handle on a plugin class, released at the end of its scope.
class NativeClass {
public:
  explicit NativeClass(const std::string& className);
  ~NativeClass();
  NativeClass(const NativeClass&) = delete;
  NativeClass& operator=(const NativeClass&) = delete;
  NativeArg CallStatic(const std::string& method, const std::vector<NativeArg>& args = {}) const;

private:
  NativeHandle handle_;
};

// An object made from a plugin class, released at the end of its scope.
class NativeObject {
public:
  explicit NativeObject(const std::string& className);
  ~NativeObject();
  NativeObject(const NativeObject&) = delete;
  NativeObject& operator=(const NativeObject&) = delete;
  NativeArg Call(const std::string& method, const std::vector<NativeArg>& args = {}) const;
  NativeHandle handle() const { return handle_; }

private:
  NativeHandle handle_;
};

}  // namespace engine::native
