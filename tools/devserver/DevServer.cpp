#include "devserver/DevServer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "devserver/ContentServer.h"
#include "devserver/ControlRoutes.h"
#include "devserver/ServiceModule.h"
#include "platform/core/Log.h"

namespace devserver {

DevServer::DevServer() {
  // An idle keep-alive connection holds a worker until this runs out, so it bounds how
  // long Stop takes.
  http_.set_keep_alive_timeout(1);
  // A game sends one request after the other on one connection; httplib would close it
  // after five.
  http_.set_keep_alive_max_count(100000);
  http_.set_read_timeout(5);
  http_.set_write_timeout(5);
  // Headers and body go out in separate writes; with Nagle's algorithm the second waits for
  // the client's delayed acknowledgement (some 40 ms a request on loopback).
  http_.set_tcp_nodelay(true);
  // Nothing the game sends is near this; the content server takes no bodies at all.
  http_.set_payload_max_length(1024 * 1024);
  http_.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::string line = "devserver: " + req.method + " " + req.path + " " + std::to_string(res.status);
    if (req.has_header("Range")) line += " range " + req.get_header_value("Range");
    if (res.has_header("Content-Length")) line += " length " + res.get_header_value("Content-Length");
    if (res.has_header("X-Service-Code")) line += " code " + res.get_header_value("X-Service-Code");
    if (res.has_header("X-Devserver-Misbehaviour")) line += " [" + res.get_header_value("X-Devserver-Misbehaviour") + "]";
    engine::Log::Info(line);
  });
}

DevServer::~DevServer() { Stop(); }

void DevServer::Add(std::unique_ptr<Module> module) { modules_.push_back(std::move(module)); }

std::optional<int> DevServer::Bind(int port) {
  if (!registered_) {
    for (const auto& module : modules_) module->Register(*this);
    registered_ = true;
  }
  if (port == 0) {
    const int bound = http_.bind_to_any_port("127.0.0.1");
    if (bound <= 0) return std::nullopt;
    port_ = bound;
  } else {
    if (!http_.bind_to_port("127.0.0.1", port)) return std::nullopt;
    port_ = port;
  }
  return port_;
}

bool DevServer::Listen() { return http_.listen_after_bind(); }

std::optional<int> DevServer::Start(int port) {
  const std::optional<int> bound = Bind(port);
  if (!bound) return std::nullopt;
  listenEnded_ = false;
  thread_ = std::thread([this] {
    Listen();
    listenEnded_ = true;
  });
  WaitUntilRunning();
  return bound;
}

void DevServer::WaitUntilRunning() const {
  for (int i = 0; i < 5000 && !http_.is_running() && !listenEnded_; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DevServer::Stop() {
  stopping_ = true;
  if (thread_.joinable()) {
    // A stop before the serving thread has begun would be lost: wait for it first.
    WaitUntilRunning();
    http_.stop();
    thread_.join();
  } else {
    http_.stop();
  }
}

void DevServer::Sleep(int ms) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, ms)));
  }
}

std::unique_ptr<DevServer> MakeDevServer(const DevServerOptions& options) {
  auto server = std::make_unique<DevServer>();
  server->misbehaviour().Set(options.misbehaviour);
  server->Add(std::make_unique<ControlRoutes>());
  if (options.service) server->Add(std::make_unique<ServiceModule>(*options.service));
  server->Add(std::make_unique<ContentServer>(options.content, options.remoteSettings));
  return server;
}

}  // namespace devserver
