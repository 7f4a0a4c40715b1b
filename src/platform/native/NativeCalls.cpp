#include "platform/native/NativeCalls.h"

#include <map>

#include "platform/core/Log.h"

namespace engine::native {
namespace {

// The desktop's bridge: no plugin behind it; every call is logged and answers null.
class LoggingBridge : public NativeCallBridge {
public:
  NativeHandle FindClass(const std::string& className) override { return Make(className); }
  NativeHandle NewObject(const std::string& className) override { return Make(className); }
  NativeArg CallStatic(NativeHandle cls, const std::string& method, const std::vector<NativeArg>& args) override {
    Log::Info("native plugin call (no plugin on this platform): " + names_[cls.id] + "." + method + " with " +
              std::to_string(args.size()) + " arguments");
    return {};
  }
  NativeArg Call(NativeHandle object, const std::string& method, const std::vector<NativeArg>&) override {
    Log::Info("native plugin call (no plugin on this platform): " + names_[object.id] + " object ." + method);
    return {};
  }
  void Release(NativeHandle handle) override { names_.erase(handle.id); }

private:
  // Class and object handles share one counter, so an id names one or the other and the log can
  // look up its name.
  NativeHandle Make(const std::string& name) {
    NativeHandle h{next_++};
    names_[h.id] = name;
    return h;
  }
  // Starts at 1, so the id 0 of a default NativeHandle is never issued by this bridge.
  std::uint64_t next_ = 1;
  std::map<std::uint64_t, std::string> names_;
};

std::unique_ptr<NativeCallBridge>& bridge() {
  static std::unique_ptr<NativeCallBridge> b = std::make_unique<LoggingBridge>();
  return b;
}

}  // namespace

NativeCallBridge& NativeCallBridge::Current() { return *bridge(); }

void NativeCallBridge::Select(std::unique_ptr<NativeCallBridge> next) {
  // Null brings back the logging bridge, so Current always has one to return. The previous bridge
  // is destroyed by this assignment, and references to it end here.
  bridge() = next ? std::move(next) : std::make_unique<LoggingBridge>();
}

NativeClass::NativeClass(const std::string& className) : handle_(NativeCallBridge::Current().FindClass(className)) {}
NativeClass::~NativeClass() { NativeCallBridge::Current().Release(handle_); }
NativeArg NativeClass::CallStatic(const std::string& method, const std::vector<NativeArg>& args) const {
  return NativeCallBridge::Current().CallStatic(handle_, method, args);
}

NativeObject::NativeObject(const std::string& className) : handle_(NativeCallBridge::Current().NewObject(className)) {}
NativeObject::~NativeObject() { NativeCallBridge::Current().Release(handle_); }
NativeArg NativeObject::Call(const std::string& method, const std::vector<NativeArg>& args) const {
  return NativeCallBridge::Current().Call(handle_, method, args);
}

}  // namespace engine::native
