#include <string>

#include "FuzzTargets.h"
#include "platform/storage/FileStorage.h"
#include "platform/objects/Log.h"
#include "progress/SaveData.h"
#include "progress/Scramble.h"

namespace kelvane::fuzz {
namespace {

// A clear as the game records it: totals, coins, the level's result in the slot, then the save.
void SimulateClear(SaveData& record, std::int64_t bricks)
{
    record.OnLevelCleared(bricks, 12);
    record.AddCoins(25, SaveData::CoinsSource::LevelCleared);
    bool isHighscore = false;
    int previousHighscore = 0;
    record.GetDataSlot(SettingsManager::Difficulty::Normal)
        .SetLevelCleared(1, 1, 3, 1200, 12, true, isHighscore, previousHighscore);
    record.PreSave();
}

} // namespace

// The save record as the game reads and writes it: the input as the save file's text (Base64, the
// scramble, the record), and as the plain record itself; a record read is written, read back the same,
// and survives a simulated clear without losing anything.
void SaveRecordTarget(std::string_view input)
{
    LogCapture log;
    const auto keyText = FileStorage::ReadPath(std::string(KELVANE_SOURCE_DIR) + "/data/scramble_key.txt");
    FUZZ_EXPECT(keyText.has_value());
    const auto key = Scramble::KeyFromResourceText(*keyText);
    FUZZ_EXPECT(key.has_value());

    // Base64 and the scramble give back what they were given.
    const auto bytes = Scramble::Base64Decode(Scramble::Base64Encode(input));
    FUZZ_EXPECT(bytes && *bytes == input);
    if (Scramble::Utf16ToUtf8(Scramble::Utf8ToUtf16(input)) == input) {
        const auto plain = Scramble::Decrypt(Scramble::Encrypt(input, *key), *key);
        FUZZ_EXPECT(plain && *plain == input);
    }

    std::vector<std::string> texts{std::string(input)};
    if (const auto plain = Scramble::Decrypt(input, *key)) {
        texts.push_back(*plain);
    }
    for (const std::string& text : texts) {
        SaveData::ParseResult parsed = SaveData::FromJson(text);
        if (!parsed.record) {
            FUZZ_EXPECT(parsed.error != SaveData::ParseError::None && !parsed.message.empty());
            continue;
        }
        SaveData& record = *parsed.record;
        record.OnAwake();
        const std::string json = record.ToJson();
        const SaveData::ParseResult again = SaveData::FromJson(json);
        FUZZ_EXPECT(again.record.has_value());
        FUZZ_EXPECT(again.record->ToJson() == json);

        const int cleared = record.totalLevelsCleared;
        const std::int64_t bricks = record.totalBricksDestroyed;
        const int coins = record.coins;
        SimulateClear(record, static_cast<std::int64_t>(text.size()));
        FUZZ_EXPECT(record.totalLevelsCleared >= cleared);
        FUZZ_EXPECT(record.totalBricksDestroyed >= bricks);
        FUZZ_EXPECT(record.coins >= coins);
        FUZZ_EXPECT(record.GetDataSlot(SettingsManager::Difficulty::Normal).IsLevelCleared(1, 1));
        const SaveData::ParseResult saved = SaveData::FromJson(record.ToJson());
        FUZZ_EXPECT(saved.record.has_value());
        FUZZ_EXPECT(saved.record->totalLevelsCleared == record.totalLevelsCleared);
        (void)record.CanAskUserToRateUs();
        (void)record.GetStarsAcquiredAll(false);
        (void)record.GetTotalHighscoreAll();
    }
}

} // namespace kelvane::fuzz
