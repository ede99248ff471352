/*
 * Runs the paid-continue offer from its fade-in to what follows it. Open fades the menu in, and
 * only when that has finished does the countdown start. Paying stops the timer, waits for the
 * HUD's refresh event, holds briefly and closes; declining or running out closes directly. Both
 * ways meet in OnFadeOutFinished, where `m_paidToContinue` picks between resurrecting the game and
 * the level-failed menu.
 */
#include "ui/ContinueMenu.h"

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "ui/ButtonHandler.h"
#include "ui/HUD.h"
#include "ui/NumberStrings.h"
#include "ui/TextTweens.h"
#include "ui/UIController.h"

namespace kelvane {
namespace {
void PlaySound(GameSound sound)
{
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(sound);
    }
}
} // namespace

void ContinueMenu::Awake()
{
    // The default size is read here, before a pop has enlarged the text; Open and SetCountdown
    // both return to it.
    SetupFadeAnimations();
    m_navigationData = std::make_unique<NavigationData>();
    m_navigationData->Add(closeButton.get());
    m_navigationData->Add(continueButton.get());
    CheckNavigationDataIntegrity();
    if (TextRenderer* text = countdownText.get()) {
        m_countdownTextDefaultFontSize = text->fontSize;
        text->SetText(NumberStrings::GetString(TIMEOUT_SECONDS));
    }
    if (TextRenderer* text = priceText.get()) {
        text->SetText(NumberStrings::GetString(CONTINUE_PRICE));
    }
    // The callbacks keep a Ref and test it on each click, so a click that finds no menu does
    // nothing.
    const Ref<ContinueMenu> self = refAs<ContinueMenu>();
    if (ButtonHandler* button = closeButton.get()) {
        button->SetOnClickCallback([self] {
            if (ContinueMenu* menu = self.get()) {
                menu->OnClickClose();
            }
        });
    }
    if (ButtonHandler* button = continueButton.get()) {
        button->SetOnClickCallback([self] {
            if (ContinueMenu* menu = self.get()) {
                menu->OnClickContinue();
            }
        });
    }
}

void ContinueMenu::OnEnable()
{
    EventHandler::OnHUDAnimatedRefreshFinishes.Subscribe(this, &ContinueMenu::OnHUDAnimatedRefreshFinishes);
}

void ContinueMenu::OnDisable()
{
    EventHandler::OnHUDAnimatedRefreshFinishes.Unsubscribe(this, &ContinueMenu::OnHUDAnimatedRefreshFinishes);
}

void ContinueMenu::Open()
{
    PlaySound(GameSound::OnPause);
    if (TextRenderer* text = countdownText.get()) {
        text->fontSize = m_countdownTextDefaultFontSize;
    }
    // `m_paidToContinue` is cleared along with the countdown, so the outcome of an earlier offer
    // cannot decide this one.
    m_countdown = TIMEOUT_SECONDS;
    m_paidToContinue = false;
    gameObject().SetActive(true);
    m_isOpen = true;
    const Ref<ContinueMenu> self = refAs<ContinueMenu>();
    FadeIn([self] {
        if (ContinueMenu* menu = self.get()) {
            menu->OnFadeInFinished();
        }
    });
}

void ContinueMenu::OnFadeInFinished()
{
    if (HUD::IsInstanced() || !FindLiveObjectsOfType<HUD>().empty()) {
        HUD::instance()->Show();
        HUD::instance()->Refresh();
    }
    // Shows the 9 with its sound and pop before the timer waits its first second, so the fade-in
    // takes nothing from the player's time.
    SetCountdown(m_countdown);
    m_timer = StartSequence(CountdownTimer());
}

Sequence ContinueMenu::CountdownTimer()
{
    // From 9 the loop waits nine times and shows 8 down to 0, then closes.
    while (m_countdown > 0) {
        co_await Seconds(1.0f);
        SetCountdown(m_countdown - 1);
    }
    // Cleared before Close, which stops whatever `m_timer` still runs; here that would be this
    // very sequence.
    m_timer = {};
    Close();
}

