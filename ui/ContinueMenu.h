#pragma once
#include "platform/objects/Ref.h"
#include "platform/objects/SequenceScheduler.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class TextRenderer;

// The offer after the last ball is lost: one continue per level for saved coins, with a nine-second
// countdown. Paying counts the saved coins down on the HUD, holds half a second so the player reads the
// balance, then resumes the level with a new ball; letting the countdown run out or closing the menu leads
// to the level-failed menu.
class ContinueMenu : public Cloneable<ContinueMenu, Menu> {
public:
    static constexpr int CONTINUE_PRICE = 1000; // saved coins
    static constexpr int TIMEOUT_SECONDS = 9;
    static constexpr int CONTINUE_OPTION_MAXIMUM_TIMES = 1;
    static constexpr float SECONDS_DELAY_BEFORE_CLOSING_TO_LET_USER_READ_COINS_BALANCE = 0.5f; // real time
    static constexpr float UPDATE_FONT_SIZE_CHANGE = 1.5f;
    static constexpr float UPDATE_FONT_SIZE_CHANGE_DURATION = 0.125f;
    static constexpr float UPDATE_RESTORE_FONT_SIZE_DURATION = 0.05f;

    // Scene data.
    Ref<TextRenderer> priceText;
    Ref<TextRenderer> countdownText;
    Ref<ButtonHandler> closeButton;
    Ref<ButtonHandler> continueButton;

    // Whether the level has a continue left to offer: the game manager counts the continues paid (a
    // resumed level's among them).
    bool CanContinue() const;
    bool IsOpen() const { return m_isOpen; }
    int Countdown() const { return m_countdown; }

    // From the UI controller when the last ball is lost and a continue can be offered.
    void Open();
    // The close button (and the back key): the continue is declined.
    void OnClickClose();
    // The continue button: pays when the saved coins allow, else nothing happens.
    void OnClickContinue();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Busy() const;
    void Close();
    void OnFadeInFinished();
    void OnFadeOutFinished();
    void SetCountdown(int value);
    void OnHUDAnimatedRefreshFinishes();
    Sequence CountdownTimer();
    Sequence HoldThenClose();

    bool m_isOpen = false;
    bool m_paidToContinue = false;
    bool m_waitingForHUDRefresh = false;
    bool m_waitingForUserToReadCoinsBalance = false;
    int m_countdown = TIMEOUT_SECONDS;
    float m_countdownTextDefaultFontSize = 1.0f;
    SequenceHandle m_timer;
    SequenceHandle m_pop;
};

} // namespace kelvane
