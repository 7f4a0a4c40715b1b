#include "platform/Engine.h"

#include "platform/anim/AnimComponents.h"
#include "platform/sound/SoundComponents.h"
#include "platform/widgets/WidgetComponents.h"

namespace engine {

void RegisterBuiltInComponents() {
  // Widgets first: they add the "alpha" and "fill" properties that animator settings name.
  RegisterWidgetComponents();
  RegisterAnimComponents();
  RegisterSoundComponents();
}

}  // namespace engine
