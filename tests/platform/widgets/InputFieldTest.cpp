// Input fields: focus by tap, typed text from the backend, character limits, locking,
// content types, end of edit.

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"

namespace widgettest {
namespace {

using engine::Input;
using engine::InputField;
using engine::KeyCode;

// Drives an input field from tap to end of edit and checks its text, its label and the events it
// raises. The field sits on an image at the screen's centre, with a label and a placeholder over
// it that ignore raycasts, so a tap there lands on the field itself. Text and keys are injected
// and then a frame is run, so a test can check the outcome as soon as the helper returns. Changes
// and ended edits are collected in two lists, which show how often an event came and with what
// text.
class InputFieldTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Node* canvas = MakeCanvas("canvas");
    Node* n = MakeImage("field", canvas, {0, 0}, {600, 100})->node();
    field = n->AddComponent<InputField>();
    label = MakeRect("label", n, {0, 0}, {580, 80})->AddComponent<engine::Text>();
    label->SetRaycastTarget(false);
    placeholder = MakeRect("placeholder", n, {0, 0}, {580, 80})->AddComponent<engine::Text>();
    placeholder->SetRaycastTarget(false);
    placeholder->SetText("输入名字");
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->onValueChanged.Add([this](const std::string& s) { values.push_back(s); });
    field->onEndEdit.Add([this](const std::string& s) { ended.push_back(s); });
    elsewhere = MakeImage("elsewhere", canvas, {0, 500}, {200, 200})->node();
  }
  void Type(const std::string& s) {
    Input::InjectText(s);
    Frames(1);
  }
  // Press and release are both queued before the frame, so the field has to notice a key that goes
  // down and up within one frame.
  void Key(KeyCode k) {
    Input::InjectKey(k, true);
    Input::InjectKey(k, false);
    Frames(1);
  }
  void Focus() { Tap({540, 960}); }

  InputField* field = nullptr;
  engine::Text* label = nullptr;
  engine::Text* placeholder = nullptr;
  Node* elsewhere = nullptr;
  std::vector<std::string> values, ended;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndTheLabelFollows) {
  // Text typed without focus is dropped, not kept for later: "lost" does not turn up after the tap
  // below.
  Type("lost");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->enabled());
  Focus();
  EXPECT_TRUE(field->isFocused());
  Type("ab");
  Type("你");
  EXPECT_EQ(field->text(), "ab你");
  EXPECT_EQ(label->text(), "ab你");
  EXPECT_FALSE(placeholder->enabled());
  // One change is reported per injected text, not per character, and it carries the whole text so
  // far.
  EXPECT_EQ(values, (std::vector<std::string>{"ab", "ab你"}));
  Key(KeyCode::Backspace);  // one character, not one byte
  EXPECT_EQ(field->text(), "ab");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
  Type("x");
  EXPECT_EQ(field->text(), "ab");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharacters) {
  struct Case {
    int limit;
    std::vector<std::string> typed;
    std::string text;
  };
  // The limit counts characters, not bytes: 你好 is six bytes in UTF-8 but fills a limit of 2. Text
  // that overruns is cut, not refused, so "cdef" after "ab" with a limit of 4 still adds "cd". A
  // limit of 0 means none.
  const Case cases[] = {
      {3, {"abcdef"}, "abc"},        {2, {"你好世界"}, "你好"},   {4, {"ab", "cdef"}, "abcd"},
      {0, {"no limit at all"}, "no limit at all"}, {5, {"a你b", "好c", "d"}, "a你b好c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // The field is shared by the cases, so the text is emptied here and the focus dropped at the
    // end of each round.
    field->SetText("");
    field->SetCharacterLimit(c.limit);
    Focus();
    for (const auto& t : c.typed) Type(t);
    EXPECT_EQ(field->text(), c.text);
    field->DeactivateInputField();
  }
  // Text set from code is cut to the limit too.
  field->SetCharacterLimit(3);
  field->SetText("一二三四五");
  EXPECT_EQ(field->text(), "一二三");
  // Lowering the limit shortens the text already there at once, without another SetText or a
  // frame.
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "一二");
}

TEST_F(InputFieldTest, LockedFieldTakesNoTypingButCodeMaySetIt) {
  field->SetReadOnly(true);
  Focus();
  Type("abc");
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "");
  field->SetText("set by code");
  EXPECT_EQ(field->text(), "set by code");
  field->SetReadOnly(false);
  // No new tap is needed: the field kept its focus while locked, and typing goes on after the text
  // set by code.
  Type("!");
  EXPECT_EQ(field->text(), "set by code!");
  // A field that is not interactable cannot be focused.
  field->DeactivateInputField();
  // The field was deactivated first, so that the check below shows a refused focus and not one
  // left from earlier.
  field->SetInteractable(false);
  Focus();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, ContentTypeFiltersTypedCharacters) {
  struct Case {
    InputField::ContentType type;
    std::string typed, text, shown;
  };
  // A number keeps its leading minus and drops a later one; a decimal keeps its first point, so
  // "1.2.3x" becomes "1.23". Alphanumeric drops the underscore, the space and 你. A password keeps
  // its real text and shows one star per character, three for "pa你". Standard text here loses its
  // line break.
  const Case cases[] = {
      {InputField::ContentType::IntegerNumber, "-12a-3.4", "-1234", "-1234"},
      {InputField::ContentType::DecimalNumber, "1.2.3x", "1.23", "1.23"},
      {InputField::ContentType::Alphanumeric, "ab_12 你", "ab12", "ab12"},
      {InputField::ContentType::Password, "pa你", "pa你", "***"},
      {InputField::ContentType::Standard, "a b\nc", "a bc", "a bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetText("");
    field->SetContentType(c.type);
    Focus();
    Type(c.typed);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(label->text(), c.shown);
    field->DeactivateInputField();
  }
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
  Focus();
  Type("名字");
  // The centre of the other image, 500 above the field's, well clear of the field's own 100 of
  // height.
  Tap({540, 1460});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"名字"}));
  // A tap on the field itself keeps it focused.
  Focus();
  Focus();
  EXPECT_TRUE(field->isFocused());
  // Still the one from the tap elsewhere: focusing again and tapping the focused field ended no
  // edit.
  EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
}  // namespace widgettest
