/*
 * Publishes the user interface's vocabulary to the type registry in one pass: first the enums, as
 * tables pairing a string with a value, then the reflected classes and structs as one type list.
 * It keeps no state of its own; the results live in the registry passed in.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PortraitRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void RegisterUiTypes(TypeRegistry& types) {
    // The strings are written out by hand, so renaming an enumerator in C++ leaves its registered
    // name as it was, while editing a string changes the name content has to use.
    types.RegisterEnum<CanvasScaleMode>(
        "engine.ui.CanvasScaleMode",
        {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
         {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    types.RegisterEnum<CanvasRenderMode>(
        "engine.ui.CanvasRenderMode", {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                       {"WorldSpace", CanvasRenderMode::WorldSpace}});
    // UiOverlay's PlaceText takes the row as value / 3 and the column as value % 3, so the
    // enumerators must stay in this reading order: MiddleRight has to be 5, giving row 1 and
    // column 2.
    types.RegisterEnum<TextAlignment>("engine.ui.TextAlignment",
                                      {{"UpperLeft", TextAlignment::UpperLeft},
                                       {"UpperCenter", TextAlignment::UpperCenter},
                                       {"UpperRight", TextAlignment::UpperRight},
                                       {"MiddleLeft", TextAlignment::MiddleLeft},
                                       {"MiddleCenter", TextAlignment::MiddleCenter},
                                       {"MiddleRight", TextAlignment::MiddleRight},
                                       {"LowerLeft", TextAlignment::LowerLeft},
                                       {"LowerCenter", TextAlignment::LowerCenter},
                                       {"LowerRight", TextAlignment::LowerRight}});
    // The overlay treats Clip specially: a centred text 120 wide in a box 100 wide starts at 0
    // instead of -10, and is cut to the box.
    types.RegisterEnum<HorizontalOverflow>("engine.ui.HorizontalOverflow",
                                           {{"Overflow", HorizontalOverflow::Overflow},
                                            {"Clip", HorizontalOverflow::Clip},
                                            {"Ellipsis", HorizontalOverflow::Ellipsis},
                                            {"Shrink", HorizontalOverflow::Shrink}});
    types.RegisterEnum<FontStyle>("engine.ui.FontStyle", {{"Normal", FontStyle::Normal},
                                                          {"Bold", FontStyle::Bold},
                                                          {"Italic", FontStyle::Italic},
                                                          {"BoldItalic", FontStyle::BoldItalic}});
    types.RegisterEnum<LayoutAxis>(
        "engine.ui.LayoutAxis",
        {{"Vertical", LayoutAxis::Vertical}, {"Horizontal", LayoutAxis::Horizontal}});
    types.RegisterEnum<SliderDirection>("engine.ui.SliderDirection",
                                        {{"LeftToRight", SliderDirection::LeftToRight},
                                         {"BottomToTop", SliderDirection::BottomToTop}});
    // Nothing here searches for types, so a new one is registered by this function only once it is
    // added to this list.
    types.Register<RectTransform, Canvas, RectOffset, LayoutGroup, VerticalLayoutGroup,
                   HorizontalLayoutGroup, Graphic, Image, Text, Button, Toggle, Slider, InputField,
                   ScrollView, PointerEvents, EventSystem, PortraitRect>();
}

}  // namespace engine::ui
