/*
 * Default behaviour used when no other implementation is plugged in: texts go to the log in
 * English, and the loading indicator is the device's busy indicator.
 */
#include "progress/GameServiceMessages.h"

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

void GameServiceMessages::ShowError(const MultilanguageString& text, const MultilanguageString& title)
{
    // An empty English title falls back to "Error", even if the title has text in other languages.
    Log::Warning("[SystemMessage] " + (title.english().empty() ? std::string("Error") : title.english()) + ": " +
                 text.english());
}

void GameServiceMessages::ShowInformation(const MultilanguageString& text)
{
    Log::Info("[SystemMessage] " + text.english());
}

void GameServiceMessages::ShowLoadingIndicator() { Runtime::Current().services().busyIndicator().Start(BusyIndicator::Style::Large); }

void GameServiceMessages::HideLoadingIndicator() { Runtime::Current().services().busyIndicator().Stop(); }

void GameServiceMessages::ShowCloudLoadMessage()
{
    Log::Info("[CloudLoadMessage] The cloud copy may be loaded; waiting for the player to confirm");
}

} // namespace kelvane
