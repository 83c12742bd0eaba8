/*
 * Drives the UI from the keyboard and checks selection, text focus, the focus ring, pressing,
 * cancelling and scrolling to the selected entry. The fixture builds one scene for all tests:
 * three buttons that log their names when clicked, an input field, and a button hidden under a
 * shade. Keys go to the event system, which moves the selection and presses what is selected,
 * while touches go in as pointer samples and clear or compete with that state. Results are read
 * from the selection, the click log and the collected draw commands.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// Counts the Escapes that reach it.
class CancelCounter : public Component, public ICancelHandler {
public:
    int Cancels = 0;
    void OnCancel() override { ++Cancels; }
};

// Four buttons in a square and a fifth under a shade, on an 800 x 600 screen:
//
//   A (100, 400)   B (300, 400)
//   C (100, 200)   Field (300, 200)        Hidden (600, 200) under Shade
class KeyboardTest : public UiFixture {
public:
    // The member initialisers of field and clicks run before this body, so the body can fill them
    // without being overwritten.
    KeyboardTest() : canvas(MakeCanvas()), events(MakeEventSystem()) {
        for (const auto& [name, at] : std::vector<std::pair<std::string, glm::vec2>>{
                 {"A", {100, 400}}, {"B", {300, 400}}, {"C", {100, 200}}}) {
            Button& button = MakeImage(name, canvas, {0, 0}, at, {100, 80})
                                 .GetGameObject()
                                 .AddComponent<Button>();
            // The name is captured by copy because the pair it comes from lives in a temporary
            // vector that is gone after the loop, while the listener runs much later.
            button.OnClick.AddListener([this, name = name] { clicks.push_back(name); });
        }
        field = &MakeImage("Field", canvas, {0, 0}, {300, 200}, {100, 80})
                     .GetGameObject()
                     .AddComponent<InputField>();
        MakeImage("Hidden", canvas, {0, 0}, {600, 200}, {100, 80})
            .GetGameObject()
            .AddComponent<Button>();
        // Spans 550 to 750 across and 150 to 350 up, which covers all of Hidden at 600 to 700 and
        // 200 to 280, so neither a finger nor the Tab order reaches that button.
        MakeImage("Shade", canvas, {0, 0}, {550, 150}, {200, 200});
    }

    std::string SelectedName() {
        // No selection is returned as "-", so tests can compare names without handling a null
        // pointer.
        GameObject* selected = events.Selected();
        return selected == nullptr ? "-" : selected->Name();
    }
    // The name must belong to an existing object with a Button, since neither pointer is checked
    // before it is dereferenced.
    static Button& ButtonOf(const char* name) { return *FindByName(name)->GetComponent<Button>(); }
    // The focus ring's rectangles, and the colour each button is drawn in.
    std::vector<UiRect> Ring() {
        std::vector<UiRect> ring;
        for (const UiDrawCommand& command : CollectUiDrawCommands()) {
            // The ring is recognised by its tint alone, so nothing else in the scene may be drawn
            // in FocusRingColor or it would be counted as well.
            if (command.Tint == events.FocusRingColor) {
                ring.push_back(command.ScreenRect);
            }
        }
        return ring;
    }

    Canvas& canvas;
    EventSystem& events;
    InputField* field = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(KeyboardTest, ArrowsAndTabMoveTheSelectionBetweenWhatAFingerCouldPress) {
    struct Step {
        const char* name;
        UiKey key;
        bool shift;
        const char* selected;
    };
    // Each step starts from the selection the previous one left, so the rows cannot be reordered.
    // Tab from Field shows the wrap: draw order is A, B, C, Field, Hidden; Hidden is shaded and
    // skipped, and the search goes round to A.
    const Step story[] = {
        {"the first key picks the first", UiKey::Right, false, "A"},
        {"right goes to the neighbour", UiKey::Right, false, "B"},
        {"right with nothing there stays", UiKey::Right, false, "B"},
        {"down", UiKey::Down, false, "Field"},
        {"left moves the field's caret, not the selection", UiKey::Left, false, "Field"},
        {"tab goes on in draw order, round the end past the shaded button", UiKey::Tab, false, "A"},
        {"shift+tab goes back", UiKey::Tab, true, "Field"},
        {"up leaves the field", UiKey::Up, false, "B"},
        {"left", UiKey::Left, false, "A"},
        {"down", UiKey::Down, false, "C"},
    };
    for (const Step& step : story) {
        SCOPED_TRACE(step.name);
        events.KeyDown(step.key, step.shift);
        EXPECT_EQ(SelectedName(), step.selected);
        EXPECT_EQ(field->IsFocused(), std::string(step.selected) == "Field")
            << "selecting the field focuses it, selecting a button takes the focus";
    }
    // Moving the selection across the buttons must not click them.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyboardTest, WithArrowKeysSelectOffOnlyTabSelects) {
    events.ArrowKeysSelect = false;
    // Nothing is selected yet, so this also shows that an arrow no longer picks the first element,
    // as it does with the option on.
    for (const UiKey key : {UiKey::Right, UiKey::Down, UiKey::Left, UiKey::Up}) {
        events.KeyDown(key, false);
        EXPECT_EQ(SelectedName(), "-");
    }
    events.KeyDown(UiKey::Tab, false);
    EXPECT_EQ(SelectedName(), "A");
    events.KeyDown(UiKey::Right, false);
    EXPECT_EQ(SelectedName(), "A") << "the arrows leave the selection where it is";
}

TEST_F(KeyboardTest, TheSelectionHasARingAndReturnOrSpacePressesOnTheRelease) {
    EXPECT_TRUE(Ring().empty()) << "no ring before a key";
    events.KeyDown(UiKey::Tab);
    ASSERT_EQ(SelectedName(), "A");
    const std::vector<UiRect> ring = Ring();
    // The ring is drawn as four rectangles, one for each side, so the loop joins them into the box
    // they enclose.
    ASSERT_EQ(ring.size(), 4U);
    UiRect around = ring[0];
    for (const UiRect& side : ring) {
        // UiRect stores a corner and a size, hence the subtraction of the new minimum from the new
        // maximum. The right-hand side is worked out from the old box before the assignment.
        around = {glm::min(around.Min, side.Min),
                  glm::max(around.Max(), side.Max()) - glm::min(around.Min, side.Min)};
    }
    // A spans 100 to 200 by 400 to 480. Six units more on each side give a corner at (94, 394) and
    // a size of 112 by 92.
    EXPECT_EQ(around, (UiRect{{94, 394}, {112, 92}})) << "6 units around A";

    // Taken once A is selected but before the key goes down, so a difference afterwards comes from
    // the press and not from the selection.
    const Color plain = FindByName("A")->GetComponent<Image>()->DrawnColor();
    events.KeyDown(UiKey::Return);
    EXPECT_TRUE(ButtonOf("A").IsPressed());
    EXPECT_NE(FindByName("A")->GetComponent<Image>()->DrawnColor(), plain) << "it looks pressed";
    EXPECT_TRUE(clicks.empty()) << "the press waits for the release";
    events.KeyUp(UiKey::Return);
    EXPECT_EQ(FindByName("A")->GetComponent<Image>()->DrawnColor(), plain);
    events.KeyDown(UiKey::Right);
    events.KeyDown(UiKey::Space);
    events.KeyUp(UiKey::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));

    // A held key whose selection moves away presses nothing.
    events.KeyDown(UiKey::Space);
    events.KeyDown(UiKey::Left);
    events.KeyUp(UiKey::Space);
    EXPECT_FALSE(ButtonOf("B").IsPressed());
    EXPECT_EQ(clicks.size(), 2U);

    // A finger takes the ring away.
    Tap(events, {20, 20});
    EXPECT_EQ(SelectedName(), "-");
    EXPECT_TRUE(Ring().empty());
}

TEST_F(KeyboardTest, AFingerShowsTheButtonPressedOnlyWhileItIsDownOverIt) {
    Button& a = ButtonOf("A");
    struct Step {
        const char* name;
        glm::vec2 at;
        bool pressed;
        bool released;
        bool shownPressed;
    };
    // The point (150, 440) is the middle of A and (20, 20) is outside every element. A step with
    // both flags false is a move with the finger still down.
    const Step story[] = {
        {"down on it", {150, 440}, true, false, true},
        {"slid off", {20, 20}, false, false, false},
        {"back on", {150, 440}, false, false, true},
        {"lifted", {150, 440}, false, true, false},
    };
    for (const Step& step : story) {
        SCOPED_TRACE(step.name);
        events.Process(PointerSample{0, step.at, step.pressed, step.released});
        EXPECT_EQ(a.IsPressed(), step.shownPressed);
        // The tint has to match PressedColor exactly while pressed and differ from it otherwise,
        // so the look is checked along with the state.
        EXPECT_EQ(FindByName("A")->GetComponent<Image>()->StateTint == a.PressedColor,
                  step.shownPressed);
    }
    EXPECT_TRUE(clicks.empty()) << "a finger that slid off and back made a drag, not a click";
    // An ordinary tap afterwards still clicks once, so the abandoned press has left nothing
    // behind.
    Tap(events, {150, 440});
    EXPECT_FALSE(a.IsPressed());
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(KeyboardTest, EscapeGoesToTheCancelReceiverAboveWhatWasWorkedWith) {
    // A plain rectangle without an image, so it takes no hits itself. Inner is its child while
    // Field is its sibling, and the two halves of the test rest on that difference.
    auto& panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {800, 600});
    auto& counter = panel.GetGameObject().AddComponent<CancelCounter>();
    auto& inner = MakeImage("Inner", panel, {0, 0}, {0, 0}, {50, 50});
    int fieldCancels = 0;
    field->OnCancel.AddListener([&] { ++fieldCancels; });

    events.Cancel();
    EXPECT_EQ(counter.Cancels, 0) << "nothing worked with yet";
    // Inner has no cancel receiver, so the Escape that follows climbs from it to the counter on
    // Panel.
    Tap(events, {25, 25});  // the panel's own image
    static_cast<void>(inner);
    events.KeyDown(UiKey::Escape);
    EXPECT_EQ(counter.Cancels, 1);

    // Focusing the field replaces Inner as the thing last worked with, so Escape now starts from
    // the field and reaches its own OnCancel listeners.
    field->Focus();
    events.KeyDown(UiKey::Escape);
    EXPECT_EQ(fieldCancels, 1);
    EXPECT_FALSE(field->IsFocused()) << "Escape takes the focus from the field";
    EXPECT_EQ(counter.Cancels, 1) << "the field is not inside the panel";
}

TEST_F(KeyboardTest, SelectingAnEntryOutsideAScrollViewScrollsItIntoView) {
    auto& view = MakeImage("List", canvas, {0, 0}, {0, 0}, {200, 100});
    auto& scroll = view.GetGameObject().AddComponent<ScrollView>();
    auto& content = MakeRect("Content", view, {0, 0}, {0, 0}, {600, 100});
    scroll.Content = &content;
    // Leaves sideways scrolling only; the content is 600 wide in a view of 200 and exactly as high
    // as the view.
    scroll.Vertical = false;
    auto& far = MakeImage("Far", content, {0, 0}, {450, 10}, {100, 80});
    far.GetGameObject().AddComponent<Button>();

    // Far spans 450 to 550 in the content and the view shows 200, so the content has to move left
    // by at least 350 units before the button is wholly visible.
    events.Select(&far.GetGameObject());

    const UiRect shown = far.ScreenRect();
    EXPECT_GE(shown.Min.x, 0.0F);
    EXPECT_LE(shown.Max().x, 200.0F);
    EXPECT_EQ(SelectedName(), "Far");
}

}  // namespace
}  // namespace engine::ui
