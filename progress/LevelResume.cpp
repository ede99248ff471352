/*
 * Turns a level in the middle of play into line-based text and back, and looks after the one file
 * that holds it. Encode writes through Writer; Decode splits the text into lines, reads them with
 * Line, and hands back a state only when the whole text passes its checks. Write and Remove go to
 * a background writer, which ReadFile flushes before it touches storage. A refusal reason set by
 * ReadFile leads LoadUsable to Refuse, which logs it and deletes the file.
 */
#include "progress/LevelResume.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/storage/BackgroundFileWriter.h"
#include "platform/storage/FileStorage.h"

namespace kelvane {
namespace {

// The text, one record a line: "KEY VALUE..." with numbers in the C locale; the last line is "end", so a
// text cut short is told from a whole one.
//
//   kelvane-level-resume 1
//   catalogue 8d1f0c3a99e2b417
//   level 1 3
//   difficulty 1
//   score 1840
//   ...
//   brick ROW COLUMN HEALTH INVISIBLE X Y
//   movement RECORD FRAME DELAY INVERTED SLEEPING
//   end

class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) { m_out.clear(); }

    Writer& Word(const char* word)
    {
        if (!m_lineStart) {
            m_out.push_back(' ');
        }
        m_out.append(word);
        m_lineStart = false;
        return *this;
    }
    template <class Number>
    Writer& Value(Number value)
    {
        // to_chars writes no terminator, so the end pointer it returns bounds the text. For a
        // float or double it picks the shortest form that reads back to the same value, which
        // keeps positions and seconds exact across a save.
        char buffer[48];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return Chars(buffer, result.ptr);
    }
    Writer& Hex(std::uint64_t value)
    {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
        return Chars(buffer, result.ptr);
    }
    void EndLine()
    {
        m_out.push_back('\n');
        m_lineStart = true;
    }

private:
    Writer& Chars(const char* begin, const char* end)
    {
        if (!m_lineStart) {
            m_out.push_back(' ');
        }
        m_out.append(begin, end);
        m_lineStart = false;
        return *this;
    }

    std::string& m_out;
    bool m_lineStart = true;
};

// Reads the words of one line.
class Line {
public:
    explicit Line(std::string_view text) : m_rest(text) {}

    std::string_view Word()
    {
        while (!m_rest.empty() && m_rest.front() == ' ') {
            m_rest.remove_prefix(1);
        }
        // Without a further space find gives npos, and the minimum turns that into the rest of the
        // line, so remove_prefix never goes past the end.
        const std::size_t end = std::min(m_rest.find(' '), m_rest.size());
        const std::string_view word = m_rest.substr(0, end);
        m_rest.remove_prefix(end);
        return word;
    }
    // Takes the next word as a number and succeeds only if the number fills the whole word: "12"
    // passes, "12x" stops early and fails, and a value too large for the type fails too. The base
    // matters to integers only.
    template <class Number>
    bool Read(Number& value, int base = 10)
    {
        const std::string_view word = Word();
        if (word.empty()) {
            return false;
        }
        std::from_chars_result result;
        if constexpr (std::is_floating_point_v<Number>) {
            result = std::from_chars(word.data(), word.data() + word.size(), value);
            // from_chars accepts "inf" and "nan", which no position or time may be.
            if (result.ec == std::errc() && !std::isfinite(value)) {
                return false;
            }
        } else {
            result = std::from_chars(word.data(), word.data() + word.size(), value, base);
        }
        return result.ec == std::errc() && result.ptr == word.data() + word.size();
    }
    bool ReadFlag(bool& flag)
    {
        int value = 0;
        if (!Read(value) || (value != 0 && value != 1)) {
            return false;
        }
        flag = value == 1;
        return true;
    }
    // Consumes a word to find out, so it belongs after the last field has been read.
    bool AtEnd() { return Word().empty(); }

private:
    std::string_view m_rest;
};

constexpr std::size_t LINE_BOUND = 96; // the longest line, with room to spare

