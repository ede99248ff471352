#pragma once
#include "platform/objects/Ref.h"
#include "ui/SystemMessage.h"

namespace kelvane {

class ButtonHandler;
class Scene;

// The prompt asking the player to rate the game: rate now, remind me later, or close. Making one records
// that the prompt was shown (the rate data sends "RateUsMessageDisplay"). Each answer is stored in the rate
// data and saved at once; a button acts only while this prompt is the top message (a covered prompt's
// buttons do nothing).
class RateUsMessage : public Cloneable<RateUsMessage, SystemMessage> {
public:
    // Scene data.
    Ref<ButtonHandler> rateNowButton;
    Ref<ButtonHandler> remindLaterButton;
    Ref<ButtonHandler> manualCloseButton; // the window's close button

    // A new prompt in `scene`, not yet open.
    static RateUsMessage& Create(Scene& scene);

    void OnRateNow();
    void OnRemindLater();
    void OnManualClose();
    // The back key answers as the close button does.
    void CloseByPlayer() override { OnManualClose(); }

    std::string screenName() const override { return "RateUsMessage"; }
    void Awake() override;
    void RemapReferences(const CloneMap& map) override;

private:
    bool IsActiveMessage() const;
};

} // namespace kelvane
