/*
 * Checks how an InputField gains and loses focus, and what typed text and keys do to its value.
 * The fixture builds a field with a label and a hint, and listens to its two events, storing the
 * values in changes and ends. Typing goes through the driver and takes effect in a step, and it
 * reaches the field only after a tap has focused it, so most tests tap first.
 */
#include "UiTest.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    Canvas* canvas = MakeCanvas();
    Image* box = MakeImage(canvas->gameObject(), "field", {400, 100});
    field = box->gameObject().AddComponent<InputField>();
    auto* labelObject = GameObject::Create("label");
    labelObject->transform().SetParent(&box->transform(), false);
    label = labelObject->AddComponent<Text>();
    // With the label and hint out of the way, a press lands on the box that carries the field.
    label->raycastTarget = false;
    auto* hintObject = GameObject::Create("hint");
    hintObject->transform().SetParent(&box->transform(), false);
    hint = hintObject->AddComponent<Text>();
    hint->raycastTarget = false;
    field->textComponent = label;
    field->placeholder = hint;
    field->onValueChanged.Subscribe(field, 1, [this](const std::string& v) { changes.push_back(v); });
    field->onEndEdit.Subscribe(field, 2, [this](const std::string& v) { ends.push_back(v); });
    Step();
  }
  // The world outlives these members and still ends the edit when it goes.
  ~InputFieldTest() override {
    // The listeners capture this fixture, so an edit ended by the world later would write into
    // vectors that are already gone.
    field->onValueChanged.Clear();
    field->onEndEdit.Clear();
  }
  // Runs one frame per call, so a string typed in one call gives one change event: "12" and then
  // "3" report "12" and "123".
  void Type(const std::string& text) {
    driver().Type(text);
    Step();
  }
  void Press(Key key) {
    driver().KeyDown(key);
    Step();
    // Queued after the step, so the release belongs to the next frame.
    driver().KeyUp(key);
  }
  InputField* field;
  Text* label;
  Text* hint;
  std::vector<std::string> changes, ends;
  const Vector2 centre{540, 960};
};

TEST_F(InputFieldTest, TypingNeedsFocusWhichAPressGives) {
  Type("12");
  EXPECT_EQ(field->text(), "");
  Tap(centre);
  EXPECT_TRUE(field->isFocused());
  Type("12");
  Type("3");
  EXPECT_EQ(field->text(), "123");
  EXPECT_EQ(label->text, "123");
  EXPECT_FALSE(hint->enabled());
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "123"}));
}

TEST_F(InputFieldTest, BackspaceAndReturnEditAndEnd) {
  Tap(centre);
  Type("4é2");
  Press(Key::Backspace);
  EXPECT_EQ(field->text(), "4é");
  Press(Key::Backspace);  // a two-byte letter goes at once
  EXPECT_EQ(field->text(), "4");
  Press(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"4"}));
  Type("5");
  // Return ended the edit, so the 5 is ignored.
  EXPECT_EQ(field->text(), "4");
}

TEST_F(InputFieldTest, KeysAndTextOfOneFrameApplyInOrder) {
  Tap(centre);
  driver().Type("ab");
  driver().KeyDown(Key::Backspace);
  driver().Type("c");
  Step();
  // Handling keys apart from text would give another result: text first leaves "ab", the key first
  // leaves "abc".
  EXPECT_EQ(field->text(), "ac");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEdit) {
  Tap(centre);
  Type("7");
  // Far outside the box, which spans 340 to 740 across and 910 to 1010 up.
  Tap({10, 10});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"7"}));
}

TEST_F(InputFieldTest, ContentTypeAndLimitFilterWhatIsTyped) {
  struct Case {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* kept;
  };
  // A limit of 0 means none, and otherwise it counts letters, not bytes: "éé" is two letters but
  // four bytes in UTF-8. A minus is kept only in front, and a second decimal point is dropped
  // while the digits after it stay.
  const Case cases[] = {
      {InputField::ContentType::Standard, 0, "Level 3!\n", "Level 3!"},
      {InputField::ContentType::IntegerNumber, 0, "-12a3-", "-123"},
      {InputField::ContentType::DecimalNumber, 0, "1.5.2", "1.52"},
      {InputField::ContentType::Alphanumeric, 0, "a-b c9", "abc9"},
      {InputField::ContentType::Standard, 3, "abcdef", "abc"},
      {InputField::ContentType::Standard, 2, "ééé", "éé"},
  };
  Tap(centre);
  for (const Case& c : cases) {
    // One tap serves the whole table, so the text is emptied here while the focus stays.
    field->SetTextWithoutNotify("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    Type(c.typed);
    EXPECT_EQ(field->text(), c.kept) << c.typed;
  }
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocus) {
  field->interactable = false;
  Tap(centre);
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
