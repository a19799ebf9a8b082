/*
 * Tells the component registry the text name of each UI type and of the fields that can be
 * authored, pairing each key with a member pointer and, for enums, with a table of value names.
 * Plain records such as ColorBlock are added first and the components that hold them later. Two
 * small templates add the fields that graphics and selectable widgets share, and the calls chain
 * on the returned type. Runtime state such as press counts, parsed text and drag flags is left
 * out, since the components rebuild it themselves.
 */
#include "engine/ui/ui_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/render/asset_codecs.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace lh {
namespace {

// The fields every Selectable shares, registered on each concrete widget.
template <class T>
ComponentType<T>& SelectableFields(ComponentType<T>& type) {
    // The member pointers belong to the base class, so T must derive from Selectable. The same
    // type entry is returned, which lets the caller go on adding the widget's own fields after the
    // shared ones.
    return type.Field("interactable", &Selectable::interactable)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

template <class T>
ComponentType<T>& GraphicFields(ComponentType<T>& type) {
    // Works like SelectableFields, for types that derive from Graphic. For Text, the colour
    // registered here is also the base colour that lines() hands to the parser.
    return type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace

// Slider and Toggle declare this function a friend because it takes pointers to their private
// members. Such a pointer names the stored field and not its setter, so writing through it neither
// clamps nor notifies; Awake in those classes brings the authored values into shape afterwards.
void RegisterUiTypes(ComponentRegistry& registry) {
    // The colorMultiplier scales all four channels of the chosen colour in
    // Selectable::currentTint, alpha included. The record serves every widget that goes through
    // SelectableFields, under the one key "colors".
    registry.AddRecord<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
    // The enum fields carry their own name tables, so a text name is tied to an enumerator and not
    // to its number. An enumerator added later needs a row here as well before it has a name.
    registry.AddRecord<AnimationStep>("AnimationStep")
        .Field("kind", &AnimationStep::kind,
               EnumNames<AnimationStepKind>{{"MoveTo", AnimationStepKind::MoveTo},
                                            {"ScaleTo", AnimationStepKind::ScaleTo},
                                            {"RotateTo", AnimationStepKind::RotateTo},
                                            {"FadeTo", AnimationStepKind::FadeTo}})
        .Field("target", &AnimationStep::target)
        .Field("start", &AnimationStep::start)
        .Field("duration", &AnimationStep::duration)
        .Field("ease", &AnimationStep::ease,
               EnumNames<Ease>{{"Linear", Ease::Linear},
                               {"InQuad", Ease::InQuad},
                               {"OutQuad", Ease::OutQuad},
                               {"InOutQuad", Ease::InOutQuad},
                               {"OutBack", Ease::OutBack}});
    // The registered name differs from the C++ type: the key is "AnimationEvent", the struct
    // AnimationEventMark.
    registry.AddRecord<AnimationEventMark>("AnimationEvent")
        .Field("time", &AnimationEventMark::time)
        .Field("name", &AnimationEventMark::name);
    // Added after the step and event records, whose keys describe the parts of a clip.
    registry.AddRecord<AnimationClip>("AnimationClip")
        .Field("name", &AnimationClip::name)
        .Field("steps", &AnimationClip::steps)
        .Field("events", &AnimationClip::events)
        .Field("loop", &AnimationClip::loop);

    // The key has no trailing underscore although the member does, because anchoredPosition is the
    // name of the accessor. Code such as ScrollRect moves the rect through SetAnchoredPosition,
    // while this entry names the stored value itself.
    registry.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);

    // The renderMode chosen here also decides whether ScreenSpotOf gives an answer: it returns
    // nothing for WorldSpace.
    registry.Add<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode,
               EnumNames<CanvasRenderMode>{
                   {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                   {"WorldSpace", CanvasRenderMode::WorldSpace}})
        .Field("scaleMode", &Canvas::scaleMode,
               EnumNames<CanvasScaleMode>{
                   {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                   {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}})
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field(
            "screenMatchMode", &Canvas::screenMatchMode,
            EnumNames<ScreenMatchMode>{{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                       {"Expand", ScreenMatchMode::Expand}})
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);

    // The interactable flag reaches beyond its own object: Selectable::IsInteractable checks each
    // CanvasGroup from the widget up to the root, and a single false one disables the widget.
    registry.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    registry.Add<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);

    // GraphicFields runs first and returns the Text entry, so the label's own fields follow on the
    // same chain. The cached lines are not registered; lines() builds them on its first call from
    // text, colour and richText. Bold and italic together are one value of their own,
    // "BoldAndItalic", not a combination of two names.
    GraphicFields(registry.Add<Text>("Text"))
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle,
               EnumNames<FontStyle>{{"Normal", FontStyle::Normal},
                                    {"Bold", FontStyle::Bold},
                                    {"Italic", FontStyle::Italic},
                                    {"BoldAndItalic", FontStyle::BoldAndItalic}})
        .Field("alignment", &Text::alignment,
               EnumNames<TextAnchor>{{"UpperLeft", TextAnchor::UpperLeft},
                                     {"UpperCenter", TextAnchor::UpperCenter},
                                     {"UpperRight", TextAnchor::UpperRight},
                                     {"MiddleLeft", TextAnchor::MiddleLeft},
                                     {"MiddleCenter", TextAnchor::MiddleCenter},
                                     {"MiddleRight", TextAnchor::MiddleRight},
                                     {"LowerLeft", TextAnchor::LowerLeft},
                                     {"LowerCenter", TextAnchor::LowerCenter},
                                     {"LowerRight", TextAnchor::LowerRight}})
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing);

