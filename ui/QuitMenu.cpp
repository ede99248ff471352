/*
 * Wires the two buttons of a confirmation menu when it wakes and lays out its gamepad row. Each
 * click goes through a Ref to the menu, resolved at click time, so it does nothing if the menu no
 * longer resolves.
 */
#include "ui/QuitMenu.h"

#include <utility>

#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "ui/ButtonHandler.h"

namespace kelvane {

void QuitMenu::SetBackButtonCallback(std::function<void()> callback) { m_backButtonCallback = std::move(callback); }

void QuitMenu::Awake()
{
    SetupFadeAnimations();
    const Ref<QuitMenu> self = refAs<QuitMenu>();
    if (ButtonHandler* yes = yesButton.get()) {
        yes->SetOnClickCallback([self] {
            if (QuitMenu* menu = self.get()) {
                menu->runtime().Quit();
            }
        });
    }
    if (ButtonHandler* no = noButton.get()) {
        no->SetOnClickCallback([self] {
            QuitMenu* menu = self.get();
            // Read at the click, not when bound, so the callback may be set before or after Awake;
            // with none set, the button does nothing.
            if (menu && menu->m_backButtonCallback) {
                menu->m_backButtonCallback();
            }
        });
    }
    m_navigationData = std::make_unique<NavigationData>();
    std::vector<ButtonHandler*> row;
    for (const Ref<ButtonHandler>& button : {noButton, yesButton}) {
        if (ButtonHandler* handler = button.get()) {
            row.push_back(handler);
        }
    }
    m_navigationData->Add(row);
}

void QuitMenu::RemapReferences(const CloneMap& map)
{
    yesButton = map.Map(yesButton);
    noButton = map.Map(noButton);
}

} // namespace kelvane
