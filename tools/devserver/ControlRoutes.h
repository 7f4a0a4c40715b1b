#pragma once
// The control path of the development server, on the same loopback server as the content:
//   GET  /_control               the current misbehaviour settings as JSON
//   POST /_control?key=value...  changes them (keys of ApplySettings), answers the new ones
// A bad key or value answers 400 with the reason and changes nothing.

#include "devserver/DevServer.h"

namespace devserver {

inline constexpr const char* kControlPath = "/_control";

class ControlRoutes : public Module {
public:
  void Register(DevServer& server) override;
};

}  // namespace devserver