    // As with the rect's position, fillAmount is a key without the underscore for a member that
    // has one.
    GraphicFields(registry.Add<Image>("Image"))
        .Field("sprite", &Image::sprite)
        // "type" names the component in a file, so the image's own type goes by another key.
        .Field("imageType", &Image::type,
               EnumNames<ImageType>{{"Simple", ImageType::Simple},
                                    {"Sliced", ImageType::Sliced},
                                    {"Filled", ImageType::Filled}})
        .Field("fillMethod", &Image::fillMethod,
               EnumNames<FillMethod>{{"Horizontal", FillMethod::Horizontal},
                                     {"Vertical", FillMethod::Vertical},
                                     {"Radial90", FillMethod::Radial90},
                                     {"Radial180", FillMethod::Radial180},
                                     {"Radial360", FillMethod::Radial360}})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("preserveAspect", &Image::preserveAspect);

    GraphicFields(registry.Add<RawImage>("RawImage"))
        .Field("texture", &RawImage::texture)
        .Field("uvMin", &RawImage::uvMin)
        .Field("uvSize", &RawImage::uvSize);

    // Button and TouchButton add nothing to the shared fields, so their entries end with the
    // helper call.
    SelectableFields(registry.Add<Button>("Button"));
    SelectableFields(registry.Add<TouchButton>("TouchButton"));

    // The member list is not a field of the group: each Toggle adds itself in Awake, through its
    // own "group" entry.
    registry.Add<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // An authored isOn goes straight into the member, past the rules in Set. Toggle::Awake then
    // registers with the group and switches the others off without events, so if two toggles of
    // one group are authored on, the one that wakes last stays on.
    SelectableFields(registry.Add<Toggle>("Toggle"))
        .Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group_)
        .Field("graphic", &Toggle::graphic);

    // The limits and the value may be authored in any order or out of range, because Slider::Awake
    // sorts and clamps them: minValue 10, maxValue 0 and value 12 become a range of 0 to 10 with
    // value 10.
    SelectableFields(registry.Add<Slider>("Slider"))
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction,
               EnumNames<SliderDirection>{{"LeftToRight", SliderDirection::LeftToRight},
                                          {"RightToLeft", SliderDirection::RightToLeft},
                                          {"BottomToTop", SliderDirection::BottomToTop},
                                          {"TopToBottom", SliderDirection::TopToBottom}});

    // ScrollRect derives from Component and not from Selectable, so it has no tint or interactable
    // fields. The viewport may stay unset, in which case the scroll view uses the rect on its own
    // object.
    registry.Add<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);

    // The "text" key stands for the member text_, again naming the stored string directly.
    SelectableFields(registry.Add<InputField>("InputField"))
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder);

    // Registered by name alone, with no fields to author.
    registry.Add<PointerEvents>("PointerEvents");

    // Comes after the AnimationClip record, which describes the entries under "clips".
    registry.Add<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("useUnscaledTime", &Animation::useUnscaledTime)
        .Field("speed", &Animation::speed);
}

}  // namespace lh
