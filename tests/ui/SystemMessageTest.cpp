#include <gtest/gtest.h>

#include "RunFixture.h"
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
