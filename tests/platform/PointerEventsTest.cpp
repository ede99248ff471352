/*
 * Feeds scripted mouse and touch input to the pointer event system and checks which objects are
 * hit and which events they receive. The fixture holds one camera with a raycaster, and each
 * button carries a recorder that appends "name.event" to a single shared list, so the order of
 * events across buttons can be compared too. Event tests queue input, call Frame to have it
 * processed, and compare the whole list at the end. The hit tests leave input out and ask
 * RaycastAll directly.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEventSystem.h"
#include "platform/input/PointerHandler.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvane::test {
namespace {

// Records each event under the name of its own object. The out pointer must be set before the
// first event arrives, because Note dereferences it unchecked; Button does so as it adds the
// component.
class Journal : public Cloneable<Journal>, public PointerHandler {
public:
    std::vector<std::string>* out = nullptr;
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }

private:
    void Note(const char* what) { out->push_back(gameObject().name() + "." + what); }
};

// An orthographic camera showing 10 x 10 units on a 100 x 100 pixel screen: pixel = 10 x unit + 50.
class Pointers : public RunFixture {
protected:
    Pointers() : events(*run)
    {
        Screen::SetSize(*run, 100, 100);
        GameObject& cam = Make("Camera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cam.AddComponent<Camera>();
        camera->orthographic = true;
        raycaster = &cam.AddComponent<PointerRaycaster2D>();
    }

    // The 2 x 2 box reaches one unit to each side of its centre, which is 10 pixels: a button at
    // (0, 0) covers pixels 40 to 60 on both axes, one at (3, 0) covers 70 to 90 across.
    GameObject& Button(const char* name, glm::vec2 at, int layer)
    {
        GameObject& object = Make(name);
        object.SetLayer(layer);
        object.transform().SetPosition({at, 0.0f});
        object.AddComponent<BoxCollider2D>().size = {2.0f, 2.0f};
        object.AddComponent<Journal>().out = &journal;
        return object;
    }
    // Keeps the order RaycastAll gives, in which the topmost hit comes first.
    std::vector<std::string> HitsAt(glm::vec2 screen)
    {
        std::vector<PointerRaycaster2D::Result> results;
        events.RaycastAll(screen, results);
        std::vector<std::string> names;
        for (const auto& r : results) {
            names.push_back(r.object->name());
        }
        return names;
    }
    // Process must run before BeginInputFrame, so that it sees the input queued since the last
    // call before the next input frame opens.
    void Frame()
    {
        events.Process(input);
        input.BeginInputFrame(1.0f / 60.0f);
    }

    Input input;
    PointerEventSystem events;
    Camera* camera = nullptr;
    PointerRaycaster2D* raycaster = nullptr;
    std::vector<std::string> journal;
};

TEST_F(Pointers, RaycastersHitOnlyLayersOfTheirEventMaskThatTheCameraSees)
{
    Button("Play", {0.0f, 0.0f}, 5);
    Button("Brick", {0.0f, 0.0f}, 8);
    struct Case {
        std::uint32_t eventMask;
        std::uint32_t cullingMask;
        std::vector<std::string> hits;
    };
    // A layer is hit only if its bit is set in both masks. In the fifth row the raycaster accepts
    // only Play's layer 5 and the camera hides just that layer, so nothing is left.
    const Case cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu, {"Play", "Brick"}},
        {1u << 5, 0xFFFFFFFFu, {"Play"}},
        {1u << 8, 0xFFFFFFFFu, {"Brick"}},
        {0xFFFFFFFFu, ~(1u << 5), {"Brick"}},
        {1u << 5, ~(1u << 5), {}},
        {0u, 0xFFFFFFFFu, {}},
    };
    for (const Case& c : cases) {
        raycaster->eventMask = c.eventMask;
        camera->cullingMask = c.cullingMask;
        std::vector<std::string> hits = HitsAt({50.0f, 50.0f});
        // Both buttons lie at the same spot with nothing to rank them, so the two lists are sorted
        // and only their contents are compared.
        std::sort(hits.begin(), hits.end());
        std::vector<std::string> expected = c.hits;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hits, expected) << "event mask " << c.eventMask << ", culling mask " << c.cullingMask;
    }
    EXPECT_TRUE(HitsAt({90.0f, 90.0f}).empty()); // outside both
}

TEST_F(Pointers, TheTopmostHitWinsByCameraDepthThenSortingOrder)
{
    GameObject& low = Button("Low", {0.0f, 0.0f}, 0);
    low.AddComponent<SpriteRenderer>().sortingOrder = 1;
    GameObject& high = Button("High", {0.0f, 0.0f}, 0);
    high.AddComponent<SpriteRenderer>().sortingOrder = 9;
    EXPECT_EQ(HitsAt({50.0f, 50.0f}).front(), "High");

    GameObject& overlayCam = Make("Overlay");
    overlayCam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& overlay = overlayCam.AddComponent<Camera>();
    overlay.orthographic = true;
    overlay.depth = 5.0f;
    // The overlay camera sees layer 15 alone, so of the three buttons it can hit only Menu. Menu
    // has no sprite and still beats High's sorting order of 9, which shows that camera depth is
    // compared first.
    overlay.cullingMask = 1u << 15;
    overlayCam.AddComponent<PointerRaycaster2D>();
    Button("Menu", {0.0f, 0.0f}, 15);
    EXPECT_EQ(HitsAt({50.0f, 50.0f}).front(), "Menu");
}

TEST_F(Pointers, PressAndReleaseOnOneButtonIsAClick)
{
    Button("Play", {0.0f, 0.0f}, 0);
    Button("Quit", {3.0f, 0.0f}, 0);
    input.MouseMove({50.0f, 50.0f});
    Frame();
    input.MouseButton(0, true, {50.0f, 50.0f});
    Frame();
    input.MouseButton(0, false, {50.0f, 50.0f});
    Frame();
    // Pressed on Play, released on Quit: no click.
    input.MouseButton(0, true, {50.0f, 50.0f});
    Frame();
    input.MouseMove({80.0f, 50.0f});
    // The move and the release fall in the same frame. Pixel 80 is unit 3, the centre of Quit, so
    // the pointer has already changed buttons when the release is handled.
    input.MouseButton(0, false, {80.0f, 50.0f});
    Frame();
    // The second press brings no new "Play.enter" since the pointer never left Play. The last "up"
    // goes to Play, where the press began, although the pointer is over Quit by then.
    EXPECT_EQ(journal, (std::vector<std::string>{"Play.enter", "Play.down", "Play.up", "Play.click", "Play.down",
                                                 "Play.exit", "Quit.enter", "Play.up"}));
}

TEST_F(Pointers, ATouchEntersOnItsFirstFrameAndExitsWhenItEnds)
{
    Button("Play", {0.0f, 0.0f}, 0);
    // Pixel (55, 45) is unit (0.5, -0.5), inside Play. A finger has no hover before it lands, so
    // enter and down come in one frame, and the second frame with the finger held adds nothing.
    input.FingerDown(3, {55.0f, 45.0f});
    Frame();
    Frame();
    input.FingerUp(3, {55.0f, 45.0f});
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Play.enter", "Play.down", "Play.up", "Play.click", "Play.exit"}));
}

} // namespace
} // namespace kelvane::test
