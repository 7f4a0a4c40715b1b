/*
 * Drives nodes and components through whole frames and compares the callbacks they receive with an
 * exact expected list. A probe component appends each callback to a list reached through a global
 * pointer, and a test takes the list after each step, so every comparison covers just the events
 * since the last take. Creation, activation and destruction take effect partly inside the call and
 * partly in a later frame, and the tests check on which side of that line each effect falls. Tree
 * lookups, ordering and placement under a new parent are checked directly on the nodes.
 */
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Timer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

using engine::Component;
using engine::Node;
using engine::Ref;

namespace {

// Points at the running test's list. It must be set before a Probe is added, because Record
// follows it without a null check.
std::vector<std::string>* gEvents = nullptr;

// Writes every lifecycle call as "<node>.<call>".
class Probe : public Component {
public:
  // Runs after "Update" is recorded, so whatever it causes appears later in the list. An empty
  // function is skipped.
  std::function<void(Probe&)> onUpdate;

protected:
  void Record(const char* what) { gEvents->push_back(name() + "." + what); }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    Record("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
};

// Records nothing, so it can serve as a second component type without adding to the expected
// events.
class Marker : public Component {};

class NodeTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    gEvents = &events;
  }
  void TearDown() override {
    // The base teardown goes first, so a probe that still gets a callback during it has a list to
    // write to.
    HostTest::TearDown();
    gEvents = nullptr;
  }
  // Leaves the list empty, so one call also serves to drop the setup events a test does not care
  // about.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(NodeTest, LifecycleOnAnActiveNode) {
  Node* a = Node::Create("a");
  a->AddComponent<Probe>();
  EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable"}));
  Frames(2);
  // Start comes once, right before the first Update. The second frame has just the two updates.
  EXPECT_EQ(Take(), (Events{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
  Node::Destroy(a);
  // OnDisable arrives inside the Destroy call, while OnDestroy waits for the next frame to run.
  EXPECT_EQ(Take(), (Events{"a.OnDisable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Events{"a.OnDestroy"}));
}

TEST_F(NodeTest, InactiveNodesAwakeWhenFirstActivated) {
  Node* parent = Node::Create("p");
  parent->SetActive(false);
  Node* child = Node::Create("c", parent);
  child->AddComponent<Probe>();
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag stays true under an inactive parent. Both must hold for it to be active
  // in the hierarchy.
  EXPECT_TRUE(child->activeSelf());
  Frames(1);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Events{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake is not repeated: after the first activation, toggling the parent gives only the disable
  // and enable pair.
  EXPECT_EQ(Take(), (Events{"c.OnDisable", "c.OnEnable"}));
  auto* probe = child->GetComponent<Probe>();
  probe->SetEnabled(false);
  Frames(1);
  // The component was disabled before it had a frame, so Start is still owed and comes in the
  // first frame after it is enabled again.
  EXPECT_EQ(Take(), (Events{"c.OnDisable"}));
  probe->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Events{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
  // A destroyed node that was never awoken gets no OnDestroy.
  Node* sleeper = Node::Create("s", parent);
  // Made inactive before the probe is added, otherwise adding it would call Awake at once.
  sleeper->SetActive(false);
  sleeper->AddComponent<Probe>();
  Node::Destroy(sleeper);
  Frames(1);
  EXPECT_EQ(Take(), (Events{"c.Update", "c.LateUpdate"}));
}

TEST_F(NodeTest, DestroyHidesAtOnceAndDeletesAtTheEndOfTheFrame) {
  Node* root = Node::Create("root");
  Node* button = Node::Create("button", root);
  Ref<Node> ref(button);
  Ref<Probe> probeRef(button->AddComponent<Probe>());
  int timerCalls = 0;
  // Tied to the button through its handle. The first frame's update phase destroys the button
  // before this timer has had a turn.
  engine::Timer::Register(0.01, [&] { ++timerCalls; }, {}, true, false, button->Handle());
  Take();
  // The button's own update destroys it: no crash, no more callbacks, gone next frame.
  button->GetComponent<Probe>()->onUpdate = [&](Probe& self) { Node::Destroy(self.node()); };
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(root->childCount(), 0u);
  // No LateUpdate follows, since the node was already destroyed when that phase came. OnDestroy
  // still falls within the same frame.
  EXPECT_EQ(Take(), (Events{"button.Start", "button.Update", "button.OnDisable", "button.OnDestroy"}));
  Frames(3);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(timerCalls, 0);  // the destroy came in the update phase, before the timers
}

TEST_F(NodeTest, DestroyingAParentTakesTheSubtreeAndHandlesGoAtOnce) {
  Node* root = Node::Create("root");
  Node* mid = Node::Create("mid", root);
  Node* leaf = Node::Create("leaf", mid);
  leaf->AddComponent<Probe>();
  Ref<Node> leafRef(leaf), midRef(mid);
  Take();
  Node::Destroy(leaf);  // queued twice: once itself, once with its parent
  Node::Destroy(mid);
  EXPECT_FALSE(leafRef);
  EXPECT_FALSE(midRef);
  EXPECT_EQ(root->Find("mid"), nullptr);  // a destroyed node is not found
  EXPECT_EQ(root->childCount(), 1u);       // still there until the end of the frame
  Frames(1);
  EXPECT_EQ(root->childCount(), 0u);
  // One of each, although the leaf was destroyed both directly and through its parent.
  EXPECT_EQ(Take(), (Events{"leaf.OnDisable", "leaf.OnDestroy"}));
}

TEST_F(NodeTest, DestroyingOneComponentLeavesTheNode) {
  Node* n = Node::Create("n");
  auto* probe = n->AddComponent<Probe>();
  n->AddComponent<Marker>();
  Take();
  Node::Destroy(probe);
  // The lookup skips the destroyed component at once, before the frame that removes it from the
  // node's list.
  EXPECT_EQ(n->GetComponent<Probe>(), nullptr);
  Frames(1);
  EXPECT_EQ(Take(), (Events{"n.OnDisable", "n.OnDestroy"}));
  EXPECT_EQ(n->components().size(), 1u);
  EXPECT_NE(n->GetComponent<Marker>(), nullptr);
}

TEST_F(NodeTest, HierarchyOrderAndLookups) {
  Node* root = Node::Create("root");
  Node* a = Node::Create("a", root);
  Node* b = Node::Create("b", root);
  Node* c = Node::Create("c", root);
  Node* deep = Node::Create("deep", b);
  deep->AddComponent<Marker>();
  EXPECT_EQ(root->Find("b/deep"), deep);
  EXPECT_EQ(root->Find("b/none"), nullptr);
  // Indices count from 0: a is 0, b is 1, c is 2. Moving c to the front gives c, a, b, and then
  // moving a to the end gives c, b, a.
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(2), a);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), deep->GetComponent<Marker>());
  // The upward search begins with the node itself, not with its parent.
  EXPECT_EQ(deep->GetComponentInParent<Marker>(), deep->GetComponent<Marker>());
  b->SetActive(false);
  // Marker sits below the inactive b, so the default search passes it by. Passing true includes
  // inactive nodes.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(deep->Path(), "root/b/deep");
  // A node cannot go below its own descendant.
  root->SetParent(deep);
  EXPECT_EQ(root->parent(), nullptr);
  deep->SetParent(a);
  EXPECT_EQ(deep->parent(), a);
  // It was inactive only because of b, so moving it under the active a is enough to bring it back.
  EXPECT_TRUE(deep->activeInHierarchy());
}

TEST_F(NodeTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
  Node* left = Node::Create("left");
  left->rect().SetAnchoredPosition({100, 50});
  left->rect().SetLocalScale({2, 2});
  Node* right = Node::Create("right");
  right->rect().SetAnchoredPosition({-30, 10});
  right->rect().SetLocalRotation(90);
  Node* item = Node::Create("item", left);
  item->rect().SetAnchoredPosition({10, 0});
  // Under left this is x = 100 + 2 * 10 = 120. The move to right must keep it, although right has
  // another origin, a quarter turn and no scale of its own.
  engine::Vector2 before = item->rect().position();
  item->SetParent(right, true);
  engine::Vector2 after = item->rect().position();
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  // Right has scale 1, so the item must take over the factor 2 it used to get from left.
  EXPECT_NEAR(item->rect().lossyScale().x, 2, 1e-4);
  item->SetParent(left, false);
  // Without keeping the world placement, x follows from the anchored position through left's
  // offset and scale: an anchored x of 40 would give 100 + 2 * 40 = 180.
  EXPECT_NEAR(item->rect().position().x, 100 + 2 * item->rect().anchoredPosition().x, 1e-3);
}

TEST_F(NodeTest, ComponentsAddedDuringUpdateStartNextFrame) {
  Node* n = Node::Create("n");
  auto* probe = n->AddComponent<Probe>();
  Node* late = nullptr;
  probe->onUpdate = [&](Probe&) {
    // The guard limits this to the first update. Without it each frame would add another node.
    if (!late) {
      late = Node::Create("late");
      late->AddComponent<Probe>();
    }
  };
  Take();
  Frames(1);
  // Awake and OnEnable run inside AddComponent, in the middle of n's update. Start, Update and
  // LateUpdate wait a frame, even though the late update phase is still to come.
  EXPECT_EQ(Take(), (Events{"n.Start", "n.Update", "late.Awake", "late.OnEnable", "n.LateUpdate"}));
  Frames(1);
  EXPECT_EQ(Take(), (Events{"n.Update", "late.Start", "late.Update", "n.LateUpdate", "late.LateUpdate"}));
}

TEST_F(NodeTest, AThrowingCallbackIsContained) {
  class Faulty : public Component {
  protected:
    void Update() override { throw std::runtime_error("null reference"); }
  };
  Node* n = Node::Create("n");
  // Added ahead of the probe, so in each frame the exception comes before the probe's own update.
  n->AddComponent<Faulty>();
  n->AddComponent<Probe>();
  Take();
  Frames(2);
  EXPECT_EQ(Take(), (Events{"n.Start", "n.Update", "n.LateUpdate", "n.Update", "n.LateUpdate"}));
}

}  // namespace
