/*
 * Stands in for the messages a player would see and keeps them as data for a test to inspect.
 * Calls of every kind append to one common list, which gives their order across kinds, while
 * errors, information texts and cloud load messages are also kept or counted separately.
 */
#pragma once
#include <string>
#include <vector>

#include "progress/GameServiceMessages.h"

namespace kelvane::test {

// What the game-services manager showed, in English, in order; the loading indicator's state.
class RecordingGameServiceMessages : public GameServiceMessages {
public:
    void ShowError(const MultilanguageString& text, const MultilanguageString& title = {}) override
    {
        // The text and its title are pushed together, so errors[i] and errorTitles[i] belong to
        // the same call, even when no title was given.
        errors.push_back(text.english());
        errorTitles.push_back(title.english());
        shown.push_back("error " + text.english());
    }
    void ShowInformation(const MultilanguageString& text) override
    {
        information.push_back(text.english());
        shown.push_back("information " + text.english());
    }
    void CloseCurrentMessage() override { shown.push_back("close"); }
    void ShowLoadingIndicator() override
    {
        loadingShown = true;
        shown.push_back("loading");
    }
    void HideLoadingIndicator() override
    {
        loadingShown = false;
        shown.push_back("loaded");
    }
    void ShowCloudLoadMessage() override { shown.push_back("cloud load message"); ++cloudLoadMessages; }

    std::vector<std::string> errors;
    std::vector<std::string> errorTitles;
    std::vector<std::string> information;
    std::vector<std::string> shown;
    // Holds only the latest state, not a depth: one hide clears it after two shows.
    bool loadingShown = false;
    int cloudLoadMessages = 0;
};

} // namespace kelvane::test
