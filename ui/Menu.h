#pragma once
#include <memory>
#include <string>

#include "platform/objects/Component.h"
#include "ui/MultiFader.h"
#include "ui/NavigationData.h"

namespace kelvane {

class MenuAnimationPreset;

// The base of every menu: a fade-in and a fade-out group (never both running at once), the grid of
// buttons handed to the gamepad navigation, and the default fades built from the menu's own sprites
// and texts. Derived menus extend the groups with their own items after SetupFadeAnimations.
//
// The ui log hears of it: "screen NAME open" when a fade-in starts, one "button ..." line per visible,
// clickable button below the menu when the fade-in ends, and "screen NAME closed" when a fade-out ends
// (or the menu goes away while open). NAME is screenName(): the class name without "Menu".
class Menu : public Component {
public:
    static constexpr int MAX_DIFFERENT_ALPHA_LIST_COUNT = 5; // distinct partial alphas among the sprites
    static constexpr float FADE_DURATION = 0.7f;             // seconds of the default fades

    NavigationData* GetNavigationData() { return m_navigationData.get(); }
    // Starts the fade-in (false, logged, without one; false while a fade runs); the navigation grid is
    // handed over with the selection cleared when it starts.
    virtual bool FadeIn(MultiFader::Callback callback = {});
    bool FadeOut(MultiFader::Callback callback = {});
    virtual bool IsAnimationRunning() const;
    // The default fades: every text 0 <-> 1, opaque sprites 0 <-> 1, each other alpha 0 <-> itself.
    virtual void SetupFadeAnimations();
    // One pose item each: Open for the fade-in, Close for the fade-out, over the preset's duration.
    virtual void SetupFadeAnimations(MenuAnimationPreset& preset);
    // Hands the grid to the gamepad controller (a system message puts it over the menus' grids).
    virtual void SendNavigationData(bool clearCurrentSelection);
    void CheckNavigationDataIntegrity() const;

    MultiFader* fadeIn() { return m_fadeIn.get(); }
    MultiFader* fadeOut() { return m_fadeOut.get(); }
    bool isOpen() const { return m_open; }
    // The name the ui log gives the screen: the class name without "Menu" ("Pause", "LevelCleared").
    virtual std::string screenName() const;
    // Writes a "button" line for every visible, clickable button below the menu (fade-in end).
    void LogButtons() const;

    void OnDestroy() override;

protected:
    Menu() = default;
    // A copied menu builds its own fades and grid for its own objects.
    Menu(const Menu& other) : Component(other) {}

    std::unique_ptr<NavigationData> m_navigationData;
    std::unique_ptr<MultiFader> m_fadeIn;
    std::unique_ptr<MultiFader> m_fadeOut;

private:
    bool Run(MultiFader& fader, MultiFader::Callback callback, bool opening);

    bool m_open = false;
};

} // namespace kelvane
