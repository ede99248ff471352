#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class GameObject;

// The intro scene, the first of the run: starts the game services' sign-in (silently when the setting
// says so), counts the start in "timesRun", shows the logo, sweeps its shine in, and loads the main menu
// in the background. A run started on a level (--level) goes to that level at once instead.
class LogoIntro : public Cloneable<LogoIntro> {
public:
    static constexpr float LOGO_TIME_BEFORE_SHINE = 1.0f;   // seconds of game time
    static constexpr float SHINE_ANIMATION_DURATION = 1.0f; // seconds of game time
    static constexpr float LOGO_TIME_AFTER_SHINE = 1.0f;    // seconds of game time

    // Scene data: the logo's shine, inactive at first.
    Ref<GameObject> shine;
    // The scene loader's next scene is a level chosen at start: load it now, with no logo.
    bool straightToScene = false;

    void Awake() override;
    void Start() override;
    void RemapReferences(const CloneMap& map) override;

private:
    Sequence IntroSequence();
};

} // namespace kelvane
