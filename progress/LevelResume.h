#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

class BackgroundFileWriter;
class Runtime;

// A level in the middle of play, as the file "level-resume" in the data folder keeps it, so a game the
// system killed in the background opens that level again where the player left it. Only what a restart
// of the level cannot give back is kept: the bricks still standing (by their cell in the level's grid,
// with their lives, which give their colour and a switch's state, whether they are still invisible, and
// where a moving brick stands), the moving rows' progress, and the play counters. Falling items, beams,
// power-up timers and the balls are not: a resumed level starts with the balls resting on the paddle.
struct LevelResumeState {
    // The version of the layout below; a file of another version is refused.
    static constexpr int LAYOUT_VERSION = 1;
    static constexpr const char* HEADER = "kelvane-level-resume";

    struct Brick {
        int row = 0;
        int column = 0;
        int health = 1;
        bool invisible = false;
        float x = 0.0f; // position in the brick container (world units)
        float y = 0.0f;
    };
    struct Movement {
        int record = 0; // index of the movement record in the level
        int frame = 0;
        int delay = 0;
        bool inverted = false;
        bool sleeping = false;
    };

    std::uint64_t catalogue = 0; // LevelResume::CatalogueId of the catalogue it was played from
    int worldId = 0;
    int levelId = 0;
    int difficulty = 0;
    int score = 0;
    int lives = 0;
    int coins = 0;
    int combo = 0;
    int maxCombo = 0;
    int bricksDestroyed = 0;
    int coinsSpawned = 0;
    int continuesUsed = 0;
    bool lostLives = false;
    double seconds = 0.0; // of play
    std::vector<Brick> bricks;
    std::vector<Movement> movements;

    // The file's text, appended to `out` (cleared first). No allocation when `out` has the room
    // (EncodedSizeBound).
    void Encode(std::string& out) const;
    // The most bytes Encode can write for this many bricks and movements.
    static std::size_t EncodedSizeBound(std::size_t bricks, std::size_t movements);
    // The state of a file's text, or why it cannot be used ("layout version 0, this game reads 1").
    static struct LevelResumeDecoded Decode(std::string_view text);
};

struct LevelResumeDecoded {
    std::optional<LevelResumeState> state;
    std::string error;
};

// The resume file of the run's data folder, and the state waiting to be played. Run-wide (one per
// Runtime). Writes go through a BackgroundFileWriter, so a write costs the frame only the copy of its
// text; every read waits for the writes asked before it.
class LevelResume {
public:
    static constexpr const char* FILE_NAME = "level-resume";

    static LevelResume& Of(Runtime& run);
    static LevelResume& Current();

    // The identity of a catalogue text (FNV-1a, 64 bits): a file from another catalogue is refused.
    static std::uint64_t CatalogueId(std::string_view catalogueText);

    // The state of the file when one can be played with this catalogue; an unusable file (malformed,
    // another layout, another catalogue, a level the catalogue does not have) is logged and removed.
    // `levelExists(world, level)` answers for the catalogue.
    template <class LevelExists>
    std::optional<LevelResumeState> LoadUsable(std::uint64_t catalogue, LevelExists&& levelExists);

    // Makes room for a level of this many bricks and movements, so its writes allocate nothing.
    void Prepare(std::size_t bricks, std::size_t movements);
    // The file is written with `state` (in the background); false without a data folder.
    bool Write(const LevelResumeState& state);
    // The file goes (in the background).
    void Remove();
    // Waits for the writes and removals asked so far.
    void Flush();

    // The state the next level start opens with, set when the player chose to resume; the level start
    // takes it (once).
    void SetPending(LevelResumeState state) { m_pending = std::move(state); }
    const std::optional<LevelResumeState>& pending() const { return m_pending; }
    std::optional<LevelResumeState> TakePending();

    LevelResume() = default;
    ~LevelResume();

private:
    std::optional<LevelResumeState> ReadFile(std::uint64_t catalogue, std::string& refusal);
    void Refuse(const std::string& reason);
    BackgroundFileWriter& FileWriter();

    std::unique_ptr<BackgroundFileWriter> m_writer;
    std::string m_text; // the text being encoded, kept for its capacity
    std::optional<LevelResumeState> m_pending;
};

template <class LevelExists>
std::optional<LevelResumeState> LevelResume::LoadUsable(std::uint64_t catalogue, LevelExists&& levelExists)
{
    std::string refusal;
    std::optional<LevelResumeState> state = ReadFile(catalogue, refusal);
    if (state && !levelExists(state->worldId, state->levelId)) {
        refusal = "level " + std::to_string(state->worldId) + "-" + std::to_string(state->levelId) +
                  " is not in the catalogue";
        state.reset();
    }
    if (!refusal.empty()) {
        Refuse(refusal);
    }
    return state;
}

} // namespace kelvane