// What a played level can reach, with room to spare; a file beyond it was not written by the game (and
// could overflow a score, or put a brick out of the ball's reach for good).
constexpr int MAX_COUNT = 1'000'000'000; // score, coins, combo, bricks destroyed, coins released
constexpr int MAX_LIVES = 999;
constexpr int MAX_CONTINUES = 99;
constexpr int MAX_GRID = 1000;         // rows, columns, lives of a brick, movement records
constexpr float FIELD_REACH = 20.0f;   // world units from the brick container (the view is 16 tall, at most 12 wide)
constexpr double MAX_SECONDS = 1.0e7; // of play

template <class Number>
bool Within(Number value, Number low, Number high)
{
    return value >= low && value <= high;
}

} // namespace

std::size_t LevelResumeState::EncodedSizeBound(std::size_t bricks, std::size_t movements)
{
    // Encode writes 15 lines besides the bricks and movements, so 20 leaves a margin. For 50
    // bricks and 2 movements the bound is (20 + 50 + 2) * 96 = 6912 bytes.
    return (20 + bricks + movements) * LINE_BOUND;
}

void LevelResumeState::Encode(std::string& out) const
{
    Writer w(out);
    w.Word(HEADER).Value(LAYOUT_VERSION).EndLine();
    w.Word("catalogue").Hex(catalogue).EndLine();
    w.Word("level").Value(worldId).Value(levelId).EndLine();
    w.Word("difficulty").Value(difficulty).EndLine();
    w.Word("score").Value(score).EndLine();
    w.Word("lives").Value(lives).EndLine();
    w.Word("coins").Value(coins).EndLine();
    w.Word("combo").Value(combo).EndLine();
    w.Word("maxcombo").Value(maxCombo).EndLine();
    w.Word("destroyed").Value(bricksDestroyed).EndLine();
    w.Word("coinsspawned").Value(coinsSpawned).EndLine();
    w.Word("continues").Value(continuesUsed).EndLine();
    w.Word("lostlives").Value(lostLives ? 1 : 0).EndLine();
    w.Word("seconds").Value(seconds).EndLine();
    for (const Brick& b : bricks) {
        // The order of the values must match the reads in Decode, since the line carries no field
        // names.
        w.Word("brick").Value(b.row).Value(b.column).Value(b.health).Value(b.invisible ? 1 : 0).Value(b.x).Value(b.y);
        w.EndLine();
    }
    for (const Movement& m : movements) {
        w.Word("movement").Value(m.record).Value(m.frame).Value(m.delay).Value(m.inverted ? 1 : 0);
        w.Value(m.sleeping ? 1 : 0).EndLine();
    }
    w.Word("end").EndLine();
}

