/*
 * Turns the program's arguments into a CommandLine and holds the usage text. Misbehaviour flags
 * are gathered under their control path keys and checked together at the end by ApplySettings, so
 * the command line and the control path accept the same values. The action becomes Run only after
 * everything has passed.
 */
#include "devserver/Options.h"

#include <cstdlib>
#include <map>

namespace devserver {

const char* const kUsage =
    "usage: lumora-devserver --content DIR [options]\n"
    "Serves a content set written by lumora-levelgen (its server/ folder) on 127.0.0.1.\n"
    "  --content DIR          the content set folder (required)\n"
    "  --port N               port to listen on (default 0: a free port); the first line on\n"
    "                         standard output is \"listening on 127.0.0.1:PORT\"\n"
    "  --remote-settings FILE serve this file at /assets/Lumoras/android_config_new.json\n"
    "                         (default: the file at that path in the content folder)\n"
    "  --settings FILE        deployment settings: the service's key and IV (\"serviceKey\",\n"
    "                         \"serviceIv\"), the app identifier and version name for the log\n"
    "  --data-dir DIR         where the service keeps its accounts (DIR/service.sqlite3);\n"
    "                         without it they live in memory until the server stops\n"
    "  --no-service           serve content only, without the maker's service\n"
    "misbehaviour, also switched at run time with POST /_control?key=value&...:\n"
    "  --delay-ms N           wait N milliseconds before each answer        (delay_ms=N)\n"
    "  --cut-after N          end each body after N bytes, closing early    (cut_after=N|off)\n"
    "  --fail STATUS          answer STATUS (400-599) instead of the file   (fail=STATUS, 0 ends it)\n"
    "  --no-length            answer without Content-Length                 (no_length=1|0)\n"
    "  --only TEXT            misbehave only for paths containing TEXT      (only=TEXT)\n"
    "  --times N              misbehave only for the next N requests        (times=N)\n"
    "                                                                        (reset=1: behave)\n"
    "GET /_control shows the current settings. The service answers POST /next/api/app/fc/<op>;\n"
    "POST /_control/service?redraw_done=ORDER|all or ?set_total=ACCOUNT:CENTS changes its\n"
    "accounts, ?battle_...=VALUE the battle side's rules (docs/devserver-battle.md);\n"
    "GET /_control/service shows the accounts. Stops on SIGINT or SIGTERM.\n";

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  std::multimap<std::string, std::string> misbehaviour;
  // The returned copy still holds the options read before the error, so a caller has to look at
  // the action first.
  auto fail = [&](std::string message) {
    out.action = CommandLine::Action::Error;
    out.error = std::move(message);
    return out;
  };
  bool haveContent = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as it stands, even one that starts with dashes, and moves i past it.
    // With no argument left it returns false, so the chain below falls through to its last branch,
    // which reports the missing value.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    // Only flags that take a value belong here; --no-length takes none and has its own branch.
    static const std::map<std::string, std::string> kValueFlags = {
        {"--delay-ms", "delay_ms"}, {"--cut-after", "cut_after"}, {"--fail", "fail"},
        {"--only", "only"},         {"--times", "times"}};
    std::string v;
    if (arg == "--help" || arg == "-h") {
      out.action = CommandLine::Action::Help;
      // Help ends the parsing at once, so later arguments are not looked at and --content is not
      // required.
      return out;
    } else if (arg == "--content" && value(v)) {
      out.options.content = v;
      haveContent = true;
    } else if (arg == "--remote-settings" && value(v)) {
      out.options.remoteSettings = v;
    } else if (arg == "--settings" && value(v)) {
      out.settingsFile = v;
    } else if (arg == "--data-dir" && value(v)) {
      out.dataDir = v;
    } else if (arg == "--no-service") {
      out.service = false;
    } else if (arg == "--port" && value(v)) {
      char* end = nullptr;
      const long port = std::strtol(v.c_str(), &end, 10);
      // "80a" leaves end on the a and is refused. A number too large for long comes back clamped
      // to its limit and fails the range test.
      if (v.empty() || *end != '\0' || port < 0 || port > 65535) return fail("--port wants 0 to 65535, not \"" + v + "\"");
      out.options.port = int(port);
    } else if (arg == "--no-length") {
      misbehaviour.emplace("no_length", "1");
    } else if (auto flag = kValueFlags.find(arg); flag != kValueFlags.end() && value(v)) {
      // A repeated flag is kept twice, in the order given, so the later one wins in ApplySettings;
      // both values still have to be valid.
      misbehaviour.emplace(flag->second, v);
    } else {
      return fail("unknown option or missing value: " + arg);
    }
  }
  if (!haveContent) return fail("--content DIR is required");
  std::string error;
  if (!ApplySettings(misbehaviour, out.options.misbehaviour, error)) return fail(error);
  out.action = CommandLine::Action::Run;
  return out;
}

}  // namespace devserver
