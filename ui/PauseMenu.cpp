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
#include "ui/ButtonHandler.h"
#include "ui/UIController.h"
#include "ui/UIPauseMenuController.h"

namespace kelvane {
namespace {
UIPauseMenuController* Controller()
{
    return UIPauseMenuController::IsInstanced() ? UIPauseMenuController::instance() : nullptr;
}
} // namespace

void PauseMenu::Awake()
{
    SetupFadeAnimations();
    m_navigationData = std::make_unique<NavigationData>();
    for (const Ref<ButtonHandler>& button : {resumeButton, settingsButton, restartButton, quitButton}) {
        m_navigationData->Add(button.get());
    }
    CheckNavigationDataIntegrity();
    const auto connect = [](const Ref<ButtonHandler>& button, std::function<void()> action) {
        if (ButtonHandler* b = button.get()) {
            b->SetOnClickCallback(std::move(action));
        }
    };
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
    const Ref<PauseMenu> self = refAs<PauseMenu>();
    connect(shareButton, [self] {
        if (PauseMenu* menu = self.get()) {
            menu->Share();
        }
    });
    // Without a settings menu to open, its button is not offered.
    if (ButtonHandler* settings = settingsButton.get()) {
        settings->gameObject().SetActive(UIPauseMenuController::settings().IsAvailable());
    }
}

void PauseMenu::OnEnable()
{
    Menu::OnEnable();
    m_swayTime = -TITLE_ANIMATION_DELAY;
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
    m_swayTime += time().unscaledDeltaTime();
    if (m_swayTime < 0.0f) {
        return;
    }
    glm::vec3 angles = text->transform().localEulerAngles();
    angles.y = std::sin(m_swayTime * TITLE_ANIMATION_SPEED) * TITLE_ANIMATION_MAX_ROTATION_Y;
    text->transform().SetLocalEulerAngles(angles);
}

void PauseMenu::Share()
{
    UIController* ui = UIController::IsInstanced() ? UIController::instance() : nullptr;
    if (!ui) {
        return;
    }
    // The field as it was when the pause began: drawn again by the cameras under the menu's.
    StartSequence([](Ref<UIController> controller) -> Sequence {
        UIController* c = controller.get();
        if (!c) {
            co_return;
        }
        {
            Sequence capture = c->CaptureScreenshot_RenderTexture(true);
            co_await std::move(capture);
        }
        c = controller.get();
        if (!c || !c->GetScreenshot()) {
            co_return; // nothing to share (logged by the capture)
        }
        Runtime::Current().services().analytics().SendCustomEvent("CaptureScreenshotPauseMenu", c->LevelMenuEventParameters());
        const std::string text =
            TextTable::Text("PauseMenu.SHARE_SCREENSHOT_TEXT").GetString() + "\n" + Tools::GetStoreDownloadLink();
        Tools::ShareScreenshot(c->GetScreenshot(), SHARE_SCREENSHOT_FILENAME,
                               TextTable::Text("PauseMenu.SHARE_SCREENSHOT_SUBJECT").GetString(), text);
        Runtime::Current().services().analytics().SendCustomEvent("ShareScreenshotPauseMenu", c->LevelMenuEventParameters());
    }(ui->refAs<UIController>()));
}

} // namespace kelvane
