/*
 * Checks the text that stores a half-played level and the file that holds it. The first tests work
 * in memory: a sample state is encoded and decoded again, then single pieces of its text are
 * damaged to see each refusal with its reason. The others go through the run's LevelResume and a
 * temporary folder, calling Flush before they look at the outcome of a write or removal. Loading
 * also compares the catalogue and asks a callback whether the level exists, and a file refused
 * there is deleted.
 */
#include <gtest/gtest.h>

#include <string>

#include "RunFixture.h"
#include "TempFolder.h"
#include "platform/objects/Log.h"
#include "progress/LevelResume.h"

namespace kelvane::test {
namespace {

// The damage cases below search the encoded text for pieces such as "score 1840" or "brick 0 4 2 0
// -1.125". If a number here changes without them, the search finds nothing and
// std::string::replace throws.
LevelResumeState SampleState()
{
    LevelResumeState state;
    state.catalogue = 0x8d1f0c3a99e2b417ull;
    state.worldId = 1;
    state.levelId = 3;
    state.difficulty = 2;
    state.score = 1840;
    state.lives = 2;
    state.coins = 7;
    state.combo = 3;
    state.maxCombo = 9;
    state.bricksDestroyed = 14;
    state.coinsSpawned = 11;
    state.continuesUsed = 1;
    state.lostLives = true;
    state.seconds = 20.016666;
    // Row, column, health, invisible, x and y. The first brick's coordinates are exact in binary
    // and so have a short, predictable text; 0.3333333f is not and puts the round trip to the
    // test.
    state.bricks = {{0, 4, 2, false, -1.125f, -0.1875f}, {3, 7, 1, true, 0.3333333f, -2.4f}};
    // The two flags are set the opposite way in each entry, so mixing them up would show.
    state.movements = {{0, 17, 0, true, false}, {2, 3, 40, false, true}};
    return state;
}

TEST(LevelResumeState, ReadsBackWhatItWrites)
{
    const LevelResumeState state = SampleState();
    std::string text;
    text.reserve(LevelResumeState::EncodedSizeBound(state.bricks.size(), state.movements.size()));
    // Read back because reserve may give more than it was asked for; any later growth means the
    // bound was too small.
    const std::size_t capacity = text.capacity();
    state.Encode(text);
    EXPECT_EQ(text.capacity(), capacity) << "the text outgrew the room made for it";
    EXPECT_EQ(text.rfind("kelvane-level-resume 1\n", 0), 0u) << text;

    std::string windows;
    // Turns each line feed into a carriage return and line feed, as an editor on Windows may do.
    for (const char c : text) {
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_TRUE(LevelResumeState::Decode(windows).state) << "Windows line ends read as well";

    const LevelResumeDecoded decoded = LevelResumeState::Decode(text);
    ASSERT_TRUE(decoded.state) << decoded.error;
    const LevelResumeState& back = *decoded.state;
    EXPECT_EQ(back.catalogue, state.catalogue);
    EXPECT_EQ(back.worldId, 1);
    EXPECT_EQ(back.levelId, 3);
    EXPECT_EQ(back.difficulty, 2);
    EXPECT_EQ(back.score, 1840);
    EXPECT_EQ(back.lives, 2);
    EXPECT_EQ(back.coins, 7);
    EXPECT_EQ(back.combo, 3);
    EXPECT_EQ(back.maxCombo, 9);
    EXPECT_EQ(back.bricksDestroyed, 14);
    EXPECT_EQ(back.coinsSpawned, 11);
    EXPECT_EQ(back.continuesUsed, 1);
    EXPECT_TRUE(back.lostLives);
    // Compared exactly, not within a tolerance: the double must survive as text without losing a
    // digit.
    EXPECT_EQ(back.seconds, state.seconds);
    ASSERT_EQ(back.bricks.size(), 2u);
    EXPECT_EQ(back.bricks[1].row, 3);
    EXPECT_EQ(back.bricks[1].column, 7);
    EXPECT_EQ(back.bricks[1].health, 1);
    EXPECT_TRUE(back.bricks[1].invisible);
    EXPECT_EQ(back.bricks[1].x, state.bricks[1].x); // exact: positions are written in shortest round-trip form
    EXPECT_EQ(back.bricks[1].y, state.bricks[1].y);
    ASSERT_EQ(back.movements.size(), 2u);
    EXPECT_EQ(back.movements[0].frame, 17);
    EXPECT_TRUE(back.movements[0].inverted);
    EXPECT_EQ(back.movements[1].delay, 40);
    EXPECT_TRUE(back.movements[1].sleeping);
}

TEST(LevelResumeState, RefusesTextsItCannotTrust)
{
    std::string whole;
    SampleState().Encode(whole);
    // Works on a copy and changes the first match only, so each case differs from a good text in
    // one place.
    const auto replaced = [&whole](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The reason tells parsing from checking. 99999999999 does not fit the score's type and is
    // malformed, while 2147483647 parses and then fails the range check. A "nan" and a surplus
    // field are malformed as well; a brick with health 0 reads well but is out of range.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "empty file"},
        {replaced("kelvane-level-resume 1", "kelvane-level-resume 0"), "layout version 0, this game reads 1"},
        {replaced("kelvane-level-resume 1", "data 1"), "not a level-resume file"},
        {whole.substr(0, whole.size() / 2), "cut short"},
        {replaced("score 1840", "score 18x0"), "malformed record"},
        {replaced("score 1840", "score -5"), "out of range"},
        {replaced("score 1840", "score 99999999999"), "malformed record"},
        {replaced("score 1840", "score 2147483647"), "out of range"}, // the next points would overflow it
        {replaced("lives 2", "lives 100000"), "out of range"},
        {replaced("seconds 20.016666", "seconds 1e300"), "out of range"},
        {replaced("brick 0 4 2 0 -1.125", "brick 0 4 2 0 1e30"), "out of range"}, // out of the ball's reach
        {replaced("brick 0 4 2 0 -1.125 -0.1875", "brick 0 4 2 0 -1.125 -25"), "out of range"},
        {replaced("difficulty 2", "difficulty 3"), "out of range"},
        {replaced("lostlives 1", "lostlives 2"), "malformed record"},
        {replaced("brick 0 4 2 0", "brick 0 4 0 0"), "out of range"},
        {replaced("brick 0 4 2 0 -1.125 -0.1875", "brick 0 4 2 0 nan -0.1875"), "malformed record"},
        {replaced("score 1840", "score 1840 12"), "malformed record"},
        {replaced("score 1840", "bonus 3"), "unknown record"},
        {whole + "score 1\n", "text after the end"},
    };
    for (const auto& c : cases) {
        const LevelResumeDecoded decoded = LevelResumeState::Decode(c.text);
        EXPECT_FALSE(decoded.state) << c.text;
        // Only part of the error has to match, so it may carry further detail.
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error << "\n" << c.text;
    }
}

// Made before the run that uses it.
struct DataFolder {
    TempFolder data;
};

// The run's resume file in a data folder of its own.
class LevelResumeFile : protected DataFolder, public RunFixture {
protected:
    // DataFolder is the first base, so the folder is ready when its path is taken for the run's
    // options.
    LevelResumeFile() : RunFixture(Options(data)) {}
    static Runtime::Options Options(const TempFolder& folder)
    {
        Runtime::Options options;
        options.persistentDataDir = folder.path();
        return options;
    }
    // By default the catalogue matches the sample. The callback knows world 1 with levels 1 to 10,
    // so the sample's 1-3 is accepted and 4-2 is not.
    std::optional<LevelResumeState> Load(std::uint64_t catalogue = SampleState().catalogue)
    {
        return LevelResume::Current().LoadUsable(catalogue, [](int world, int level) {
            return world == 1 && level >= 1 && level <= 10;
        });
    }
    bool Warned(const std::string& what) const
    {
        for (const auto& line : log.Lines()) {
            // Tag and text must stand in the same line, so a message from elsewhere does not
            // count.
            if (line.text.find("[LevelResume]") != std::string::npos && line.text.find(what) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LevelResumeFile, KeepsTheNewestRequestInOrder)
{
    LevelResume& file = LevelResume::Current();
    LevelResumeState state = SampleState();
    file.Prepare(state.bricks.size(), state.movements.size());
    ASSERT_TRUE(file.Write(state));
    // Asked before any flush, so the write may still be waiting; it must not bring the file back
    // afterwards.
    file.Remove();
    file.Flush();
    EXPECT_FALSE(data.Exists(LevelResume::FILE_NAME)) << "a removal asked after a write must win";

    state.score = 2000;
    file.Write(state);
    state.score = 2100;
    file.Write(state);
    file.Flush();
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    // Of two writes in a row the later one counts, 2100 and not 2000.
    EXPECT_EQ(loaded->score, 2100);
    EXPECT_FALSE(data.Exists(std::string(LevelResume::FILE_NAME) + ".tmp"));
}

TEST_F(LevelResumeFile, RemovesAFileThatCannotBeResumedWithALogLine)
{
    std::string whole;
    SampleState().Encode(whole);
    std::string older = whole;
    older.replace(0, std::string("kelvane-level-resume 1").size(), "kelvane-level-resume 0");
    std::string unknownLevel = whole;
    // "level 1 3" is nine characters long. The result is still a well-formed text, so only the
    // callback can refuse it.
    unknownLevel.replace(unknownLevel.find("level 1 3"), 9, "level 4 2");
    const struct {
        std::string text;
        std::uint64_t catalogue;
        const char* logged;
    } cases[] = {
        {older, SampleState().catalogue, "layout version 0"},
        {"kelvane-level-resume 1\nscore\n", SampleState().catalogue, "malformed"},
        {whole, 0x1234, "another level catalogue"},
        {unknownLevel, SampleState().catalogue, "level 4-2 is not in the catalogue"},
    };
    for (const auto& c : cases) {
        data.WriteFile(LevelResume::FILE_NAME, c.text);
        // Clears the lines of the previous case, so that Warned sees only this one's.
        log.Clear();
        EXPECT_FALSE(Load(c.catalogue)) << c.logged;
        EXPECT_TRUE(Warned(c.logged)) << c.logged;
        EXPECT_FALSE(data.Exists(LevelResume::FILE_NAME)) << c.logged;
    }
    // No file at all is no news.
    log.Clear();
    EXPECT_FALSE(Load());
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
} // namespace kelvane::test
