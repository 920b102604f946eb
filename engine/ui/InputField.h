#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text field. Pressing it gives it focus; while focused it takes
// the frame's typed text and Backspace, and Return ends the edit. Losing focus
// (a press elsewhere, Return, being disabled) raises onEndEdit.
class InputField : public Selectable, public IUpdateSelectedHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

  Ref<Text> textComponent;   // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // 0: none
  ContentType contentType = ContentType::Standard;
  CallbackList<std::string> onValueChanged;
  CallbackList<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Raises onValueChanged when the text changes.
  void setText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;
  void Start() override;
  void OnDisable() override;

 private:
  // Appends what the content type and limit allow.
  void Append(std::string_view typed);
  void Backspace();
  void Changed();
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
