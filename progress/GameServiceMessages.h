#pragma once
#include "foundation/MultilanguageString.h"

namespace kelvane {

// What the game-services manager shows the player: quick system messages and the loading indicator of a
// cloud request. The user interface plugs its system messages in (ServiceSlot<GameServiceMessages>, wired
// in app/); until then messages go to the log and the loading indicator is the device's busy indicator,
// so nothing a request reports is lost.
class GameServiceMessages {
public:
    virtual ~GameServiceMessages() = default;
    // An error message with the error title, or `title` when it is not empty.
    virtual void ShowError(const MultilanguageString& text, const MultilanguageString& title = {});
    virtual void ShowInformation(const MultilanguageString& text);
    // Closes the system message on top, if any (a success closes what the request had left open).
    virtual void CloseCurrentMessage() {}
    // The loading indicator from the start of a cloud request to its last answer.
    virtual void ShowLoadingIndicator();
    virtual void HideLoadingIndicator();
    // The cloud query allowed a load: the message that shows the cloud copy and adopts it when the
    // player confirms (DataManager::LoadSaveDataFromCloud).
    virtual void ShowCloudLoadMessage();
};

} // namespace kelvane
