#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text label.
//
// For the renderer: `text` is UTF-8, drawn in drawColor() at fontSize
// reference units (times the canvas scale on screen), bold or regular, placed
// in the rectangle by alignment, wrapped at the rectangle's width when
// wordWrap is on; explicit line breaks always break.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wordWrap = true;

  // The rich-text label's setter. Labels here have no input box of their
  // own, so syncTextInputBox changes nothing; it keeps the callers' shape.
  void SetText(std::string_view value, bool syncTextInputBox = true);
  const std::string& GetText() const { return text; }

  // 0, 0.5 or 1 across and up the rectangle, from the alignment.
  float HorizontalAlignment() const;
  float VerticalAlignment() const;
};

}  // namespace engine
