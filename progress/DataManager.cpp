/*
 * Reads the key, the level catalogue and the save file at start, and afterwards moves progress
 * between memory, disk and the cloud. Both local files pass through Decrypt, while cloud text is
 * plain JSON and is parsed directly. The live record and the cloud candidate stay separate until
 * LoadSaveDataFromCloud makes the candidate the live one. m_saveFileUnusable carries a failed load
 * over to the next Save, which moves the old file aside before it writes.
 */
#include "progress/DataManager.h"

#include "progress/CloudProgressRule.h"
#include "progress/GPGManager.h"
#include "progress/LevelResume.h"

#include "foundation/EventHandler.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/SceneManager.h"
#include "progress/ProgressLinks.h"
#include "progress/Scramble.h"

namespace kelvane {

void DataManager::AwakeInstance()
{
    const FileStorage& storage = Runtime::Current().storage();
    m_saveLocation = storage.folder();
    m_saveFilePath = storage.PathOf(SaveFileName);
    // The key comes first because both loaders decrypt with it. The catalogue precedes the save
    // file because DataSlot works out its newest unplayed level from the catalogue.
    LoadKey();
    LoadLevelData();
    LoadSaveData();
}

void DataManager::LoadKey()
{
    const auto text = Runtime::Current().resources().LoadText(Scramble::KEY_RESOURCE);
    if (!text) {
        Log::Error(std::string("[DataManager] The scramble key ") + Scramble::KEY_RESOURCE +
                   " is missing: progress is neither read nor saved");
        return;
    }
    m_key = Scramble::KeyFromResourceText(*text);
}

std::optional<std::string> DataManager::Decrypt(std::string_view text) const
{
    auto plain = m_key ? Scramble::Decrypt(text, *m_key) : std::nullopt;
    if (!plain) {
        Log::Warning("Savefile has been tampered by user. Unable to decrypt.");
    }
    return plain;
}

void DataManager::LoadLevelData()
{
    m_levelData = std::make_shared<LevelData>();
    // Links the still empty catalogue right away, so ProgressLinks has one even when a return
    // below ends the load. The parsed data is later moved into this same object, so the link stays
    // valid.
    ProgressLinks::Current().catalogue = m_levelData;
    m_levelDataText.clear();
    const auto text = Runtime::Current().resources().LoadText(LevelFileName);
    if (!text) {
        Log::Error("[LoadLevelData] File not found!");
        return;
    }
    if (text->empty()) {
        Log::Error("[LoadLevelData] File is empty!");
        return;
    }
    if (!m_key) {
        return; // already reported with the key
    }
    auto plain = Decrypt(*text);
    if (!plain) {
        return;
    }
    m_levelDataText = std::move(*plain);
    m_catalogueId = LevelResume::CatalogueId(m_levelDataText);
    std::string error;
    auto parsed = LevelData::Parse(m_levelDataText, &error);
    if (!parsed) {
        Log::Error("Unable to load levelData!\n" + error);
        return;
    }
    *m_levelData = std::move(*parsed);
    m_levelData->OnAwake();
}

void DataManager::LoadSaveData()
{
    // Starts with a default record, which stays in use after a failure below as well as on a first
    // run.
    m_saveData = std::make_shared<SaveData>();
    m_saveFileUnusable = false;
    const FileStorage& storage = Runtime::Current().storage();
    // Without a data folder (or a key) nothing is read, so nothing can be lost either.
    if (m_key && !storage.folder().empty() && storage.Exists(SaveFileName)) {
        std::string error;
        const auto text = storage.Read(SaveFileName, &error);
        if (!text) {
            Log::Error("[LoadSaveData] Unable to read the save file: " + error);
            // Without the flag, the next Save would write the defaults over a file that may still
            // hold progress.
            m_saveFileUnusable = true;
        } else if (const auto plain = Decrypt(*text); !plain) {
            m_saveFileUnusable = true;
        } else if (plain->empty()) {
            // An empty file beside an earlier save's leftovers was emptied by accident (a shell that
            // truncated it, a copy cut short): not a first run, so it is kept aside like any unusable file.
            if (storage.Exists(std::string(SaveFileName) + FileStorage::TEMPORARY_SUFFIX) ||
                storage.AnyFileStartingWith(std::string(SaveFileName) + UNUSABLE_SAVE_FILE_INFIX)) {
                // Without such leftovers the flag stays false: an empty file then counts as a
                // first run, and the next save simply overwrites it.
                Log::Warning("[LoadSaveData] The save file is empty beside an earlier save's leftovers; it is "
                             "kept aside at the next save");
                m_saveFileUnusable = true;
            }
        } else {
            auto parsed = SaveData::FromJson(*plain);
            if (parsed.record) {
                m_saveData = std::make_shared<SaveData>(std::move(*parsed.record));
            } else {
                Log::Warning("Unable to load saveData. Using defaults");
                m_saveFileUnusable = true;
            }
        }
    }
    m_saveData->OnAwake();
}

// Clears the flag when the file is gone or has been moved. After a failed rename the flag stays
// set, so Save writes nothing and tries the move again next time.
bool DataManager::KeepUnusableSaveFile()
{
    const FileStorage& storage = Runtime::Current().storage();
    if (!storage.Exists(SaveFileName)) {
        m_saveFileUnusable = false;
        return true;
    }
    const std::string base =
        std::string(SaveFileName) + UNUSABLE_SAVE_FILE_INFIX + Clock::FormatTicksCompact(ProgressLinks::Now());
    std::string keptName = base;
    // Two files kept within the same second would share a name, so a number is added: if the base
    // name is taken, "-2" is tried, then "-3".
    for (int copy = 2; storage.Exists(keptName); ++copy) {
        keptName = base + "-" + std::to_string(copy);
    }
    const auto moved = storage.Rename(SaveFileName, keptName);
    if (!moved.ok) {
        Log::Error("Error saving file !!!  the unusable save file could not be kept aside: " + moved.error);
        return false;
    }
    m_saveFileUnusable = false;
    m_keptAsideSaveFile = storage.PathOf(keptName);
    Log::Warning("[Save] The save file could not be used; it is kept as " + m_keptAsideSaveFile);
    return true;
}

// Copies instead of renaming, so the save file itself stays in place until Save deals with it.
// With no file there is nothing to keep, which counts as success.
bool DataManager::KeepReplacedSaveFile()
{
    const FileStorage& storage = Runtime::Current().storage();
    if (!storage.Exists(SaveFileName)) {
        return true;
    }
    std::string error;
    const std::optional<std::string> bytes = storage.Read(SaveFileName, &error);
    if (!bytes) {
        Log::Error("[LoadSaveDataFromCloud] The save file could not be read to keep it: " + error);
        return false;
    }
    const std::string base =
        std::string(SaveFileName) + REPLACED_SAVE_FILE_INFIX + Clock::FormatTicksCompact(ProgressLinks::Now());
    std::string keptName = base;
    for (int copy = 2; storage.Exists(keptName); ++copy) {
        keptName = base + "-" + std::to_string(copy);
    }
    const auto written = storage.Write(keptName, *bytes);
    if (!written.ok) {
        Log::Error("[LoadSaveDataFromCloud] The save file could not be kept before the cloud copy replaces it: " +
                   written.error);
        return false;
    }
    Log::Info("[LoadSaveDataFromCloud] The progress replaced by the cloud copy is kept as " + storage.PathOf(keptName));
    return true;
}

bool DataManager::Save()
{
    m_saveData->PreSave();
    if (!m_key) {
        Log::Error(std::string("Error saving file !!!  no scramble key (") + Scramble::KEY_RESOURCE + ")");
        return false;
    }
    if (m_saveFileUnusable && !KeepUnusableSaveFile()) {
        return false;
    }
    const auto written =
        Runtime::Current().storage().Write(SaveFileName, Scramble::Encrypt(m_saveData->ToJson(), *m_key));
    if (!written.ok) {
        Log::Error("Error saving file !!!  " + written.error);
        return false;
    }
    return true;
}

// Changes the coins, totals and level entry first and saves once at the end, so a single write
// holds the whole result. SetLevelCleared fills the two highscore fields on a replay; on a first
// clear they keep the values LevelClearResult starts with.
LevelClearResult DataManager::RecordLevelCleared(const LevelClear& clear)
{
    SaveData& record = *m_saveData;
    record.AddCoins(clear.coins, SaveData::CoinsSource::LevelCleared);
    record.OnLevelCleared(clear.bricksDestroyed, clear.maxCombo);
    LevelClearResult result;
    record.GetDataSlot().SetLevelCleared(clear.worldId, clear.levelId, clear.stars, clear.score, clear.maxCombo,
                                         clear.isPerfect, result.isHighscore, result.previousHighscore);
    result.saved = Save();
    return result;
}

bool DataManager::PreloadSaveDataFromCloud(std::string_view data)
{
    // Drops the earlier candidate first, so that after a failure LoadSaveDataFromCloud finds none
    // instead of an outdated one.
    m_cloudSaveData.reset();
    if (data.empty()) {
        Log::Error("Unable to load saveData from cloud: (data string is null or empty)");
        GPGManager::instance()->ShowGameLoadErrorMessage(GPGManager::LoadErrorReason::SaveFileIsEmpty);
        return false;
    }
    auto parsed = SaveData::FromJson(data);
    if (!parsed.record) {
        if (parsed.error == SaveData::ParseError::JsonFormat) {
            Log::Error("Unable to load saveData from cloud (JSON parse error): " + parsed.message);
        } else {
            Log::Error("Unable to load saveData from cloud (Unknown parsing error): " + parsed.message);
        }
        GPGManager::instance()->ShowGameLoadErrorMessage(GPGManager::LoadErrorReason::JSONParsingError);
        return false;
    }
    m_cloudSaveData = std::make_shared<SaveData>(std::move(*parsed.record));
    // The candidate must be stored and awake before the event is raised, because CloudQuery's
    // handler reads it through cloudSaveData() to compare it.
    m_cloudSaveData->OnAwake();
    Log::Info("SaveData from cloud successfully pre-loaded");
    EventHandler::CloudSaveDataPreloaded();
    return true;
}

bool DataManager::LoadSaveDataFromCloud()
{
    if (!m_cloudSaveData) {
        Log::Error("cloudSaveData is null");
        return false;
    }
    // The menu asked the same question before offering the load; the answer must still hold now.
    if (!CloudProgressRule::CanLoad(*m_saveData, *m_cloudSaveData)) {
        Log::Warning("[LoadSaveDataFromCloud] The progress on this device is further on than the cloud copy; "
                     "the cloud copy is not loaded");
        return false;
    }
    // The live record is still untouched here, so a failed backup can refuse the load without
    // losing progress.
    if (!KeepReplacedSaveFile()) {
        return false;
    }
    // Shares the record instead of copying it. A reference taken earlier from saveData() belongs
    // to the old record, which may be gone after this line, so it must be fetched again.
    m_saveData = m_cloudSaveData;
    Save();
    Log::Info("SaveData from cloud successfully loaded (current progress overwritten)");
    // A loader set in ProgressLinks takes precedence over the scene index. With neither available,
    // the adoption still stands and true is returned.
    if (const auto& load = ProgressLinks::Current().loadDefaultScene) {
        load();
    } else if (Runtime::Current().scenes().IsRegistered(DEFAULT_SCENE_INDEX)) {
        Runtime::Current().scenes().LoadScene(DEFAULT_SCENE_INDEX);
    } else {
        Log::Warning("[LoadSaveDataFromCloud] No main menu scene to load");
    }
    return true;
}

std::string DataManager::GetSaveDataForCloud() const
{
    // Works on a copy, because PreSave changes the record and the live one must stay as it is if
    // the cloud save fails.
    SaveData record = *m_saveData;
    record.PreSave();
    return record.ToJson();
}

const BrickTables::Definitions& DataManager::brickDefinitions()
{
    if (!m_brickDefinitions) {
        m_brickDefinitions = BrickTables::LoadDefinitions();
    }
    return *m_brickDefinitions;
}

} // namespace kelvane
