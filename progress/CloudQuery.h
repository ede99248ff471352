#pragma once
#include "platform/objects/Component.h"

namespace kelvane {

// The settings menu's cloud save and load buttons: each first reads the cloud copy, then decides with
// CloudProgressRule whether the device's progress may replace it (save) or it may replace the device's
// (load). Lives on the settings menu's object; it hears the cloud's answers only while enabled.
class CloudQuery : public Cloneable<CloudQuery> {
public:
    enum class Query : int { None = 0, Save = 1, Load = 2 };

    // The save button: with no cloud copy, or one not further on, the record is saved to the cloud.
    void StartSave();
    // The load button: a cloud copy further on (or as far) opens the cloud load message.
    void StartLoad();
    Query query() const { return m_query; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCloudSaveDataPreloaded();
    void OnCloudSaveDataNotFound();

    Query m_query = Query::None;
};

} // namespace kelvane
