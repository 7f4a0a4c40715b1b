#pragma once
// Start-up of the engine host for a program or a test: registers every built-in component
// type (widgets, animator, audio) with the component registry, so templates can make them
// by name. Safe to call more than once.

namespace engine {

void RegisterBuiltInComponents();

}  // namespace engine
