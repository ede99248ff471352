#pragma once
#include "foundation/Tools.h"
#include "progress/GameServiceMessages.h"

namespace kelvane {

// The quick messages of the utility tools, as system messages of the active scene.
class ToolsSystemMessages final : public Tools::Messages {
public:
    void ShowError(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    void Show(const glm::vec4& titleColor, const std::string& title, const std::string& message) override;
};

// What the game services show: their notes, the loading spinner while a cloud request runs, and the
// confirmation that loads a cloud copy (its saved time, coins, play time and newest level per difficulty).
class GameServiceSystemMessages final : public GameServiceMessages {
public:
    void ShowError(const MultilanguageString& text, const MultilanguageString& title = {}) override;
    void ShowInformation(const MultilanguageString& text) override;
    void CloseCurrentMessage() override;
    void ShowLoadingIndicator() override;
    void HideLoadingIndicator() override;
    void ShowCloudLoadMessage() override;
};

// Plugs both into the run (app/ wiring).
void PlugSystemMessages();

} // namespace kelvane
