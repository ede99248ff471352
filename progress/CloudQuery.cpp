/*
 * Turns a press of the save or load button into a cloud request and acts on the answer. The press
 * notes its intention in m_query and asks GPGManager for the cloud copy; the reply comes back
 * through an EventHandler event, so the intention has to be remembered until then. The handlers
 * read it to decide what follows: a save to the cloud, an offer to load, or an error message.
 */
#include "progress/CloudQuery.h"

#include "foundation/EventHandler.h"
#include "foundation/ServiceSlot.h"
#include "foundation/TextTable.h"
#include "platform/objects/Log.h"
#include "progress/CloudProgressRule.h"
#include "progress/DataManager.h"
#include "progress/GPGManager.h"
#include "progress/GameServiceMessages.h"

namespace kelvane {

void CloudQuery::OnEnable()
{
    EventHandler::OnCloudSaveDataPreloaded.Subscribe(this, &CloudQuery::OnCloudSaveDataPreloaded);
    EventHandler::OnCloudSaveDataNotFound.Subscribe(this, &CloudQuery::OnCloudSaveDataNotFound);
}

void CloudQuery::OnDisable()
{
    EventHandler::OnCloudSaveDataPreloaded.Unsubscribe(this, &CloudQuery::OnCloudSaveDataPreloaded);
    EventHandler::OnCloudSaveDataNotFound.Unsubscribe(this, &CloudQuery::OnCloudSaveDataNotFound);
}

void CloudQuery::StartSave()
{
    // Set before the request, so the answer finds it however early it arrives.
    m_query = Query::Save;
    // True suppresses the "no savefile" error: for a save, an empty cloud is a normal case,
    // handled in OnCloudSaveDataNotFound.
    GPGManager::instance()->LoadFromCloud(true);
}

void CloudQuery::StartLoad()
{
    m_query = Query::Load;
    GPGManager::instance()->LoadFromCloud(false);
}

void CloudQuery::OnCloudSaveDataNotFound()
{
    if (m_query == Query::Save) {
        m_query = Query::None;
        GPGManager::instance()->SaveToCloud();
    }
    // A load with nothing in the cloud: the manager has shown "No savefile found".
}

void CloudQuery::OnCloudSaveDataPreloaded()
{
    // Taken and cleared first, so one press is acted on once; a preload that finds None here is
    // ignored.
    const Query query = m_query;
    m_query = Query::None;
    if (query == Query::None) {
        return;
    }
    DataManager* data = DataManager::instance();
    const SaveData* cloud = data ? data->cloudSaveData() : nullptr;
    if (!cloud) {
        Log::Error("cloudSaveData is null");
        return;
    }
    GameServiceMessages& messages = ServiceSlot<GameServiceMessages>::Get();
    if (query == Query::Save) {
        if (CloudProgressRule::CanSave(data->saveData(), *cloud)) {
            GPGManager::instance()->SaveToCloud();
        } else {
            messages.ShowError(TextTable::Text("SettingsMenu.unableToSaveMessage"),
                               TextTable::Text("SettingsMenu.unableToSaveTitle"));
        }
        return;
    }
    if (CloudProgressRule::CanLoad(data->saveData(), *cloud)) {
        messages.ShowCloudLoadMessage();
    } else {
        messages.ShowError(TextTable::Text("SettingsMenu.unableToLoadMessage"),
                           TextTable::Text("SettingsMenu.unableToLoadTitle"));
    }
}

} // namespace kelvane
