/*
 * Tests messages stacked over a menu: which one shows, what a close uncovers, and who receives the
 * pointer and the pad. The first fixture gives the scene a main camera whose raycaster starts with
 * a known event mask, so a test can tell whether the mask was replaced and restored. The second
 * adds a virtual pad and a one-button menu registered for navigation, and counts the button's
 * clicks to show whether a press leaked through a message.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "foundation/GamepadController.h"
#include "platform/input/InputInjector.h"
#include "ui/ButtonHandler.h"
#include "ui/NavigationData.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/SystemMessage.h"
#include "ui/SystemMessageController.h"

namespace kelvane::test {
namespace {

// A scene with a camera whose raycaster the menus use, over the game's texts.
class SystemMessages : public RunFixture {
protected:
    SystemMessages() : RunFixture(Options())
    {
        run->tagsAndLayers().LoadFromJson(*run->resources().LoadText("project.json")); // the game's layers
        GameObject& camera = Make("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<Camera>().orthographic = true;
        raycaster = &camera.AddComponent<PointerRaycaster2D>();
        raycaster->eventMask = ORIGINAL_MASK;
        Frames(1);
    }
    static Runtime::Options Options()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }
    SystemMessage& Open(const char* text, bool closable = true)
    {
        // Build creates the message and OpenErrorMessage shows it, so the result is already open
        // and covers earlier ones. With closable false it has no close button and has to be closed
        // from code.
        SystemMessage& message = SystemMessage::Build(scene(), closable);
        message.OpenErrorMessage(text);
        return message;
    }
    SystemMessageController& controller() { return *SystemMessageController::instance(); }

    static constexpr std::uint32_t ORIGINAL_MASK = 0x0000'8021u;
    PointerRaycaster2D* raycaster = nullptr;
};

TEST_F(SystemMessages, ThePointerMaskComesBackWhateverOrderTheMessagesCloseIn)
{
    // Closing B first uncovers A, while closing A first ends a message that is inactive under B.
    // Both orders run in the same scene, so the second pass also needs the first to have cleaned
    // up.
    for (bool topFirst : {true, false}) {
        SystemMessage& a = Open("A");
        EXPECT_NE(raycaster->eventMask, ORIGINAL_MASK); // only the messages' layer
        SystemMessage& b = Open("B");
        EXPECT_FALSE(a.gameObject().activeSelf()); // covered, not closed
        EXPECT_TRUE(b.gameObject().activeSelf());
        if (topFirst) {
            b.Close();
            EXPECT_TRUE(a.gameObject().activeSelf()); // shown again
            a.Close();
        } else {
            a.Close();
            b.Close();
        }
        Frames(1);
        EXPECT_EQ(raycaster->eventMask, ORIGINAL_MASK) << (topFirst ? "B then A" : "A then B");
        EXPECT_FALSE(controller().IsActive());
    }
}

TEST_F(SystemMessages, TheBackKeyClosesOnlyTheTopMessageAndOnlyWhenThePlayerMayCloseIt)
{
    SystemMessage& below = Open("below");
    SystemMessage& spinner = Open("wait", false);
    // The spinner is on top, so this call stops at it. Close() called directly then removes it,
    // and the same call reaches the message below.
    controller().CloseActiveMessage(true);
    EXPECT_TRUE(spinner.IsOpen()); // no close button: the back key leaves it
    spinner.Close();
    controller().CloseActiveMessage(true);
    EXPECT_FALSE(below.IsOpen());
    EXPECT_EQ(controller().GetOpenMessagesCount(), 0);
}

TEST_F(SystemMessages, ErrorsAndInformationTakeTheirColoursAndTitles)
{
    SystemMessage& error = Open("Savefile is empty");
    EXPECT_EQ(glm::vec3(error.window->color), glm::vec3(SystemMessage::COLOR_ERROR)); // its alpha fades in
    EXPECT_EQ(error.title->GetText(), "Error");
    error.Close();
    SystemMessage& info = SystemMessage::Build(scene(), true);
    info.OpenInformationMessage("Saved");
    EXPECT_EQ(glm::vec3(info.window->color), glm::vec3(SystemMessage::COLOR_INFORMATION));
    EXPECT_EQ(info.title->GetText(), "Information");
    EXPECT_EQ(info.message->GetText(), "Saved");
    info.Close();
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

// A pad over a menu with one button, and messages opened over it.
class SystemMessagesWithAPad : public SystemMessages {
protected:
    // The base fixture is complete before pad is initialised, so run can be used here.
    SystemMessagesWithAPad() : pad(InputInjector::AddHeadlessInput(*run))
    {
        pad.PadConnect("Xbox 360 Controller");
        Frames(1);
        GamepadController::instance()->CheckConnection();
        GameObject& object = Make("MenuButton");
        menuButton = &object.AddComponent<ButtonHandler>();
        menuButton->SetOnClickCallback([this] { ++menuClicks; });
        menu.Add(menuButton);
        GamepadController::instance()->SetNavigationData(&menu, true);
    }
    void TearDown() override
    {
        // The controller was given the address of menu, a member destroyed before the base
        // fixture, so it has to let go of it first.
        GamepadController::instance()->DiscardNavigationData(&menu);
        SystemMessages::TearDown();
    }
    void PressA()
    {
        // Press and release get a frame each, so a call makes one new press and leaves the button
        // up for the next.
        pad.PadButton(Input::ControllerButton::A, true);
        Frames(1);
        pad.PadButton(Input::ControllerButton::A, false);
        Frames(1);
    }

    InputInjector& pad;
    NavigationData menu;
    ButtonHandler* menuButton = nullptr;
    int menuClicks = 0;
};

TEST_F(SystemMessagesWithAPad, TheConfirmButtonActsOnTheTopMessageAndNeverOnTheMenuUnderIt)
{
    // Refs instead of plain references: a closed message is destroyed, and a Ref then tests false
    // where a reference would dangle.
    const Ref<SystemMessage> below = Open("below").refAs<SystemMessage>();
    const Ref<SystemMessage> above = Open("above").refAs<SystemMessage>();
    EXPECT_FALSE(menuButton->isGamepadHighlighted());
    ASSERT_TRUE(above->closeButton);
    EXPECT_TRUE(above->closeButton->isGamepadHighlighted());
    PressA();
    EXPECT_FALSE(above) << "closed and gone";
    ASSERT_TRUE(below) << "one press, one message";
    EXPECT_TRUE(below->IsOpen());
    EXPECT_TRUE(below->closeButton->isGamepadHighlighted()) << "the message shown again takes the pad back";
    PressA();
    EXPECT_FALSE(below);
    EXPECT_EQ(menuClicks, 0);
    EXPECT_TRUE(menuButton->isGamepadHighlighted()) << "the menu has the pad again";

    // A spinner has no button: the pad clicks nothing, the menu under it neither.
    SystemMessage& spinner = Open("wait", false);
    PressA();
    EXPECT_TRUE(spinner.IsOpen());
    EXPECT_EQ(menuClicks, 0);
    spinner.Close();
    Frames(1);
    // With the spinner gone the same press clicks the menu once, which shows that the zero counts
    // above came from the messages and not from a dead pad.
    PressA();
    EXPECT_EQ(menuClicks, 1);
}

} // namespace
} // namespace kelvane::test
