/*
 * Stores a label's text and turns its alignment into fractions of the rectangle.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::SetText(std::string_view value, bool /*syncTextInputBox*/) { text.assign(value); }

float Text::HorizontalAlignment() const {
  // The enum runs in rows of three: LowerCenter is 7, column 1 and row 2, giving 0.5 across and 0
  // up.
  switch (static_cast<int>(alignment) % 3) {
    case 0: return 0;
    case 1: return 0.5f;
    default: return 1;
  }
}

float Text::VerticalAlignment() const {
  switch (static_cast<int>(alignment) / 3) {
    case 0: return 1;  // upper
    case 1: return 0.5f;
    default: return 0;
  }
}

}  // namespace engine
