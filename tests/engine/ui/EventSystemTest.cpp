/*
 * Feeds pointer samples to an event system over hand-built canvases and checks which object
 * receives which event, and in what order. Samples enter through Process, or through Tap for a
 * whole press and release; the results are read from click counters, from a shared list of event
 * lines or straight from Raycast. Several tests also compare hit testing with the collected draw
 * commands, since an element can be drawn without being hit. Positions are in canvas units, and
 * later siblings and higher sort orders lie on top.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// Records every pointer event it gets as "<event> <object>", with " drag" on a drag.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Holds a reference to the test's list, so several recorders append to the same one and the
    // order of events across objects can be checked. The list must therefore outlive the delivery
    // of events.
    explicit Recorder(std::vector<std::string>& story) : story(story) {}

    void OnPointerEnter(const PointerEventData& event) override { Note("Enter", event); }
    void OnPointerExit(const PointerEventData& event) override { Note("Exit", event); }
    void OnPointerDown(const PointerEventData& event) override { Note("Down", event); }
    void OnPointerUp(const PointerEventData& event) override { Note("Up", event); }
    void OnPointerClick(const PointerEventData& event) override { Note("Click", event); }
    void OnBeginDrag(const PointerEventData& event) override { Note("BeginDrag", event); }
    void OnDrag(const PointerEventData& event) override { Note("Drag", event); }
    void OnEndDrag(const PointerEventData& event) override { Note("EndDrag", event); }

private:
    // Writes the name of the object that owns the recorder, not of the one that was hit, which
    // lets a test see where an event ended up. A drag by pointer 3 becomes "Drag Pad drag #3".
    void Note(const char* what, const PointerEventData& event) {
        story.push_back(std::string(what) + " " + GetGameObject().Name() +
                        (event.IsDrag ? " drag" : "") + " #" + std::to_string(event.PointerId));
    }
    std::vector<std::string>& story;
};

class EventSystemTest : public UiFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so the list starts empty; only a test
    // that loops over rows has to clear it itself.
    std::vector<std::string> story;
};

TEST_F(EventSystemTest, TopmostOfOverlappingButtonsTakesTheClick) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    int lowerClicks = 0;
    int upperClicks = 0;
    // Lower spans 0 to 200 on both axes and Upper 100 to 300, so (150, 150) lies in both and (50,
    // 50) in Lower alone.
    auto& lower = MakeImage("Lower", canvas, {0, 0}, {0, 0}, {200, 200});
    lower.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++lowerClicks; });
    // A later sibling is drawn over the earlier one.
    auto& upper = MakeImage("Upper", canvas, {0, 0}, {100, 100}, {200, 200});
    auto& upperButton = upper.GetGameObject().AddComponent<Button>();
    upperButton.OnClick.AddListener([&] { ++upperClicks; });

    Tap(events, {150, 150});  // where both overlap
    Tap(events, {50, 50});    // only the lower one
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 1);

    // A graphic that is no raycast target lets the press through to what lies below.
    upper.GetComponent<Image>()->RaycastTarget = false;
    Tap(events, {150, 150});
    EXPECT_EQ(lowerClicks, 2);

    // A button that is not interactable still covers the one below.
    upper.GetComponent<Image>()->RaycastTarget = true;
    upperButton.Interactable = false;
    Tap(events, {150, 150});
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 2);
}

TEST_F(EventSystemTest, ACanvasShownWithAnInactiveObjectIsNeitherDrawnNorHit) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    GameObject& sceneCamera = GameObject::Create("Camera");
    // The camera is an object outside the canvas's hierarchy. The canvas's own object stays active
    // throughout, so what hides it later is this reference alone.
    canvas.ShownWith = Ref<GameObject>(&sceneCamera);
    int clicks = 0;
    auto& image = MakeImage("Button", canvas, {0, 0}, {0, 0}, {200, 200});
    image.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++clicks; });

    Tap(events, {50, 50});
    EXPECT_EQ(clicks, 1);
    // Checked while the camera is active, so that the empty list further down can be put down to
    // switching it off.
    EXPECT_FALSE(CollectUiDrawCommands().empty());

    // The loading screen switches the scene's camera off: its menu goes with it.
    sceneCamera.SetActive(false);
    Tap(events, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(CollectUiDrawCommands().empty());
}

// A screen canvas on top with its hit testing off is still drawn, but taps and the keyboard's
// selection pass through it to the button beneath; back on, its cover takes the taps again.
TEST_F(EventSystemTest, ACanvasWithHitTestingOffIsDrawnButPassesPointersThrough) {
    Canvas& back = MakeCanvas();
    Canvas& front = MakeCanvas();
    front.SortOrder = 1;
    EventSystem& events = MakeEventSystem();
    int backClicks = 0;
    int frontClicks = 0;
    auto& beneath = MakeImage("Beneath", back, {0, 0}, {0, 0}, {200, 200});
    beneath.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++backClicks; });
    // Covers 0 to 400 on both axes and has no button: being a raycast target is enough to stop a
    // tap from reaching Beneath.
    MakeImage("Cover", front, {0, 0}, {0, 0}, {400, 400});
    auto& onTop = MakeImage("OnTop", front, {0, 0}, {300, 300}, {50, 50});
    onTop.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++frontClicks; });

    Tap(events, {50, 50});
    EXPECT_EQ(backClicks, 0) << "the cover takes the tap";
    // Beneath lies wholly under the cover and so is missing from the selectable objects, just as a
    // finger could not reach it.
    EXPECT_EQ(events.Selectables(), std::vector<GameObject*>{&onTop.GetGameObject()});

    front.HitTesting = false;
    Tap(events, {50, 50});
    // This point is inside OnTop, which spans 300 to 350, and outside Beneath. It shows that the
    // front canvas's own button gets no tap either while hit testing is off.
    Tap(events, {320, 320});
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(events.Selectables(), std::vector<GameObject*>{&beneath.GetGameObject()});
    const std::vector<UiDrawCommand> drawn = CollectUiDrawCommands();
    // Beneath, Cover and OnTop give one command each.
    EXPECT_EQ(drawn.size(), 3U) << "both canvases are drawn";

    front.HitTesting = true;
    Tap(events, {50, 50});
    EXPECT_EQ(backClicks, 1);
}

TEST_F(EventSystemTest, ChildOverParentAndHigherCanvasOverLower) {
    Canvas& back = MakeCanvas();
    Canvas& front = MakeCanvas();
    front.SortOrder = 1;
    EventSystem& events = MakeEventSystem();
    auto& panel = MakeImage("Panel", front, {0, 0}, {0, 0}, {300, 300});
    auto& icon = MakeImage("Icon", panel, {0, 0}, {10, 10}, {20, 20});
    // Created last and large enough to contain the tested point, but on the canvas with the lower
    // sort order, so it has to come last among the hits.
    MakeImage("Behind", back, {0, 0}, {0, 0}, {800, 600});

    // The point (15, 15) is inside Icon, which spans 10 to 30, inside Panel and inside Behind. The
    // hits run from the top down: child, parent, then the lower canvas.
    EXPECT_EQ(events.Raycast({15, 15}), &icon.GetGameObject());
    const std::vector<GameObject*> all = events.RaycastAll({15, 15});
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[1], &panel.GetGameObject());
    EXPECT_EQ(all[2]->Name(), "Behind");
}

TEST_F(EventSystemTest, ClickOrDragDependsOnTheThreshold) {
    struct Row {
        const char* name;
        glm::vec2 releaseAt;  // pressed at (100, 100)
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"within the threshold: a click",
         {108, 100},
         {"Enter Pad #3", "Down Pad #3", "Up Pad #3", "Click Pad #3", "Exit Pad #3"}},
        {"past the threshold: a drag",
         {112, 100},
         {"Enter Pad #3", "Down Pad #3", "BeginDrag Pad drag #3", "Drag Pad drag #3",
          "Up Pad drag #3", "EndDrag Pad drag #3", "Exit Pad drag #3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        story.clear();
        Canvas& canvas = MakeCanvas();
        // The threshold is given explicitly because the release positions in the rows are chosen
        // around it.
        EventSystem& events = MakeEventSystem(10.0F);
        auto& pad = MakeImage("Pad", canvas, {0, 0}, {0, 0}, {300, 300});
        pad.GetGameObject().AddComponent<Recorder>(story);

        // The two flags mark the moment of pressing and of lifting; with both false the sample is
        // a plain move. Moving first and lifting in a separate sample at the same place gives the
        // drag a step of its own before the release.
        events.Process(PointerSample{3, {100, 100}, true, false});
        events.Process(PointerSample{3, row.releaseAt, false, false});
        events.Process(PointerSample{3, row.releaseAt, false, true});

        EXPECT_EQ(story, row.expected);
        EXPECT_FALSE(events.IsPointerDown(3));
        // Both are removed before the next row, which builds its own pair. Left in place, this Pad
        // would share the scene and the story list with the next one.
        DestroyImmediate(canvas.GetGameObject());
        DestroyImmediate(events.GetGameObject());
    }
}

TEST_F(EventSystemTest, ReleaseElsewhereSendsUpToThePressTargetButNoClick) {
    Canvas& canvas = MakeCanvas();
    // The pointer moves 200 units in this test, far below 1000, so the missing click comes from
    // releasing over another object and not from a drag.
    EventSystem& events = MakeEventSystem(1000.0F);  // no drags here
    auto& a = MakeImage("A", canvas, {0, 0}, {0, 0}, {100, 100});
    a.GetGameObject().AddComponent<Recorder>(story);
    auto& b = MakeImage("B", canvas, {0, 0}, {200, 0}, {100, 100});
    b.GetGameObject().AddComponent<Recorder>(story);

    events.Process(PointerSample{0, {50, 50}, true, false});
    // Moving while held changes what the pointer is over, giving Exit A and Enter B, but the press
    // still belongs to A. That is why Up goes to A although the pointer is over B, and the final
    // Exit goes to B.
    events.Process(PointerSample{0, {250, 50}, false, false});
    events.Process(PointerSample{0, {250, 50}, false, true});

    const std::vector<std::string> expected = {"Enter A #0", "Down A #0", "Exit A #0",
                                               "Enter B #0", "Up A #0",   "Exit B #0"};
    EXPECT_EQ(story, expected);
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestReceiverAndPointersStaySeparate) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    auto& card = MakeImage("Card", canvas, {0, 0}, {0, 0}, {200, 200});
    card.GetGameObject().AddComponent<Recorder>(story);
    MakeImage("Label", card, {0, 0}, {0, 0}, {50, 50});  // no receiver of its own

    events.Process(PointerSample{0, {10, 10}, true, false});
    EXPECT_TRUE(events.IsPointerOverUI(0));
    EXPECT_FALSE(events.IsPointerOverUI(1));
    // The point is outside the card's 200 by 200, so pointer 1 is down but over nothing. It adds
    // no line to the story and does not change what pointer 0 is over.
    events.Process(PointerSample{1, {500, 500}, true, false});
    EXPECT_FALSE(events.IsPointerOverUI(1));
    events.Process(PointerSample{0, {10, 10}, false, true});
    EXPECT_FALSE(events.IsPointerOverUI(0));  // a lifted finger is over nothing

    // The press lands on Label, which has no recorder, so the events climb to its parent and are
    // written under Card's name.
    const std::vector<std::string> expected = {"Enter Card #0", "Down Card #0", "Up Card #0",
                                               "Click Card #0", "Exit Card #0"};
    EXPECT_EQ(story, expected);
}

TEST_F(EventSystemTest, InactiveAndDisabledElementsAreNotHit) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    auto& panel = MakeImage("Panel", canvas, {0, 0}, {0, 0}, {100, 100});
    // This image and the next have Panel's rectangle and come later, so either would be hit first
    // if it still counted. One is switched off through its object, the other through its Image
    // component.
    auto& inactive = MakeImage("Inactive", canvas, {0, 0}, {0, 0}, {100, 100});
    inactive.GetGameObject().SetActive(false);
    auto& disabled = MakeImage("Disabled", canvas, {0, 0}, {0, 0}, {100, 100});
    disabled.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(events.Raycast({50, 50}), &panel.GetGameObject());
    EXPECT_EQ(events.Raycast({150, 50}), nullptr);
}

TEST_F(EventSystemTest, PointerEventsHooksCarryThePointer) {
    Canvas& canvas = MakeCanvas();
    EventSystem& events = MakeEventSystem();
    auto& area = MakeImage("TouchArea", canvas, {0, 0}, {0, 0}, {400, 400});
    auto& hooks = area.GetGameObject().AddComponent<PointerEvents>();
    hooks.PointerDown.AddListener([&](const PointerEventData& event) {
        story.push_back("Down #" + std::to_string(event.PointerId));
    });
    hooks.PointerUp.AddListener([&](const PointerEventData& event) {
        story.push_back(std::string("Up #") + std::to_string(event.PointerId) +
                        (event.IsDrag ? " drag" : ""));
    });
    hooks.PointerExit.AddListener([&](const PointerEventData& event) {
        story.push_back("Exit #" + std::to_string(event.PointerId));
    });

    events.Process(PointerSample{2, {10, 10}, true, false});
    events.Process(PointerSample{5, {20, 20}, true, false});
    // Pointer 5 jumps 280 units and lifts in a single sample, with no move before it, and its Up
    // is already marked as a drag. The point is still inside the 400-wide area, so the Exit comes
    // from lifting and not from leaving.
    events.Process(PointerSample{5, {300, 20}, false, true});
    events.Process(PointerSample{2, {10, 10}, false, true});

    // Pointer 2 stays down while pointer 5 drags and lifts, yet its own Up has no drag mark: press
    // position and drag state are kept per pointer.
    const std::vector<std::string> expected = {"Down #2", "Down #5", "Up #5 drag",
                                               "Exit #5", "Up #2",   "Exit #2"};
    EXPECT_EQ(story, expected);
}

}  // namespace
}  // namespace engine::ui
