/*
 * Tests two widgets that tie a look to a state: one colours a text by its toggle, the other picks
 * a button's image by whether the button is interactable. Nodes and components are built in code
 * and checked straight after each call, with no frame run in between. The last test makes both
 * through the component registry instead.
 */
#include "ui/SwitchWidgets.h"

#include <gtest/gtest.h>

#include <memory>

#include "TestHost.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace {

class SwitchWidgetsTest : public testsupport::HostTest {};

TEST_F(SwitchWidgetsTest, LabelColourFollowsItsToggle) {
  const engine::Color normal(0.2f, 0.3f, 0.4f, 1);
  const engine::Color selected(0.9f, 0.5f, 0.1f, 1);
  engine::Node* node = engine::Node::Create("Tab");
  // Kept inactive while it is built, so that the widget first becomes active with its label and
  // colours already set.
  node->SetActive(false);
  auto* toggle = node->AddComponent<engine::Toggle>();
  toggle->SetIsOn(true);
  auto* label = engine::Node::Create("Label", node)->AddComponent<engine::Text>();
  auto* widget = node->AddComponent<ToggleTextColor>();
  widget->text = label;
  widget->normalColor = normal;
  widget->selectedColor = selected;

  node->SetActive(true);  // takes the toggle on this node and its current state
  EXPECT_EQ(widget->toggle.get(), toggle);
  // The toggle was on before the widget listened, so this colour comes from reading its state, not
  // from a change.
  EXPECT_EQ(label->color(), selected);
  toggle->SetIsOn(false);
  EXPECT_EQ(label->color(), normal);
  toggle->SetIsOn(true);
  EXPECT_EQ(label->color(), selected);

  node->SetActive(false);  // stops listening while hidden
  toggle->SetIsOn(false);
  EXPECT_EQ(label->color(), selected);
  node->SetActive(true);
  // The toggle went off unheard, so activation has to read it afresh.
  EXPECT_EQ(label->color(), normal);
  toggle->SetIsOn(true);
  EXPECT_EQ(label->color(), selected);
}

TEST_F(SwitchWidgetsTest, ButtonShowsOneSpriteWhileEnabledAndAnotherWhileNot) {
  auto on = std::make_shared<engine::Sprite>();
  on->name = "btn-on";
  auto off = std::make_shared<engine::Sprite>();
  off->name = "btn-off";
  engine::Node* node = engine::Node::Create("Button");
  auto* image = node->AddComponent<engine::Image>();
  auto* button = node->AddComponent<engine::Button>();
  auto* widget = node->AddComponent<ButtonSwitchSprite>();
  // Set after the widget joined an active node, so SetButtonEnable must read the sprites when it
  // is called.
  widget->spriteOn = on;
  widget->spriteOff = off;

  widget->SetButtonEnable(false);
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(image->sprite(), off);
  widget->SetButtonEnable(true);
  EXPECT_TRUE(button->interactable());
  EXPECT_EQ(image->sprite(), on);
}

TEST_F(SwitchWidgetsTest, RegisteredByNameForTemplates) {
  RegisterSwitchWidgets();
  for (const char* name : {"ToggleTextColor", "ButtonSwitchSprite"}) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(type->create()->TypeName(), name);
  }
}

}  // namespace