// Fills a local state and moves it into the result at the very end, so a failure at any line
// leaves decoded.state empty and only error set. Records between the header and the end line may
// come in any order; a counter whose line is absent keeps its default.
LevelResumeDecoded LevelResumeState::Decode(std::string_view text)
{
    LevelResumeDecoded decoded;
    LevelResumeState state;
    bool sawHeader = false;
    bool sawEnd = false;
    bool sawLevel = false;
    bool sawCatalogue = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view lineText = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!lineText.empty() && lineText.back() == '\r') {
            lineText.remove_suffix(1); // a file an editor saved with Windows line ends
        }
        ++lineNumber;
        const auto fail = [&decoded, lineNumber, lineText](const char* why) {
            decoded.error = std::string(why) + " (line " + std::to_string(lineNumber) + ": \"" +
                            std::string(lineText.substr(0, 60)) + "\")";
            return decoded;
        };
        if (sawEnd) {
            return fail("text after the end");
        }
        Line line(lineText);
        const std::string_view key = line.Word();
        // The first line has to be the header, and its version is checked before any other record
        // is read, as another layout may give the same keys a different meaning. Version 2 would
        // be refused with "layout version 2, this game reads 1".
        if (!sawHeader) {
            int version = 0;
            if (key != HEADER || !line.Read(version) || !line.AtEnd()) {
                return fail("not a level-resume file");
            }
            if (version != LAYOUT_VERSION) {
                decoded.error = "layout version " + std::to_string(version) + ", this game reads " +
                                std::to_string(LAYOUT_VERSION);
                return decoded;
            }
            sawHeader = true;
            continue;
        }
        // A branch only notes its outcome here; the checks after the chain turn it into an error.
        // Range checks may run on a value whose read failed, which does no harm since ok is tested
        // first and such a line is reported as malformed.
        bool ok = true;
        bool bounded = true;
        if (key == "catalogue") {
            ok = line.Read(state.catalogue, 16);
            sawCatalogue = ok;
        } else if (key == "level") {
            ok = line.Read(state.worldId) && line.Read(state.levelId);
            bounded = Within(state.worldId, 1, MAX_GRID) && Within(state.levelId, 1, MAX_GRID);
            sawLevel = ok;
        } else if (key == "difficulty") {
            ok = line.Read(state.difficulty);
            bounded = Within(state.difficulty, 0, 2);
        } else if (key == "score") {
            ok = line.Read(state.score);
            bounded = Within(state.score, 0, MAX_COUNT);
        } else if (key == "lives") {
            ok = line.Read(state.lives);
            bounded = Within(state.lives, 0, MAX_LIVES);
        } else if (key == "coins") {
            ok = line.Read(state.coins);
            bounded = Within(state.coins, 0, MAX_COUNT);
        } else if (key == "combo") {
            ok = line.Read(state.combo);
            bounded = Within(state.combo, 0, MAX_COUNT);
        } else if (key == "maxcombo") {
            ok = line.Read(state.maxCombo);
            bounded = Within(state.maxCombo, 0, MAX_COUNT);
        } else if (key == "destroyed") {
            ok = line.Read(state.bricksDestroyed);
            bounded = Within(state.bricksDestroyed, 0, MAX_COUNT);
        } else if (key == "coinsspawned") {
            ok = line.Read(state.coinsSpawned);
            bounded = Within(state.coinsSpawned, 0, MAX_COUNT);
        } else if (key == "continues") {
            ok = line.Read(state.continuesUsed);
            bounded = Within(state.continuesUsed, 0, MAX_CONTINUES);
        } else if (key == "lostlives") {
            ok = line.ReadFlag(state.lostLives);
        } else if (key == "seconds") {
            ok = line.Read(state.seconds);
            bounded = Within(state.seconds, 0.0, MAX_SECONDS);
        } else if (key == "brick") {
            Brick b;
            ok = line.Read(b.row) && line.Read(b.column) && line.Read(b.health) && line.ReadFlag(b.invisible) &&
                 line.Read(b.x) && line.Read(b.y);
            bounded = Within(b.row, 0, MAX_GRID) && Within(b.column, 0, MAX_GRID) && Within(b.health, 1, MAX_GRID) &&
                      Within(b.x, -FIELD_REACH, FIELD_REACH) && Within(b.y, -FIELD_REACH, FIELD_REACH);
            state.bricks.push_back(b);
        } else if (key == "movement") {
            Movement m;
            ok = line.Read(m.record) && line.Read(m.frame) && line.Read(m.delay) && line.ReadFlag(m.inverted) &&
                 line.ReadFlag(m.sleeping);
            bounded = Within(m.record, 0, MAX_GRID) && Within(m.frame, 0, MAX_COUNT) && Within(m.delay, 0, MAX_COUNT);
            state.movements.push_back(m);
        } else if (key == "end") {
            sawEnd = true;
        } else {
            return fail("unknown record");
        }
        // Leftover words count as malformed too, so "lives 3 4" is refused instead of being read
        // as 3.
        if (!ok || !line.AtEnd()) {
            return fail("malformed record");
        }
        if (!bounded) {
            return fail("a value out of range");
        }
    }
    if (!sawHeader) {
        decoded.error = "empty file";
        return decoded;
    }
    if (!sawEnd) {
        decoded.error = "the file is cut short (no end line)";
        return decoded;
    }
    if (!sawLevel || !sawCatalogue) {
        decoded.error = "no level or catalogue line";
        return decoded;
    }
    if (state.bricks.empty()) {
        decoded.error = "no brick left standing";
        return decoded;
    }
    decoded.state = std::move(state);
    return decoded;
}

