/*
 * Edits a string one character at a time and mirrors it into a label and a placeholder. One focus
 * reference is shared by all fields: the static Deliver methods and NotifyPress act on whichever
 * field it holds and do nothing when it is empty. Every change of the text, typed or set from
 * code, ends in Set, which cuts it to the limit, refreshes the label and only then tells the
 * listeners.
 */
#include "platform/widgets/InputField.h"

#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Utf8.h"
#include "platform/widgets/WidgetEvents.h"
#include "platform/widgets/input/PointerEventData.h"

namespace engine {
namespace {

Ref<InputField>& focus() {
  // Allocated once and not freed, so the reference outlasts the destructors of other statics at
  // exit.
  static auto* f = new Ref<InputField>();
  return *f;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}  // namespace

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  // Runs the present text through the new limit, so lowering it cuts the text and notifies at
  // once.
  Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  UpdateLabel();
}

std::string InputField::Limited(const std::string& text) const {
  if (characterLimit_ <= 0) return text;
  std::u32string chars = DecodeUtf8(text);
  if (chars.size() <= static_cast<std::size_t>(characterLimit_)) return text;
  // Cuts decoded characters rather than bytes, so a multi-byte character is not split.
  chars.resize(static_cast<std::size_t>(characterLimit_));
  return EncodeUtf8(chars);
}

void InputField::Set(const std::string& text, bool sendCallback) {
  std::string next = Limited(text);
  // Compared after the cut: with limit 3, setting "abcd" over "abc" changes nothing and calls no
  // listener.
  if (next == text_) return;
  text_ = std::move(next);
  UpdateLabel();
  if (sendCallback) InvokeListeners<const std::string&>("InputField.onValueChanged", onValueChanged, text_);
}

bool InputField::Accepts(char32_t c, const std::u32string& current) const {
  // Line breaks are settled before the control character test below, which would refuse them too.
  if (c == U'\n' || c == U'\r') return lineType_ == LineType::MultiLineNewline && c == U'\n';
  if (c < 0x20 || c == 0x7F) return false;
  switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::IntegerNumber: return isDigit(c) || (c == U'-' && current.empty());
    case ContentType::DecimalNumber:
      // Typing only appends, so an empty text is the one place for a minus sign: "-1.5" passes,
      // while the second point of "1.5.2" is skipped.
      return isDigit(c) || (c == U'-' && current.empty()) || (c == U'.' && current.find(U'.') == std::u32string::npos);
    case ContentType::Alphanumeric: return isDigit(c) || isAsciiLetter(c);
  }
  return false;
}

void InputField::Type(const std::string& utf8) {
  if (readOnly_ || !IsInteractable()) return;
  std::u32string chars = DecodeUtf8(text_);
  // Refused characters are skipped and the rest still go in; the whole batch leads to one
  // onValueChanged at most.
  for (char32_t c : DecodeUtf8(utf8)) {
    if (characterLimit_ > 0 && chars.size() >= static_cast<std::size_t>(characterLimit_)) break;
    if (Accepts(c, chars)) chars.push_back(c);
  }
  Set(EncodeUtf8(chars), true);
}

void InputField::Backspace() {
  if (readOnly_ || !IsInteractable() || text_.empty()) return;
  std::u32string chars = DecodeUtf8(text_);
  chars.pop_back();
  Set(EncodeUtf8(chars), true);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.get()) {
    // One star for each character, not each byte, so the mask shows the length as the user counts
    // it.
    if (contentType_ == ContentType::Password) label->SetText(std::string(Utf8Length(text_), '*'));
    else label->SetText(text_);
  }
  if (Graphic* ph = placeholder_.get()) ph->SetEnabled(text_.empty());
}

bool InputField::isFocused() const { return focus().get() == this; }

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable() || isFocused()) return;
  // The other field ends its edit, onEndEdit included, before this one takes the focus.
  if (InputField* other = focus().get()) other->DeactivateInputField();
  focus() = this;
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Cleared before the listeners run, so they see the field as unfocused, and a nested call to
  // this method returns without a second onEndEdit.
  focus().reset();
  InvokeListeners<const std::string&>("InputField.onEndEdit", onEndEdit, text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  ActivateInputField();
}

InputField* InputField::focused() { return focus().get(); }

void InputField::DeliverText(const std::string& utf8) {
  if (InputField* f = focus().get()) f->Type(utf8);
}

void InputField::DeliverKey(KeyCode key) {
  InputField* f = focus().get();
  if (!f) return;
  switch (key) {
    case KeyCode::Backspace: f->Backspace(); break;
    case KeyCode::Return:
      if (f->lineType_ == LineType::MultiLineNewline) f->Type("\n");
      else f->DeactivateInputField();
      break;
    case KeyCode::Escape: f->DeactivateInputField(); break;
    default: break;
  }
}

void InputField::NotifyPress(Node* pressed) {
  InputField* f = focus().get();
  if (!f) return;
  // A press on something inside the field keeps the edit going; a press on nothing (null) ends it.
  if (pressed && pressed->IsChildOf(f->node())) return;
  f->DeactivateInputField();
}

// Drops the focus without onEndEdit, unlike DeactivateInputField.
void InputField::ResetFocus() { focus().reset(); }

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // A field that is switched off must give up the focus, or typed text and keys would still be
  // sent to it.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine
