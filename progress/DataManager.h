#pragma once
#include "progress/LevelClear.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "progress/BrickTables.h"
#include "progress/LevelData.h"
#include "foundation/PersistentSingleton.h"
#include "progress/SaveData.h"

namespace kelvane {

// The run-wide owner of the level catalogue and the player's progress. At its creation it reads the
// scramble key and the catalogue resource "levelData" from the installed data folder, and the save file
// "data" from the persistent data folder (--data-dir, else the platform's per-user folder). It writes the
// live record back on every Save(), and holds the record fetched from the cloud until the player
// decides whether to adopt it.
//
// A save never leaves a broken file: the text goes to a temporary file that is flushed and renamed over
// the old one. A save file that exists but cannot be used (unreadable, not Base64, not a record) is never
// overwritten unseen: the first save moves it aside as "data.unusable-YYYYMMDD-HHMMSS" and warns.
class DataManager : public PersistentSingleton<DataManager> {
public:
    static constexpr const char* LevelFileName = "levelData";
    static constexpr const char* SaveFileName = "data";
    // The middle of the name an unusable save file is kept under, before its local date-time.
    static constexpr const char* UNUSABLE_SAVE_FILE_INFIX = ".unusable-";
    // The middle of the name the save file is kept under when an adopted cloud copy replaces it.
    static constexpr const char* REPLACED_SAVE_FILE_INFIX = ".before-cloud-";
    // The main menu's scene, shown again after a cloud record is adopted.
    static constexpr int DEFAULT_SCENE_INDEX = 2;

    // The persistent data folder and the save file in it.
    const std::string& SaveLocation() const { return m_saveLocation; }
    const std::string& SaveFilePath() const { return m_saveFilePath; }

    // The live record; always present once the data manager is awake.
    SaveData& saveData() { return *m_saveData; }
    const SaveData& saveData() const { return *m_saveData; }
    // The candidate record from the cloud, or null.
    const SaveData* cloudSaveData() const { return m_cloudSaveData.get(); }
    // The level catalogue (empty when the resource was missing, empty or unreadable). The same catalogue
    // answers the save record's questions through ProgressLinks.
    LevelData& levelData() { return *m_levelData; }
    const LevelData& levelData() const { return *m_levelData; }
    // The brick presets, colours and base materials of data/bricks.json, read on first request and kept
    // for the run: every level's game manager starts its tables from a copy.
    const BrickTables::Definitions& brickDefinitions();
    // The catalogue's unscrambled JSON text; empty when it could not be read.
    const std::string& levelDataText() const { return m_levelDataText; }
    // The identity of that text (LevelResume::CatalogueId), which a kept level must match.
    std::uint64_t catalogueId() const { return m_catalogueId; }

    // Writes the live record to the save file; false (logged) when it could not be written, in which
    // case the record in memory is unchanged and the file on disk is the previous one.
    bool Save();
    // Called by the game manager after a cleared level: coins, totals and the level's result in the slot
    // of the current difficulty, then the save.
    LevelClearResult RecordLevelCleared(const LevelClear& clear);

    // Called by the cloud service with the text of the saved game: parses it into the candidate record
    // (raising CloudSaveDataPreloaded). The live record is never touched.
    bool PreloadSaveDataFromCloud(std::string_view data);
    // The player confirmed the load: the candidate replaces the live record as a whole, is saved, and the
    // main menu is loaded so every screen is rebuilt from it. Refused (logged, nothing changed) when the
    // device's progress is further on than the candidate's; the replaced save file is kept as
    // "data.before-cloud-YYYYMMDD-HHMMSS".
    bool LoadSaveDataFromCloud();
    // The live record's plain JSON as the next save would write it (save time and play time brought up to
    // now), without writing anything: the cloud save writes the local file once the cloud has the copy,
    // so a failed cloud save leaves the save file as it was.
    std::string GetSaveDataForCloud() const;

    // The file an unusable save file was moved to by the last save, or empty.
    const std::string& keptAsideSaveFile() const { return m_keptAsideSaveFile; }

protected:
    void AwakeInstance() override;

private:
    void LoadKey();
    void LoadLevelData();
    void LoadSaveData();
    // The plain text of scrambled text; nothing (logged) when it is not Base64.
    std::optional<std::string> Decrypt(std::string_view text) const;
    // Moves an unusable save file aside before a save replaces it; false (logged) when it cannot.
    bool KeepUnusableSaveFile();
    // Copies the save file aside before an adopted cloud copy replaces it; false (logged) when it cannot.
    bool KeepReplacedSaveFile();

    std::string m_saveLocation;
    std::string m_saveFilePath;
    std::optional<std::string> m_key;
    std::string m_levelDataText;
    std::uint64_t m_catalogueId = 0;
    // Shared with ProgressLinks, which may outlive the data manager at the end of a run.
    std::shared_ptr<LevelData> m_levelData = std::make_shared<LevelData>();
    std::optional<BrickTables::Definitions> m_brickDefinitions;
    // Shared: after adoption the candidate and the live record are the same record.
    std::shared_ptr<SaveData> m_saveData = std::make_shared<SaveData>();
    std::shared_ptr<SaveData> m_cloudSaveData;
    bool m_saveFileUnusable = false;
    std::string m_keptAsideSaveFile;
};

} // namespace kelvane
