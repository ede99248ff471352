/*
 * Shows the saved coins, at once through Refresh or counting through AnimatedRefresh. `m_coins` is
 * the number on display, which may lag behind the saved one, and each count starts from it. The
 * end of a refresh that was waited for is announced as an event, on which the continue menu
 * depends.
 */
#include "ui/HUD.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "foundation/Tools.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"

namespace kelvane {

int HUD::SavedCoins()
{
    const DataManager* data = DataManager::instance();
    return data ? data->saveData().GetCoins() : 0;
}

void HUD::OnEnable()
{
    if (!m_started) {
        SetUp();
    }
}

void HUD::SetUp()
{
    // Set before Hide, which would otherwise only note the wish again and leave the container
    // showing.
    m_started = true;
    ShowCoins(SavedCoins());
    if (m_hideOnStart) {
        Hide();
    } else {
        UpdateCamera();
    }
}

void HUD::Show()
{
    m_hideOnStart = false;
    if (GameObject* c = container.get()) {
        c->SetActive(true);
    }
    UpdateCamera();
}

void HUD::Hide()
{
    // Before the set-up the request is just remembered; a Show in between cancels it.
    if (!m_started) {
        m_hideOnStart = true;
        return;
    }
    if (GameObject* c = container.get()) {
        c->SetActive(false);
    }
    UpdateCamera();
}

bool HUD::IsVisible() const
{
    const GameObject* c = container.get();
    return c && c->activeSelf();
}

void HUD::UpdateCamera()
{
    if (Camera* camera = exclusiveCamera.get()) {
        camera->gameObject().SetActive(IsVisible());
    }
}

bool HUD::isCounting() const { return m_count && runtime().sequences().IsRunning(m_count); }

void HUD::Announce() { EventHandler::HUDAnimatedRefreshFinishes(); }

void HUD::Refresh()
{
    // A count cut short is still announced, so nobody waiting for it is left hanging.
    if (isCounting()) {
        StopSequence(m_count);
        m_count = {};
        Announce();
    }
    ShowCoins(SavedCoins());
}

void HUD::AnimatedRefresh()
{
    // No announcement here: the new refresh makes its own, either just below or when its count
    // ends.
    if (isCounting()) {
        StopSequence(m_count);
        m_count = {};
    }
    const int target = SavedCoins();
    if (target == m_coins) {
        Announce();
        return;
    }
    m_count = StartSequence(Count(target));
}

Sequence HUD::Count(int target)
{
    const int current = m_coins;
    if (target > current) {
        // A gap smaller than the frame count divides to 0, so the step is at least 1 and the loop
        // ends; `min` stops the last step at the target.
        const int step = std::max(1, (target - current) / INCREMENT_ANIMATION_FRAMES);
        int frame = 0;
        int shown = current;
        while (shown < target) {
            if (frame == 0) {
                if (AudioController* audio = AudioController::instance()) {
                    audio->Play(GameSound::CoinPickup);
                }
            }
            // The sound plays on the first frame and then once every ANIMATION_SOUND_SKIP_FRAMES +
            // 1 frames.
            frame = frame >= ANIMATION_SOUND_SKIP_FRAMES ? 0 : frame + 1;
            shown = std::min(target, shown + step);
            ShowCoins(shown);
            co_await NextFrame();
        }
    } else if (target < current) {
        const int step = std::max(1, std::abs((target - current) / DECREMENT_ANIMATION_FRAMES));
        int shown = current;
        while (shown > target) {
            shown = std::max(target, shown - step);
            ShowCoins(shown);
            co_await NextFrame();
        }
    } else {
        ShowCoins(target);
    }
    // Cleared first, so that a listener asking for another refresh does not stop the sequence it
    // is being called from.
    m_count = {};
    Announce();
}

void HUD::ShowCoins(int coins)
{
    m_coins = coins;
    if (TextRenderer* text = coinsText.get()) {
        text->SetText(Tools::GetCommasFormattedNumber(coins));
    }
}

} // namespace kelvane
