#pragma once
// The development server: one HTTP server on 127.0.0.1 whose routes come from modules (the
// control path, the maker's service, the content server). It logs one line per
// request and stops cleanly; tests run it in-process on a free port.

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devserver/Misbehaviour.h"
#include "devserver/ServiceOptions.h"

namespace devserver {

class DevServer;

// A set of routes. Modules register in the order they are added; the content server's
// catch-all GET route goes last.
class Module {
public:
  virtual ~Module() = default;
  virtual void Register(DevServer& server) = 0;
};

class DevServer {
public:
  DevServer();
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  httplib::Server& http() { return http_; }
  Misbehaviour& misbehaviour() { return misbehaviour_; }

  void Add(std::unique_ptr<Module> module);

  // Binds 127.0.0.1:port (0: a free port) and registers the modules' routes. The port, or
  // nothing when it cannot be bound.
  std::optional<int> Bind(int port);
  // Serves until Stop (from another thread); false when serving failed.
  bool Listen();
  // Bind and Listen on a thread of its own; returns once requests are answered.
  std::optional<int> Start(int port);
  // Stops serving (idempotent, any thread) and joins the thread Start made.
  void Stop();

  bool stopping() const { return stopping_.load(); }
  // Waits `ms` milliseconds, in small steps, giving up early when the server stops.
  void Sleep(int ms) const;
  int port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
  void WaitUntilRunning() const;

  httplib::Server http_;
  Misbehaviour misbehaviour_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listenEnded_{false};
  bool registered_ = false;
  int port_ = 0;
  std::thread thread_;
};

struct DevServerOptions {
  std::filesystem::path content;                      // the content set's folder
  std::optional<std::filesystem::path> remoteSettings;  // served at the remote settings path
  int port = 0;                                       // 0: a free port
  MisbehaviourSettings misbehaviour;
  std::optional<ServiceOptions> service;              // the maker's service, when given
};

// A server with the control path, the service stand-in (when options.service is given) and
// the content server, for the options. Throws std::runtime_error when the content folder,
// the remote settings file or the service's settings or database are unusable.
std::unique_ptr<DevServer> MakeDevServer(const DevServerOptions& options);

}  // namespace devserver
