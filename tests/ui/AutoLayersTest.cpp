/*
 * Builds a small view tree and checks the sorting orders that RefreshAutoLayers hands to nested
 * canvases and particle layers. Each order is the base given for the view, plus the node's index
 * among its siblings, plus one. A second refresh after changes to the tree shows that orders and
 * emitter lists are worked out afresh.
 */
#include "ui/AutoLayers.h"

#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ParticleEmitter.h"

namespace {

class AutoLayersTest : public testsupport::HostTest {};

TEST_F(AutoLayersTest, NestedCanvasesAndParticlesSortJustAboveTheirView) {
  engine::Node* view = engine::Node::Create("View");
  auto* viewCanvas = view->AddComponent<engine::Canvas>();
  engine::Node::Create("Background", view);
  engine::Node::Create("Title", view);
  engine::Node* nested = engine::Node::Create("Popup", view);  // sibling index 2
  auto* nestedCanvas = nested->AddComponent<engine::Canvas>();
  auto* canvasLayer = nested->AddComponent<CanvasLayer>();

  engine::Node* holder = engine::Node::Create("Holder", view);
  engine::Node::Create("Spacer", holder);
  engine::Node* effects = engine::Node::Create("Effects", holder);  // sibling index 1 in its parent
  auto* particleLayer = effects->AddComponent<ParticleLayer>();
  auto* first = engine::Node::Create("Spark", effects)->AddComponent<engine::ParticleEmitter>();
  engine::Node* hidden = engine::Node::Create("Smoke", effects);
  auto* second = hidden->AddComponent<engine::ParticleEmitter>();
  // An emitter on an inactive node must still be collected, as it may be shown later without
  // another refresh.
  hidden->SetActive(false);

  RefreshAutoLayers(*viewCanvas, 300);
  EXPECT_EQ(canvasLayer->selfCanvas.get(), nestedCanvas);
  EXPECT_EQ(nestedCanvas->sortingLayerName(), "ForwardUI");
  // 300 + sibling index 2 + 1 = 303.
  EXPECT_EQ(nestedCanvas->sortingOrder(), 303);
  EXPECT_TRUE(nestedCanvas->overrideSorting());
  EXPECT_EQ(particleLayer->sortingLayerName, "ForwardUI");
  // 300 + 1 + 1 = 302: the index counts within the direct parent, Holder, and the depth in the
  // tree adds nothing.
  EXPECT_EQ(particleLayer->sortingOrder, 302);
  ASSERT_EQ(particleLayer->particleSystems.size(), 2u);
  EXPECT_EQ(particleLayer->particleSystems[0], first);
  EXPECT_EQ(particleLayer->particleSystems[1], second);
  EXPECT_EQ(viewCanvas->sortingOrder(), 0);  // the view's own canvas is the view stack's business

  // A new emitter is picked up, and a new order replaces the old one.
  auto* third = engine::Node::Create("Trail", effects)->AddComponent<engine::ParticleEmitter>();
  // As first child the popup gets 100 + 0 + 1 = 101, while Effects keeps its index 1 under Holder
  // and gets 102.
  nested->SetSiblingIndex(0);
  RefreshAutoLayers(*viewCanvas, 100);
  EXPECT_EQ(nestedCanvas->sortingOrder(), 101);
  EXPECT_EQ(particleLayer->sortingOrder, 102);
  ASSERT_EQ(particleLayer->particleSystems.size(), 3u);
  EXPECT_EQ(particleLayer->particleSystems[2], third);
}

TEST_F(AutoLayersTest, RegisteredByNameForTemplates) {
  RegisterAutoLayers();
  for (const char* name : {"CanvasLayer", "ParticleLayer"}) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    // Templates name components by type, so the created object must report the name it was found
    // under.
    EXPECT_EQ(type->create()->TypeName(), name);
  }
}

}  // namespace
