/*
 * Lets a client read and change the server's misbehaviour settings over HTTP. Both handlers share
 * the server's one Misbehaviour object, and a POST applies its parameters, logs the result and
 * answers in the same JSON form as a GET.
 */
#include "devserver/ControlRoutes.h"

#include "platform/core/Log.h"

namespace devserver {

namespace {

void Answer(httplib::Response& res, const MisbehaviourSettings& settings) {
  res.set_content(settings.ToJson().dump() + "\n", "application/json");
}

}  // namespace

void ControlRoutes::Register(DevServer& server) {
  Misbehaviour& misbehaviour = server.misbehaviour();
  server.http().Get(kControlPath, [&misbehaviour](const httplib::Request&, httplib::Response& res) {
    Answer(res, misbehaviour.Get());
  });
  server.http().Post(kControlPath, [&misbehaviour](const httplib::Request& req, httplib::Response& res) {
    // ApplySettings wants an ordered multimap, so the parameters are copied into one, repeated
    // keys included.
    std::multimap<std::string, std::string> params(req.params.begin(), req.params.end());
    std::string error;
    if (!misbehaviour.Apply(params, error)) {
      res.status = 400;
      res.set_content(error + "\n", "text/plain");
      return;
    }
    const MisbehaviourSettings now = misbehaviour.Get();
    const std::string described = now.Describe();
    engine::Log::Info("devserver: misbehaviour now " + (described.empty() ? std::string("off") : described));
    Answer(res, now);
  });
}

}  // namespace devserver
