/*
 * Ties the template name "Animator" to its component type, handing the settings of each one to
 * ApplyAnimatorSettings.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>(
      "Animator", [](Animator& animator, const nlohmann::json& settings, const TemplateReader&) {
        ApplyAnimatorSettings(animator, settings);
      });
}

}  // namespace engine
