/*
 * Holds the installed event sink and spacing source in one function-local object, built on first
 * use, so a setter may run during static initialisation.
 */
#include "ads/AdServices.h"

#include "platform/core/Host.h"

namespace {

struct Installed {
  AdServices::EventSink sink;
  std::function<int()> intAdTimeDt;
};

Installed& installed() {
  static Installed s;
  return s;
}

struct ResetHook {
  ResetHook() {
    // Assigning a fresh Installed drops both callbacks together with whatever they captured.
    engine::OnHostReset([] { installed() = Installed{}; });
  }
} resetHook;

}  // namespace

void AdServices::SetEventSink(EventSink sink) { installed().sink = std::move(sink); }

void AdServices::SetIntAdTimeDtSource(std::function<int()> source) { installed().intAdTimeDt = std::move(source); }

void AdServices::SendEvent(const std::string& eventName, const Params& params) {
  if (installed().sink) installed().sink(eventName, params);
}

int AdServices::IntAdTimeDt() {
  return installed().intAdTimeDt ? installed().intAdTimeDt() : DEFAULT_INT_AD_TIME_DT;
}
