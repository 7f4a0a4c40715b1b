/*
 * Checks the node helpers on small trees built by hand: search by name, component lookup down and
 * up the tree, adding a component on demand, and activation. Each test builds its own tree, and
 * later checks rely on what earlier lines added to it.
 */
#include "util/NodeExtension.h"

#include <gtest/gtest.h>

#include "TestHost.h"

using engine::Node;

namespace {

class NodeExtensionTest : public testsupport::HostTest {};

// An empty component; the lookups need only its type and address.
class Label : public engine::Component {};

TEST_F(NodeExtensionTest, FindChildSearchesDepthFirstInChildOrder) {
  // root
  //   a
  //     x        <- the grandchild named like b's child: found first
  //   b
  //     x
  Node* root = Node::Create("root");
  Node* a = Node::Create("a", root);
  Node* ax = Node::Create("x", a);
  Node* b = Node::Create("b", root);
  Node::Create("x", b);
  EXPECT_EQ(NodeExtension::FindChild(root, "x"), ax);
  EXPECT_EQ(NodeExtension::FindChild(root, "b"), b);
  EXPECT_EQ(NodeExtension::FindChild(root, "root"), nullptr);  // only below the node
  EXPECT_EQ(NodeExtension::FindChild(root, "none"), nullptr);
  EXPECT_EQ(NodeExtension::FindChild(nullptr, "x"), nullptr);
  // Depth-first: a's whole subtree is searched before b itself is looked at.
  Node::Create("b", ax);
  // The same query returned b above. The new node is reached first, in the order a, x, new b, so
  // adding a node deep in an earlier branch can change a result.
  EXPECT_EQ(NodeExtension::FindChild(root, "b"), ax->GetChild(0));
}

TEST_F(NodeExtensionTest, ComponentLookupsAndActivation) {
  Node* root = Node::Create("root");
  Node* panel = Node::Create("panel", root);
  Node* title = Node::Create("title", panel);
  auto* rootLabel = root->AddComponent<Label>();
  auto* titleLabel = title->AddComponent<Label>();
  EXPECT_EQ(NodeExtension::FindChildComponent<Label>(root, "title"), titleLabel);
  // The node is found but carries no Label: the result is null, with no fallback to the root's.
  EXPECT_EQ(NodeExtension::FindChildComponent<Label>(root, "panel"), nullptr);
  EXPECT_EQ(NodeExtension::FindParentComponent<Label>(panel), rootLabel);
  // The upward search starts at the node itself, so title yields its own label while panel, having
  // none, yields the root's.
  EXPECT_EQ(NodeExtension::FindParentComponent<Label>(title), titleLabel);
  EXPECT_EQ(NodeExtension::GetOrAddComponent<Label>(title), titleLabel);
  // Has to come after the two checks above that need panel without a Label.
  auto* added = NodeExtension::GetOrAddComponent<Label>(panel);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(panel->GetComponent<Label>(), added);
  EXPECT_EQ(NodeExtension::rectTransform(added), &panel->rect());
  NodeExtension::SetSelfActive(panel, false);
  EXPECT_FALSE(title->activeInHierarchy());
  NodeExtension::SetSelfActive(panel, true);
  EXPECT_TRUE(title->activeInHierarchy());
}

}  // namespace
