#pragma once
#include "platform/objects/Ref.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class MultilanguageFieldFormat;

// "Level W-L failed": retry the level, or go back to the menu.
class LevelFailedMenu : public Cloneable<LevelFailedMenu, Menu> {
public:
    // Scene data.
    Ref<MultilanguageFieldFormat> levelFailedFormat; // arguments: world id, level id
    Ref<ButtonHandler> retryButton;
    Ref<ButtonHandler> menuButton;

    // From the UI controller, after the level-fail analytics event.
    void Show();

    void Awake() override;
};

} // namespace kelvane
