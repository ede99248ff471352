#pragma once
#include <functional>

#include "platform/objects/Ref.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class Scene;

// The main menu's "Quit the game?" confirmation: yes ends the run, no calls the back callback the main
// menu gives it (which closes this menu). The gamepad sees one row: no, yes.
class QuitMenu : public Cloneable<QuitMenu, Menu> {
public:
    // Scene data.
    Ref<ButtonHandler> yesButton;
    Ref<ButtonHandler> noButton;

    void SetBackButtonCallback(std::function<void()> callback);

    void Awake() override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::function<void()> m_backButtonCallback;
};

} // namespace kelvane
