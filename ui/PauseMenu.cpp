/*
 * Ties the pause menu's buttons to the UIPauseMenuController and adds three things to the base
 * menu: the title's sway, the capture of the play field, and the sharing of that picture. Capture
 * and Share run as sequences that wait at least a frame, so they hold handles and look their
 * objects up again after waiting. The picture itself stays with the UIController; ShowScreenshot
 * decides from it whether the preview group or the capture group is on.
 */
#include "ui/PauseMenu.h"

#include <cmath>

#include <glm/vec3.hpp>

#include "foundation/TextTable.h"
#include "foundation/Tools.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceServices.h"
#include "platform/text/TextRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/ButtonHandler.h"
#include "ui/ScreenshotPreview.h"
#include "ui/UIController.h"
#include "ui/UIPauseMenuController.h"

namespace kelvane {
namespace {
// Looked up at each click rather than held, so a button pressed while no controller is instanced
// does nothing.
UIPauseMenuController* Controller()
{
    return UIPauseMenuController::IsInstanced() ? UIPauseMenuController::instance() : nullptr;
}
} // namespace

void PauseMenu::Awake()
{
    SetupFadeAnimations();
    m_navigationData = std::make_unique<NavigationData>();
    // One row per button, so Up and Down walk this list in order. A missing button still takes a
    // row, which navigation skips as hidden. The share and capture buttons are not added here.
    for (const Ref<ButtonHandler>& button : {resumeButton, settingsButton, restartButton, quitButton}) {
        m_navigationData->Add(button.get());
    }
    CheckNavigationDataIntegrity();
    // A button the scene lacks is passed over, and its action is dropped.
    const auto connect = [](const Ref<ButtonHandler>& button, std::function<void()> action) {
        if (ButtonHandler* b = button.get()) {
            b->SetOnClickCallback(std::move(action));
        }
    };
    // Resuming takes the same path as the back key.
    connect(resumeButton, [] {
        if (UIPauseMenuController* pause = Controller()) {
            pause->OnPressBackKey(false, false);
        }
    });
    connect(settingsButton, [] {
        if (UIPauseMenuController* pause = Controller()) {
            pause->ShowSettingsMenu();
        }
    });
    connect(restartButton, [] {
        if (UIPauseMenuController* pause = Controller()) {
            pause->Restart();
        }
    });
    connect(quitButton, [] {
        if (UIPauseMenuController* pause = Controller()) {
            pause->Quit();
        }
    });
    // The callbacks are kept by the buttons, so they hold a handle and not `this`: once the menu
    // is destroyed the handle gives null and the click does nothing.
    const Ref<PauseMenu> self = refAs<PauseMenu>();
    connect(shareButton, [self] {
        if (PauseMenu* menu = self.get()) {
            menu->Share();
        }
    });
    connect(captureScreenshotButton, [self] {
        if (PauseMenu* menu = self.get()) {
            menu->Capture();
        }
    });
    // Without a settings menu to open, its button is not offered.
    if (ButtonHandler* settings = settingsButton.get()) {
        // Inactive also means hidden to the navigation grid, so Up and Down step over its row.
        settings->gameObject().SetActive(UIPauseMenuController::settings().IsAvailable());
    }
}

void PauseMenu::OnEnable()
{
    Menu::OnEnable();
    // The delay is a negative start: the time climbs from -0.25 to 0 before the sway begins, and
    // the sine then starts near 0, so the title does not jump.
    m_swayTime = -TITLE_ANIMATION_DELAY;
    UIController* ui = UIController::IsInstanced() ? UIController::instance() : nullptr;
    ShowScreenshot(CaptureScreenshot && ui ? ui->GetScreenshot() : nullptr);
}

// An empty picture counts as none. The preview renderer is told in both cases, with null when
// there is nothing to show.
void PauseMenu::ShowScreenshot(const Image* picture)
{
    const bool shown = picture && !picture->empty();
    if (GameObject* preview = screenshotContainer.get()) {
        preview->SetActive(shown);
    }
    if (GameObject* capture = captureScreenshotContainer.get()) {
        capture->SetActive(!shown);
    }
    ScreenshotPreview::Show(runtime(), screenshotRenderer.get(), shown ? picture : nullptr);
}

// Hides the preview, the menu camera and the dimming, lets a frame pass, takes the picture, then
// brings the camera and dimming back and shows the result. Without a UIController nothing is
// hidden.
void PauseMenu::Capture()
{
    UIController* ui = UIController::IsInstanced() ? UIController::instance() : nullptr;
    if (!ui) {
        return;
    }
    if (GameObject* preview = screenshotContainer.get()) {
        preview->SetActive(false);
    }
    if (Camera* camera = ui->GetMenuCamera()) {
        camera->gameObject().SetActive(false);
    }
    ui->SetMenuOverlayActive(false);
    // The handles are parameters, not captures: a coroutine copies its parameters into its own
    // frame, while captures live in the lambda object, which is gone once this statement ends.
    StartSequence([](Ref<PauseMenu> self, Ref<UIController> controller) -> Sequence {
        co_await NextFrame(); // one frame drawn without the menu and the dimming
        if (UIController* c = controller.get()) {
            // Made before it is awaited: a temporary inside the co_await would be destroyed twice.
            Sequence capture = c->CaptureScreenshot_RenderTexture(true);
            co_await std::move(capture);
        }
        // Both are fetched again because either may have been destroyed during the capture.
        UIController* c = controller.get();
        PauseMenu* menu = self.get();
        if (!c || !menu) {
            co_return;
        }
        if (Camera* camera = c->GetMenuCamera()) {
            camera->gameObject().SetActive(true);
        }
        c->SetMenuOverlayActive(true);
        // If the capture left no picture, this brings the capture button back instead of the
        // preview.
        menu->ShowScreenshot(c->GetScreenshot());
        menu->LogButtons(); // share now stands beside the preview
        Runtime::Current().services().analytics().SendCustomEvent("CaptureScreenshotPauseMenu", c->LevelMenuEventParameters());
    }(refAs<PauseMenu>(), ui->refAs<UIController>()));
}

void PauseMenu::OnDisable()
{
    Menu::OnDisable();
    if (TextRenderer* text = title.get()) {
        text->transform().SetLocalEulerAngles(glm::vec3(0.0f)); // upright for the next opening
    }
}

void PauseMenu::Update()
{
    Menu::Update();
    TextRenderer* text = title.get();
    if (!text) {
        return;
    }
    // Unscaled time, since scaled time stands still during the pause.
    m_swayTime += time().unscaledDeltaTime();
    if (m_swayTime < 0.0f) {
        return;
    }
    glm::vec3 angles = text->transform().localEulerAngles();
    // The first peak of 20 degrees comes when the time times 0.75 reaches pi / 2, about 2.1
    // seconds in; a full swing takes about 8.4 seconds. The x and z angles are kept as read.
    angles.y = std::sin(m_swayTime * TITLE_ANIMATION_SPEED) * TITLE_ANIMATION_MAX_ROTATION_Y;
    text->transform().SetLocalEulerAngles(angles);
}

void PauseMenu::Share()
{
    // The picture held since the capture; none is refused (and logged) by the share itself.
    StartSequence([](Ref<PauseMenu> self) -> Sequence {
        co_await NextFrame();
        // The menu or the UIController may have gone during the frame's wait; then nothing is
        // shared or logged.
        if (!self.get() || !UIController::IsInstanced()) {
            co_return;
        }
        UIController* c = UIController::instance();
        const std::string text =
            TextTable::Text("PauseMenu.SHARE_SCREENSHOT_TEXT").GetString() + "\n" + Tools::GetStoreDownloadLink();
        Tools::ShareScreenshot(c->GetScreenshot(), SHARE_SCREENSHOT_FILENAME,
                               TextTable::Text("PauseMenu.SHARE_SCREENSHOT_SUBJECT").GetString(), text);
        Runtime::Current().services().analytics().SendCustomEvent("ShareScreenshotPauseMenu", c->LevelMenuEventParameters());
    }(refAs<PauseMenu>()));
}

} // namespace kelvane
