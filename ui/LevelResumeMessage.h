#pragma once
#include "platform/objects/Ref.h"
#include "progress/LevelResume.h"
#include "ui/SystemMessage.h"

namespace kelvane {

class ButtonHandler;
class Scene;

// The question the main menu asks when a level was kept in the middle of play (the app was killed):
// "Resume level W-L?" with resume and discard. Resume opens that level at its difficulty in the kept
// state; discard removes the kept level. The back key does not answer it: one of the two must be chosen.
// A button acts only while this message is the top one.
class LevelResumeMessage : public Cloneable<LevelResumeMessage, SystemMessage> {
public:
    // Scene data.
    Ref<ButtonHandler> resumeButton;
    Ref<ButtonHandler> discardButton;

    // A new message in `scene` for `state`, not yet open.
    static LevelResumeMessage& Create(Scene& scene, LevelResumeState state);
    // The main menu's start: the message, opened, when the data folder keeps a level that can be
    // resumed; null otherwise (an unusable file is logged and removed).
    static LevelResumeMessage* OpenIfKept(Scene& scene);

    void OnResume();
    void OnDiscard();
    const LevelResumeState& state() const { return m_state; }

    std::string screenName() const override { return "LevelResumeMessage"; }
    void Awake() override;
    void RemapReferences(const CloneMap& map) override;

private:
    bool IsActiveMessage() const;

    LevelResumeState m_state;
    bool m_answered = false;
};

} // namespace kelvane
