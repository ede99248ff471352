/*
 * Answers a pointer press at once with sound and vibration, then runs the callback if one is set.
 */
#include "ui/ButtonInvisible.h"

#include "foundation/AudioController.h"
#include "foundation/VibrationManager.h"
#include "ui/ButtonHandler.h"

namespace kelvane {

void ButtonInvisible::OnPointerDown(const PointerEventData&)
{
    if (AudioController::IsInstanced()) {
        AudioController::instance()->Play(GameSound::OnClickButton);
    }
    VibrationManager::instance()->Vibrate(ButtonHandler::ONCLICK_VIBRATIONTIME, ButtonHandler::ONCLICK_VIBRATION_AMPLITUDE);
    if (m_onClickCallback) {
        // The copy stays alive if the callback replaces m_onClickCallback or destroys this button.
        const OnClickCallback callback = m_onClickCallback;
        callback();
    }
}

} // namespace kelvane
