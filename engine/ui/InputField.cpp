/*
 * Edits one line of UTF-8 text from the frame's input events while the field has focus.
 * OnUpdateSelected passes typed text to Append and the Backspace key to Backspace, and both report
 * through Changed, which updates the label and placeholder before raising onValueChanged.
 * Deselection, Return and OnDisable all end the edit in DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Length of the UTF-8 sequence that starts with this byte (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
size_t CodePoints(std::string_view s) {
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters: a
  // two-byte letter adds 1.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

void InputField::setText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  Changed();
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  text_ = value;
  Refresh();
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callbacks, so one that disables the field or moves the focus does not raise
  // onEndEdit again.
  focused_ = false;
  onEndEdit.Raise(text_);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnUpdateSelected() {
  if (!focused_) return;
  for (const InputEvent& e : Input::FrameEvents()) {
    // Callbacks raised by an earlier event, or Return itself, can end the edit; the rest of the
    // frame's events are then not for this field.
    if (!focused_) break;
    if (e.kind == InputEvent::Kind::Text) {
      Append(e.text);
    } else if (e.kind == InputEvent::Kind::KeyDown && e.key == Key::Backspace) {
      Backspace();
    } else if (e.kind == InputEvent::Kind::KeyDown && e.key == Key::Return) {
      DeactivateInputField();
      // A listener of onEndEdit may already have selected something else, and that focus is left
      // alone.
      if (EventSystem::Current().currentSelectedGameObject() == &gameObject())
        EventSystem::Current().SetSelectedGameObject(nullptr);
    }
  }
}

void InputField::Append(std::string_view typed) {
  std::string before = text_;
  size_t count = CodePoints(text_);
  for (size_t i = 0; i < typed.size();) {
    // A sequence cut off at the end of the input is limited to the bytes that are there.
    size_t n = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
    std::string_view ch = typed.substr(i, n);
    i += n;
    // The limit counts code points, not bytes, and applies to typing only; setText does not check
    // it.
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    char c = ch[0];
    bool ok;
    switch (contentType) {
      case ContentType::IntegerNumber: ok = IsDigit(c) || (c == '-' && text_.empty()); break;
      case ContentType::DecimalNumber:
        // A second point is dropped on its own: typing 1.5.2 leaves 1.52.
        ok = IsDigit(c) || (c == '-' && text_.empty()) || (c == '.' && text_.find('.') == std::string::npos);
        break;
      case ContentType::Alphanumeric: ok = IsDigit(c) || IsAsciiLetter(c); break;
      case ContentType::Standard:
      default: ok = n > 1 || static_cast<unsigned char>(c) >= 0x20; break;  // one line: no control characters
    }
    // The index has already passed the whole sequence, so a rejected multi-byte character leaves
    // no stray bytes behind.
    if (!ok) continue;
    text_.append(ch);
    ++count;
  }
  if (text_ != before) Changed();
}

void InputField::Backspace() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte. For a one-byte letter followed by a
  // two-byte one, end goes from 2 to 1 and one byte remains.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
  Changed();
}

void InputField::Changed() {
  Refresh();
  onValueChanged.Raise(text_);
}

void InputField::Refresh() {
  if (Text* label = textComponent.Get()) label->text = text_;
  if (Graphic* hint = placeholder.Get()) hint->setEnabled(text_.empty());
}

void InputField::Start() {
  Selectable::Start();
  Refresh();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace engine
