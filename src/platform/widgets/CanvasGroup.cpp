/*
 * Holds per-subtree settings and answers whether the groups from a node upwards allow interaction.
 * Enabling, disabling or destroying a group invalidates the draw order, which stores the chain of
 * groups; changing alpha does not.
 */
#include "platform/widgets/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/widgets/ComponentCast.h"
#include "platform/widgets/WidgetRuntime.h"

namespace engine {
namespace {

// Calls visit(group) for each live group from `node` upwards until one ignores its parents
// or visit returns false.
template <class F>
void walkGroups(const Node* node, F&& visit) {
  for (const Node* n = node; n; n = n->parent()) {
    bool stop = false;
    for (const auto& c : n->components()) {
      auto* g = ComponentCast<CanvasGroup>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      if (!visit(*g)) return;
      // The walk ends only after the node's remaining components, so a second group on the same
      // node still counts.
      if (g->ignoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::AllowsInteraction(const Node* node) {
  bool allowed = true;
  // The assignment is also the return value: the first false ends the walk, so no later group can
  // overwrite it.
  walkGroups(node, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
  return allowed;
}

CanvasGroup::~CanvasGroup() { WidgetRuntime::InvalidateDrawOrder(); }

void CanvasGroup::OnEnable() { WidgetRuntime::InvalidateDrawOrder(); }
void CanvasGroup::OnDisable() { WidgetRuntime::InvalidateDrawOrder(); }

}  // namespace engine
