/*
 * Exercises toggles, sliders, input fields and scroll views, partly by calling the widget directly
 * and partly by sending pointer samples and text through the event system. The canvas has scale 1
 * and its origin at the lower left, so a sample's coordinates follow directly from the rectangles
 * a test lays out. Listeners append to vectors, which lets a test check the number and order of
 * reports as well as the final value.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, ToggleFlipsOnClickAndReportsOnlyChanges) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    auto& box = MakeImage("Box", canvas, {0, 0}, {0, 0}, {50, 50});
    // Mark lies in the middle of the box, under the tapped point, but has no Image to catch the
    // pointer, so the tap belongs to the box.
    auto& mark = MakeRect("Mark", box, {0.5F, 0.5F}, {0, 0}, {10, 10});
    auto& toggle = box.GetGameObject().AddComponent<Toggle>();
    toggle.Checkmark = &mark.GetGameObject();
    std::vector<bool> changes;
    toggle.OnValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    Tap(events, {25, 25});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.GetGameObject().ActiveSelf());
    toggle.SetIsOn(true);  // no change, no report
    Tap(events, {25, 25});
    EXPECT_FALSE(mark.GetGameObject().ActiveSelf());
    toggle.Interactable = false;
    Tap(events, {25, 25});
    // Three taps and one SetIsOn give two reports: the SetIsOn repeats the current value, and the
    // last tap meets a toggle that is not interactable.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(WidgetTest, SliderClampsRoundsAndFollowsThePointer) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    auto& track = MakeImage("Track", canvas, {0, 0}, {100, 0}, {200, 20});
    auto& fill = MakeRect("Fill", track, {0, 0}, {0, 0}, {0, 0});
    auto& slider = track.GetGameObject().AddComponent<Slider>();
    // The range is 0..10 while the track is 200 pixels wide from x = 100, so 20 pixels of track
    // are worth one unit.
    slider.MinValue = 0;
    slider.MaxValue = 10;
    slider.Fill = &fill;
    std::vector<float> values;
    slider.OnValueChanged.AddListener([&](float value) { values.push_back(value); });

    struct Row {
        const char* name;
        float set;
        bool whole;
        float expected;
    };
    const Row rows[] = {
        {"inside", 2.5F, false, 2.5F},
        {"below the range", -4, false, 0},
        {"above the range", 12, false, 10},
        {"rounded to whole numbers", 3.6F, true, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rounding flag is set before the value because SetValue applies it; 3.6 becomes 4 in
        // the last row.
        slider.WholeNumbers = row.whole;
        slider.SetValue(row.set);
        EXPECT_FLOAT_EQ(slider.Value(), row.expected);
    }
    // Rounding must be off again or the quarter point could not read 2.5, and the reports from the
    // table are dropped so that only the gesture's remain.
    slider.WholeNumbers = false;
    values.clear();

    // Press at a quarter of the track, drag to three quarters.
    events.Process(PointerSample{0, {150, 10}, true, false});
    // The press alone moves the value, without waiting for a drag: (150 - 100) / 200 = 0.25 of the
    // range, which is 2.5.
    EXPECT_FLOAT_EQ(slider.Value(), 2.5F);
    events.Process(PointerSample{0, {250, 10}, false, false});
    events.Process(PointerSample{0, {250, 10}, false, true});
    EXPECT_FLOAT_EQ(slider.Value(), 7.5F);
    // The release at the same point as the last move adds no third report.
    EXPECT_EQ(values, (std::vector<float>{2.5F, 7.5F}));
    // The fill follows the value as a share of the range, 7.5 / 10, through its right anchor.
    EXPECT_FLOAT_EQ(fill.AnchorMax.x, 0.75F);
}

TEST_F(WidgetTest, InputFieldEditsWholeCodePoints) {
    Canvas& canvas = MakeCanvas();
    auto& field = MakeImage("Name", canvas, {0, 0}, {0, 0}, {300, 60})
                      .GetGameObject()
                      .AddComponent<InputField>();
    struct Row {
        const char* name;
        std::string start;
        int backspaces;
        std::string expected;
    };
    // Each backspace must remove one code point, however many bytes it takes. Two of them on the
    // four bytes of the first text remove "a" and "s" and leave both bytes of the first letter
    // together.
    const Row rows[] = {
        {"a letter of two bytes", "\xC3\x85sa", 2, "\xC3\x85"},       // "Åsa"
        {"the two-byte letter itself", "\xC3\x85sa", 3, ""},          // "Åsa"
        {"an emoji of four bytes", "Pim\xF0\x9F\x98\x80", 1, "Pim"},  // "Pim😀"
        {"backspace on empty text", "", 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field.SetText(row.start);
        for (int index = 0; index < row.backspaces; ++index) {
            field.Backspace();
        }
        EXPECT_EQ(field.GetText(), row.expected);
    }
}

TEST_F(WidgetTest, InputFieldTakesTypedTextThroughTheFocusAndKeepsItsLimit) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    auto& box = MakeImage("Name", canvas, {0, 0}, {0, 0}, {300, 60});
    auto& label = MakeRect("Label", box, {0, 0}, {0, 0}, {300, 60});
    auto& text = label.GetGameObject().AddComponent<Text>();
    auto& field = box.GetGameObject().AddComponent<InputField>();
    field.TextComponent = &text;
    // The limit counts code points, not bytes: the longest text accepted below has four code
    // points in eight bytes.
    field.CharacterLimit = 4;
    std::vector<std::string> changes;
    std::vector<std::string> submitted;
    field.OnValueChanged.AddListener([&](const std::string& value) { changes.push_back(value); });
    field.OnSubmit.AddListener([&](const std::string& value) { submitted.push_back(value); });

    // This text is dropped, not kept for later: no "x" turns up in the changes once the field
    // gains the focus.
    events.InsertText("x");  // nothing is focused yet
    Tap(events, {10, 10});
    EXPECT_TRUE(field.IsFocused());
    events.InsertText("\xC3\x85s\n");         // "Ås" and a control character
    events.InsertText("a\xF0\x9F\x98\x80!");  // "a😀!": the limit cuts the "!"
    events.Backspace();
    events.Submit();
    // Each InsertText call reports once with the whole new text, not once per letter, and Submit
    // adds no entry here.
    EXPECT_EQ(changes,
              (std::vector<std::string>{"\xC3\x85s", "\xC3\x85sa\xF0\x9F\x98\x80", "\xC3\x85sa"}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"\xC3\x85sa"}));
    EXPECT_EQ(text.Value, "\xC3\x85sa");

    Tap(events, {500, 500});  // a press elsewhere takes the focus away
    EXPECT_FALSE(field.IsFocused());
    events.InsertText("z");
    EXPECT_EQ(field.GetText(), "\xC3\x85sa");
}

class ScrollViewTest : public UiFixture {
protected:
    // A 200 x 100 viewport at (100, 100) over a content list 200 x 400, filled from the top.
    ScrollViewTest() {
        // Entry0 fills the viewport, y 100..200, and the other three entries hang below it. The
        // content is 300 pixels taller than the viewport, which is the whole scroll range.
        Canvas& canvas = MakeCanvas();
        events = &MakeEventSystem(5.0F);
        RectTransform& viewport = MakeImage("Viewport", canvas, {0, 0}, {100, 100}, {200, 100});
        view = &viewport.GetGameObject().AddComponent<ScrollView>();
        content = &MakeRect("Content", viewport, {0, 1}, {0, 0}, {200, 400});
        content->Pivot = {0, 1};
        view->Content = content;
        view->Horizontal = false;
        for (int index = 0; index < 4; ++index) {
            MakeImage("Entry" + std::to_string(index), *content, {0, 1}, {0, -100.0F * index},
                      {200, 100});
        }
    }

    // Plain pointers to components of scene objects; the fixture does not delete them.
    EventSystem* events = nullptr;
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, NormalisedPositionMapsTheContentOntoTheViewport) {
    EXPECT_FLOAT_EQ(view->NormalizedPosition().y, 1.0F);  // the top shows

    struct Row {
        const char* name;
        float set;
        float expectedContentTop;  // screen pixels
        float expected;
    };
    // The content's top lies at 200 + (1 - position) * 300, so 0.5 gives 350. A position of 2 is
    // clamped to 1 before it can open a gap.
    const Row rows[] = {
        {"bottom", 0.0F, 500, 0.0F},
        {"middle", 0.5F, 350, 0.5F},
        {"top", 1.0F, 200, 1.0F},
        {"past the top is held at the top", 2.0F, 200, 1.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view->SetNormalizedPosition({0, row.set});
        EXPECT_NEAR(content->ScreenRect().Max().y, row.expectedContentTop, 1e-3F);
        EXPECT_NEAR(view->NormalizedPosition().y, row.expected, 1e-5F);
    }
}

TEST_F(ScrollViewTest, DraggingScrollsWithinBoundsAndTheViewportClipsHits) {
    // Entry1 lies below the viewport at first: no hit there.
    EXPECT_EQ(events->Raycast({150, 50}), nullptr);
    EXPECT_EQ(events->Raycast({150, 150})->Name(), "Entry0");

    // Drag up by 100 pixels: the content follows, Entry1 comes into view.
    events->Process(PointerSample{0, {150, 120}, true, false});
    // This move covers 50 pixels and the release the other 50. The content ends a full 100 higher,
    // so the drag threshold takes nothing off the distance.
    events->Process(PointerSample{0, {150, 170}, false, false});
    events->Process(PointerSample{0, {150, 220}, false, true});
    EXPECT_NEAR(content->ScreenRect().Max().y, 300, 1e-3F);
    EXPECT_EQ(events->Raycast({150, 150})->Name(), "Entry1");

    // Far past the end stops at the bottom of the content.
    events->Process(PointerSample{0, {150, 100}, true, false});
    // Only 200 pixels of scrolling remain here, so a drag of 1900 has to be clamped.
    events->Process(PointerSample{0, {150, 2000}, false, false});
    events->Process(PointerSample{0, {150, 2000}, false, true});
    EXPECT_NEAR(view->NormalizedPosition().y, 0.0F, 1e-5F);
}

// A viewport that grows (the screen turned) while the list is scrolled to its end shows no empty
// space after the next layout: the content comes back within its bounds.
TEST_F(ScrollViewTest, ALargerViewportPullsTheContentBackWithinItsBounds) {
    view->SetNormalizedPosition({0, 0});
    ASSERT_NEAR(content->ScreenRect().Min.y, 100, 1e-3F);
    std::vector<float> reported;
    // The listener is added after the first scroll, so only what the layout causes is recorded.
    view->OnValueChanged.AddListener([&](glm::vec2 position) { reported.push_back(position.y); });

    auto& viewport = *view->GetComponent<RectTransform>();
    // The viewport grows upwards from y = 100 to 400. The content hangs from its top edge and
    // would rise by 200, leaving y 100..300 empty, unless the layout pulls it back down.
    viewport.SizeDelta.y = 300;
    viewport.RootCanvas()->UpdateLayout();
    EXPECT_NEAR(content->ScreenRect().Min.y, 100, 1e-3F) << "the content's bottom at the view's";
    EXPECT_NEAR(content->ScreenRect().Max().y, 500, 1e-3F);
    EXPECT_EQ(reported, std::vector<float>{0.0F});

    viewport.RootCanvas()->UpdateLayout();
    EXPECT_EQ(reported.size(), 1U) << "a layout that moves nothing reports nothing";
}

}  // namespace
}  // namespace engine::ui