void ContinueMenu::SetCountdown(int value)
{
    m_countdown = value;
    TextRenderer* text = countdownText.get();
    if (!text) {
        return;
    }
    text->SetText(NumberStrings::GetString(value));
    PlaySound(GameSound::OnSelectButton);
    // A pop cut short can leave the text enlarged, so the size goes back to the default before the
    // next one starts.
    if (runtime().sequences().IsRunning(m_pop)) {
        StopSequence(m_pop);
    }
    text->fontSize = m_countdownTextDefaultFontSize;
    const Ref<TextRenderer> t = text->refAs<TextRenderer>();
    const float size = m_countdownTextDefaultFontSize;
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine, while captures would die with the temporary lambda. A default size of 10 grows to
    // 15 in 0.125 s and is back at 10 after another 0.05 s.
    m_pop = StartSequence([](Ref<TextRenderer> target, float from) -> Sequence {
        {
            Sequence step = TextTweens::LerpFontSize(target, from, from * UPDATE_FONT_SIZE_CHANGE, UPDATE_FONT_SIZE_CHANGE_DURATION);
            co_await std::move(step);
        }
        {
            Sequence step = TextTweens::LerpFontSize(target, from * UPDATE_FONT_SIZE_CHANGE, from, UPDATE_RESTORE_FONT_SIZE_DURATION);
            co_await std::move(step);
        }
    }(t, size));
}

// Holds off both buttons while a payment is being shown or a fade runs, so one offer cannot be
// paid twice.
bool ContinueMenu::Busy() const
{
    return m_waitingForHUDRefresh || m_waitingForUserToReadCoinsBalance || IsAnimationRunning();
}

void ContinueMenu::OnClickClose()
{
    if (!m_isOpen || Busy()) {
        return;
    }
    PlaySound(GameSound::OnClickButton);
    Close();
}

bool ContinueMenu::CanContinue() const
{
    // Without a game manager the count is taken as 0 and the continue is offered; after one paid
    // continue, 1 < 1 fails.
    const int used = GameManager::IsInstanced() ? GameManager::instance()->continuesUsed() : 0;
    return used < CONTINUE_OPTION_MAXIMUM_TIMES;
}

void ContinueMenu::OnClickContinue()
{
    if (!m_isOpen || Busy()) {
        return;
    }
    DataManager* data = DataManager::instance();
    if (!data || !data->saveData().HasEnoughCoins(CONTINUE_PRICE) || !data->saveData().SpendCoins(CONTINUE_PRICE)) {
        return; // the countdown goes on
    }
    // Once paid, the countdown must not close the menu while the HUD is still counting.
    if (runtime().sequences().IsRunning(m_timer)) {
        StopSequence(m_timer);
    }
    m_timer = {};
    PlaySound(GameSound::CoinPickup);
    data->Save();
    m_paidToContinue = true;
    // Set before AnimatedRefresh, which announces its end within the call when the shown coins
    // already match the saved ones; set later, that event would be ignored and the menu would stay
    // busy.
    m_waitingForHUDRefresh = true;
    if (HUD::IsInstanced() || !FindLiveObjectsOfType<HUD>().empty()) {
        HUD::instance()->AnimatedRefresh();
    } else {
        OnHUDAnimatedRefreshFinishes();
    }
}

void ContinueMenu::OnHUDAnimatedRefreshFinishes()
{
    // The HUD announces for other callers too, so only the refresh this menu asked for starts the
    // hold.
    if (!m_waitingForHUDRefresh) {
        return;
    }
    m_waitingForHUDRefresh = false;
    m_waitingForUserToReadCoinsBalance = true;
    StartSequence(HoldThenClose());
}

Sequence ContinueMenu::HoldThenClose()
{
    co_await RealSeconds(SECONDS_DELAY_BEFORE_CLOSING_TO_LET_USER_READ_COINS_BALANCE);
    m_waitingForUserToReadCoinsBalance = false;
    Close();
}

void ContinueMenu::Close()
{
    const Ref<ContinueMenu> self = refAs<ContinueMenu>();
    // When FadeOut returns false, the HUD and the timer are left as they are.
    if (!FadeOut([self] {
            if (ContinueMenu* menu = self.get()) {
                menu->OnFadeOutFinished();
            }
        })) {
        return;
    }
    if (HUD::IsInstanced()) {
        HUD::instance()->Hide();
    }
    if (runtime().sequences().IsRunning(m_timer)) {
        StopSequence(m_timer);
    }
    m_timer = {};
}

void ContinueMenu::OnFadeOutFinished()
{
    gameObject().SetActive(false);
    m_isOpen = false;
    UIController* ui = UIController::IsInstanced() ? UIController::instance() : nullptr;
    if (ui) {
        ui->OnCloseGameOverMenu();
    }
    // The flag is consumed before the game resumes, and the return keeps the level-failed menu
    // from opening over it.
    if (m_paidToContinue) {
        m_paidToContinue = false;
        if (GameManager::IsInstanced()) {
            GameManager::instance()->ResurrectGame();
        }
        return;
    }
    if (ui) {
        ui->ShowLevelFailedMenu();
    }
}

} // namespace kelvane
