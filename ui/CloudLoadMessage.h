#pragma once
#include <array>
#include <string>

#include "platform/objects/Ref.h"
#include "progress/DataSlot.h"
#include "ui/SystemMessage.h"

namespace kelvane {

class ButtonHandler;
class SaveData;
class Scene;
class TextRenderer;

// The question before a cloud copy replaces the progress on this device: when the copy was saved, its
// play time and coins, and for each difficulty the level its player would go on with, in that
// difficulty's colours. "Load" (only while it is the top message) adopts the copy; the close button keeps
// the progress here.
class CloudLoadMessage : public Cloneable<CloudLoadMessage, SystemMessage> {
public:
    static constexpr int DIFFICULTY_COUNT = 3;

    struct SavedGameInfo {
        Ref<TextRenderer> details; // saved time, time played and coins, one a line
        std::array<Ref<TextRenderer>, DIFFICULTY_COUNT> levels;
    };

    // Scene data.
    Ref<ButtonHandler> loadButton;
    SavedGameInfo saveGameInfo;

    // A new message in `scene` showing `cloud`, open.
    static CloudLoadMessage& Open(Scene& scene, const SaveData& cloud);

    // The level a difficulty's player would go on with: its newest unplayed level, or the catalogue's
    // last level once every level is cleared (never "5--1").
    static DataSlot::LevelID LevelToShow(const DataSlot& slot);
    // "Level 1-3\t(Easy)": the level of `slot` and the difficulty's name without accents, in the current
    // language.
    static std::string LevelLine(const DataSlot& slot, int difficulty);

    std::string screenName() const override { return "CloudLoadMessage"; }
    void Awake() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void SetLevelText(int index, const std::string& text);
};

} // namespace kelvane