// ---- the file of the run ----

LevelResume& LevelResume::Of(Runtime& run) { return run.Extension<LevelResume>(); }
LevelResume& LevelResume::Current() { return Of(Runtime::Current()); }

// Defined here, where BackgroundFileWriter is complete: the header only declares it, and
// unique_ptr needs the full type to delete it.
LevelResume::~LevelResume() = default;

std::uint64_t LevelResume::CatalogueId(std::string_view catalogueText)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : catalogueText) {
        // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed,
        // which would give another hash. The multiplication wraps modulo 2^64, as FNV-1a expects.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Creates the writer on first use. Until something is prepared, written or removed there is none,
// and Flush takes that null to mean there is nothing to wait for.
BackgroundFileWriter& LevelResume::FileWriter()
{
    if (!m_writer) {
        m_writer = std::make_unique<BackgroundFileWriter>(Runtime::Current().storage(), FILE_NAME, 0);
    }
    return *m_writer;
}

void LevelResume::Prepare(std::size_t bricks, std::size_t movements)
{
    const std::size_t bound = LevelResumeState::EncodedSizeBound(bricks, movements);
    m_text.reserve(bound);
    FileWriter().Reserve(bound);
}

bool LevelResume::Write(const LevelResumeState& state)
{
    BackgroundFileWriter& writer = FileWriter();
    // A background write can fail after its own Write call has returned, so the failure is picked
    // up and logged at a later Write or Flush.
    if (auto error = writer.TakeError()) {
        Log::Error("[LevelResume] The level could not be kept: " + *error);
    }
    state.Encode(m_text);
    return writer.Submit(m_text);
}

void LevelResume::Remove()
{
    if (!Runtime::Current().storage().HasFolder()) {
        return;
    }
    FileWriter().SubmitRemove();
}

void LevelResume::Flush()
{
    if (m_writer) {
        m_writer->Flush();
        if (auto error = m_writer->TakeError()) {
            Log::Error("[LevelResume] The level could not be kept: " + *error);
        }
    }
}

std::optional<LevelResumeState> LevelResume::TakePending()
{
    std::optional<LevelResumeState> taken = std::move(m_pending);
    // Moving from an optional leaves it engaged with a moved-from state, so without the reset
    // pending() would still report a level and a second take would return a hollow one.
    m_pending.reset();
    return taken;
}

std::optional<LevelResumeState> LevelResume::ReadFile(std::uint64_t catalogue, std::string& refusal)
{
    // Waits first, or a queued write or removal could land after the read and the result would be
    // out of date.
    Flush();
    const FileStorage& storage = Runtime::Current().storage();
    if (!storage.Exists(FILE_NAME)) {
        // No file is an ordinary case: refusal stays empty, so LoadUsable neither logs nor removes
        // anything.
        return std::nullopt;
    }
    std::string error;
    const auto text = storage.Read(FILE_NAME, &error);
    if (!text) {
        refusal = error;
        return std::nullopt;
    }
    LevelResumeDecoded decoded = LevelResumeState::Decode(*text);
    if (!decoded.state) {
        refusal = decoded.error;
        return std::nullopt;
    }
    // Bricks and movements are kept as cells and indexes into a level of the catalogue, which may
    // point elsewhere in another one.
    if (decoded.state->catalogue != catalogue) {
        refusal = "it was played with another level catalogue";
        return std::nullopt;
    }
    return std::move(decoded.state);
}

void LevelResume::Refuse(const std::string& reason)
{
    Log::Warning("[LevelResume] The kept level cannot be resumed (" + reason + "); " + FILE_NAME + " is removed");
    // Removes directly, not through the writer. LoadUsable gets here after ReadFile has flushed,
    // so a write queued before the load cannot bring the file back.
    const auto removed = Runtime::Current().storage().Remove(FILE_NAME);
    if (!removed.ok) {
        Log::Error("[LevelResume] " + removed.error);
    }
}

} // namespace kelvane
