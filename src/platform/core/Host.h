#pragma once
// Host lifetime. ResetHost returns every facility of the host to its starting state: frame
// time, clock, main-thread queue, timers, step sequences, frame-loop handlers, the
// application owner (so every task bound to it ends), and whatever later modules registered
// with OnHostReset. Tests call it between cases; the programs call it once at start.

#include <functional>

namespace engine {

// Registers work to run on every ResetHost, after the core facilities are reset. Hooks run
// in reverse order of registration.
void OnHostReset(std::function<void()> hook);
void ResetHost();

}  // namespace engine
