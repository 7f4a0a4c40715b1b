/*
 * Follows a text key from UI::LocalizedText to the engine::Text on the same node. The component
 * keeps the key and its placeholder values, asks LangProxy for the text and writes it to the label
 * when a key is set, on Refresh, on the CHANGE_LANGUAGE message and when it joins a node. SetUp
 * loads two languages and creates the label first, so each test only adds the component.
 */
#include "locale/LocalizedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "locale/LangProxy.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace {

class LocalizedTextTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    std::vector<std::uint8_t> bytes = LangFile::Write({
        {"CHINESESIMPLIFIED", {{"LB_TITLE", "标题"}, {"LB_ORDER", "订单号：%id%"}}},
        {"ENGLISH", {{"LB_TITLE", "Title"}, {"LB_ORDER", "Order %id%"}}},
    });
    LangProxy::Instance()->SetCurrentLang("ENGLISH");
    LangProxy::Instance()->LoadText(std::string(bytes.begin(), bytes.end()));
    node = engine::Node::Create("label");
    label = node->AddComponent<engine::Text>();
  }

  engine::Node* node = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(LocalizedTextTest, AKeyIsShownWithItsPlaceholdersAndAnEmptyKeyIsIgnored) {
  auto* localized = node->AddComponent<UI::LocalizedText>();
  EXPECT_EQ(localized->Label(), label);
  // The values go in before the key, because SetTextID writes the label at once.
  localized->replaces["id"] = "12345";
  localized->SetTextID("LB_ORDER");
  EXPECT_EQ(localized->TextID(), "LB_ORDER");
  EXPECT_EQ(label->text(), "Order 12345");

  localized->SetTextID("");
  EXPECT_EQ(localized->TextID(), "LB_ORDER");
  EXPECT_EQ(label->text(), "Order 12345");

  // SetupTextID only shows the text of the given key; the stored one stays LB_ORDER, which is what
  // Refresh brings back.
  localized->SetupTextID("not a key");
  EXPECT_EQ(label->text(), "not a key");
  localized->Refresh();
  EXPECT_EQ(label->text(), "Order 12345");
}

TEST_F(LocalizedTextTest, TheLanguageChangeMessageShowsTheKeyAgainUntilTheComponentGoes) {
  // Counts are compared with this starting value, so listeners registered elsewhere do not matter.
  std::size_t before = Message::ListenerCount(MsgType::CHANGE_LANGUAGE);
  auto* localized = node->AddComponent<UI::LocalizedText>();
  EXPECT_EQ(Message::ListenerCount(MsgType::CHANGE_LANGUAGE), before + 1);
  localized->SetTextID("LB_TITLE");
  EXPECT_EQ(label->text(), "Title");

  // Setting the language sends no message, so the label keeps its old text until CHANGE_LANGUAGE
  // goes out.
  LangProxy::Instance()->SetCurrentLang("CHINESESIMPLIFIED");
  EXPECT_EQ(label->text(), "Title");
  Message::Send(MsgType::CHANGE_LANGUAGE);
  EXPECT_EQ(label->text(), "标题");

  engine::Node::Destroy(localized);
  // The frame lets the destruction take effect, and only then is the listener count back to its
  // start.
  Frames(1);
  EXPECT_EQ(Message::ListenerCount(MsgType::CHANGE_LANGUAGE), before);
  LangProxy::Instance()->SetCurrentLang("ENGLISH");
  Message::Send(MsgType::CHANGE_LANGUAGE);
  EXPECT_EQ(label->text(), "标题");
}

TEST_F(LocalizedTextTest, ATemplateKeyIsShownWhenTheObjectWakes) {
  // A textID needs nothing from the reader, so these stubs only satisfy the interface.
  struct NoReader : engine::TemplateReader {
    std::shared_ptr<engine::Sprite> ReadSprite(const nlohmann::json&) const override { return nullptr; }
    engine::Color ReadColor(const nlohmann::json&) const override { return {}; }
    std::shared_ptr<engine::Font> ReadFont(const nlohmann::json&) const override { return nullptr; }
    void BindNode(const std::string&, std::function<void(engine::Node*)>) const override {}
  } reader;
  RegisterLocaleComponents();
  const engine::ComponentType* type = engine::ComponentRegistry::Find("LocalizedText");
  ASSERT_TRUE(type);
  std::unique_ptr<engine::Component> component = type->create();
  // The component is not on a node yet, so there is no label to write: the key is only stored. The
  // number in the next call is refused, and LB_TITLE is still the key afterwards.
  type->apply(*component, nlohmann::json{{"textID", "LB_TITLE"}}, reader);
  EXPECT_THROW(type->apply(*component, nlohmann::json{{"textID", 5}}, reader), engine::TemplateError);

  // Ownership moves to the node here, and joining it is what puts the stored key on the label.
  auto* localized = static_cast<UI::LocalizedText*>(node->AddComponent(std::move(component)));
  EXPECT_EQ(localized->TextID(), "LB_TITLE");
  EXPECT_EQ(label->text(), "Title");
}

}  // namespace
