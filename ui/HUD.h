#pragma once
#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"
#include "platform/objects/SequenceScheduler.h"

namespace kelvane {

class Camera;
class GameObject;
class TextRenderer;

// The player's saved coin total, shown in the menus and during a continue offer (hidden during play).
// When coins are earned or spent the number counts to the new total instead of jumping, and the event hub's
// HUDAnimatedRefreshFinishes tells the rest of the interface when the count is over.
class HUD : public Singleton<HUD> {
public:
    static constexpr int INCREMENT_ANIMATION_FRAMES = 200;
    static constexpr int DECREMENT_ANIMATION_FRAMES = 50;
    static constexpr int ANIMATION_SOUND_SKIP_FRAMES = 2;

    // Scene data.
    Ref<Camera> exclusiveCamera; // renders only the HUD; may be absent
    Ref<GameObject> container;   // the HUD's visuals; the HUD shows while it is active
    Ref<TextRenderer> coinsText;

    void Show();
    // Before the HUD is set up, only remembered: the last of Show and Hide wins.
    void Hide();
    bool IsVisible() const;
    // Stops a count (announcing its end) and shows the saved total at once.
    void Refresh();
    // Counts from the number shown to the saved total.
    void AnimatedRefresh();
    int shownCoins() const { return m_coins; }
    bool isCounting() const;

    void OnEnable() override;

private:
    void SetUp();
    void UpdateCamera();
    void ShowCoins(int coins);
    static int SavedCoins();
    Sequence Count(int target);
    void Announce();

    int m_coins = 0;
    SequenceHandle m_count;
    bool m_started = false;
    bool m_hideOnStart = false;
};

} // namespace kelvane
