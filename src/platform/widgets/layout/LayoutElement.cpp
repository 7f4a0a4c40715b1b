/*
 * Asks for a layout rebuild when a hand-set value changes, once a node exists.
 */
#include "platform/widgets/layout/LayoutElement.h"

#include "platform/scene/Node.h"
#include "platform/widgets/layout/LayoutRebuilder.h"

namespace engine {

void LayoutElement::Changed() {
  if (node()) LayoutRebuilder::MarkLayoutForRebuild(node());
}

}  // namespace engine
