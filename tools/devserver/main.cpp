// lumora-devserver: a local stand-in for the game's content server and the maker's service
// on 127.0.0.1. Run with --help for the options.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "devserver/ContentServer.h"
#include "devserver/DevServer.h"
#include "devserver/Options.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/io/Settings.h"

int main(int argc, char** argv) {
  // The serving threads inherit this mask, so SIGINT and SIGTERM reach the sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that closes its connection during a reply can raise SIGPIPE, whose default action
  // ends the process. Ignored, the failed write just returns an error.
  signal(SIGPIPE, SIG_IGN);

  const devserver::CommandLine command = devserver::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (command.action == devserver::CommandLine::Action::Help) {
    std::cout << devserver::kUsage;
    return 0;
  }
  if (command.action == devserver::CommandLine::Action::Error) {
    std::cerr << devserver::kUsage << "lumora-devserver: " << command.error << "\n";
    return 2;
  }
  // Has to come before FromSettings below, which takes the key and IV from the settings.
  if (!command.settingsFile.empty()) engine::Settings::SetFile(command.settingsFile);

  // A copy, because command is const and the service part is filled in only once its key and IV
  // have passed the check.
  devserver::DevServerOptions options = command.options;
  if (command.service) {
    devserver::ServiceOptions service = devserver::ServiceOptions::FromSettings(command.dataDir);
    // Without the shared key and IV no client could speak to it: the service stays off.
    if (service.key.empty() || service.iv.size() != 16)
      engine::Log::Warning("devserver: no service: the settings lack \"serviceKey\" or a 16-character \"serviceIv\"");
    else
      options.service = std::move(service);
  }
  std::unique_ptr<devserver::DevServer> server;
  try {
    // An exception while the server is being built ends the run with status 1, before a port is
    // asked for.
    server = devserver::MakeDevServer(options);
  } catch (const std::exception& e) {
    std::cerr << "lumora-devserver: " << e.what() << "\n";
    return 1;
  }
  const std::optional<int> port = server->Start(command.options.port);
  if (!port) {
    std::cerr << "lumora-devserver: cannot listen on 127.0.0.1:" << command.options.port << "\n";
    return 1;
  }
  // Shows the port that Start returned, not the one requested. The flush matters when stdout is a
  // pipe or a file: it is then fully buffered, and a script waiting for this line would not see it
  // while the server runs.
  std::printf("listening on 127.0.0.1:%d\n", *port);
  std::fflush(stdout);
  const std::string base = server->BaseUrl();
  engine::Log::Info("devserver: serving " + command.options.content.string() + " at " + base + "; the game's files at " +
                    base + "/" + engine::Device::PlatformName() + "/" + engine::Device::PackageId() + "/v" +
                    engine::Device::AppVersion() + "/, its remote settings at " + base +
                    devserver::kRemoteSettingsPath);
  if (options.service)
    engine::Log::Info("devserver: the maker's service at " + base + "/next/api/app/fc/, accounts in " +
                      (options.service->database == ":memory:" ? std::string("memory (no --data-dir)")
                                                               : options.service->database.string()));
  const std::string misbehaving = command.options.misbehaviour.Describe();
  if (!misbehaving.empty()) engine::Log::Warning("devserver: misbehaving on purpose: " + misbehaving);

  int signalNumber = 0;
  // The main thread waits here while the server's threads do the work. Both signals were blocked
  // at the top, so they stay pending for sigwait; unblocked, their default action would end the
  // process before Stop could run.
  sigwait(&stopSignals, &signalNumber);
  engine::Log::Info(std::string("devserver: stopping on ") + (signalNumber == SIGINT ? "SIGINT" : "SIGTERM"));
  server->Stop();
  return 0;
}
