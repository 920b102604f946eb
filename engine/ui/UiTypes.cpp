/*
 * Tells the type registry which names stand for the interface's enums, records, components and
 * their fields. Enums and records are registered ahead of the components whose fields use them,
 * and Graphic and Selectable ahead of the types that name them as a base. Most fields are bound
 * straight to members; those that need work done on a change are bound to a getter and a setter.
 * Run-time state is left out.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneBinding.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& reg) {
  // Each enumerator is paired with its name by hand, so a new one has no name in the registry
  // until it is added here.
  reg.Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                      {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                      {"WorldSpace", RenderMode::WorldSpace}});
  reg.Enum<ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                {"Expand", ScreenMatchMode::Expand},
                                                {"Shrink", ScreenMatchMode::Shrink}});
  reg.Enum<UiScaleMode>("UiScaleMode", {{"ConstantPixelSize", UiScaleMode::ConstantPixelSize},
                                        {"ScaleWithScreenSize", UiScaleMode::ScaleWithScreenSize}});
  // The pairs tie names to enumerators, but the enumerators' numeric order matters as well: Text
  // works out row and column from it by dividing by three.
  reg.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                      {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight},
                                      {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter},
                                      {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft},
                                      {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}});
  // Enums nested in a class get a flat name with a prefix, because a bare Type would not tell
  // whose it is.
  reg.Enum<Image::Type>("ImageType", {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
  reg.Enum<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                             {"Vertical", Image::FillMethod::Vertical},
                                             {"Radial360", Image::FillMethod::Radial360}});
  reg.Enum<Selectable::Transition>("SelectableTransition", {{"None", Selectable::Transition::None},
                                                            {"ColorTint", Selectable::Transition::ColorTint}});
  reg.Enum<InputField::ContentType>("InputContentType", {{"Standard", InputField::ContentType::Standard},
                                                         {"IntegerNumber", InputField::ContentType::IntegerNumber},
                                                         {"DecimalNumber", InputField::ContentType::DecimalNumber},
                                                         {"Alphanumeric", InputField::ContentType::Alphanumeric}});
  reg.Enum<Joystick::AxisOptions>("JoystickAxisOptions", {{"Both", Joystick::AxisOptions::Both},
                                                          {"Horizontal", Joystick::AxisOptions::Horizontal},
                                                          {"Vertical", Joystick::AxisOptions::Vertical}});

  // A rect with either side at zero or less selects the whole texture, so {0, 0, 64, 0} does not
  // mean an empty strip.
  reg.Record<Sprite>("Sprite")
      .Field("name", &Sprite::name)
      .Field("texture", &Sprite::texture)
      .Field("rect", &Sprite::rect);
  // Selectable multiplies all four channels, alpha included, by colorMultiplier and caps them at
  // 1: 0.6 with a multiplier of 2 becomes 1. A fadeDuration of 0 or less changes the tint at once.
  reg.Record<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
  // The method is looked up by this string when the call runs, so it must equal the name given to
  // UiActions exactly, with any arguments written into it, as in "TurnToKinematic(false)". A wrong
  // name shows up only then, as a logged error; an empty one does nothing.
  reg.Record<PersistentCall>("PersistentCall")
      .Field("target", &PersistentCall::target)
      .Field("method", &PersistentCall::method);
  // contacted_ is not a field: it belongs to the running object, which starts with no contact
  // made.
  reg.Component<SceneBinding>("SceneBinding")
      .Field("onStart", &SceneBinding::onStart)
      .Field("onContact", &SceneBinding::onContact)
      .Field("contactTag", &SceneBinding::contactTag)
      .Field("minContactSpeed", &SceneBinding::minContactSpeed)
      .Field("contactOnce", &SceneBinding::contactOnce);

  // Anchors and sizes before the position; corner offsets are derived, not stored.
  reg.Component<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
      .Field("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
      .Field("pivot", &RectTransform::pivot, &RectTransform::setPivot)
      .Field("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
  // These are plain members, so setting one starts no layout by itself. Until renderMode has been
  // read it holds its default, which is why RectTransform::Apply leaves a canvas that is not
  // active alone.
  reg.Component<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("uiScaleMode", &Canvas::uiScaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor);
  // Selectable::IsInteractable asks the groups as well as its own flag, so turning interactable
  // off here stops the buttons and input fields below.
  reg.Component<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

  // Only color is authored. The graphic's tint stays out because Selectable rewrites it while
  // running.
  reg.Component<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  reg.Component<Image>("Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
  // The text is set directly rather than through SetText, which does no more than assign it.
  reg.Component<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("wordWrap", &Text::wordWrap);

  // Registered for its fields, which Button and InputField take over through Base; its constructor
  // is protected, so it is not made on its own. An empty targetGraphic falls back to the graphic
  // on the same object.
  reg.Component<Selectable>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("colors", &Selectable::colors);
  // The registered name differs from the member: onClick in content fills onClickCalls.
  reg.Component<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClickCalls);
  // text is the one field here with a setter. It stands last, so in registration order
  // characterLimit and contentType are set before setText runs.
  reg.Component<InputField>("InputField")
      .Base<Selectable>()
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("contentType", &InputField::contentType)
      .Field("text", &InputField::text, &InputField::setText);

  reg.Component<Joystick>("Joystick")
      .Field("background", &Joystick::background)
      .Field("handle", &Joystick::handle)
      .Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("axisOptions", &Joystick::axisOptions)
      .Field("floating", &Joystick::floating)
      .Field("keyboardInput", &Joystick::keyboardInput)
      .Field("defaultRadius", &Joystick::defaultRadius);
}

}  // namespace engine
