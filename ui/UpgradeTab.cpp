/*
 * Shows one category of upgrades as a tab with a name, a counter of levels bought and separate
 * open and closed looks. Init stores the menu, category and kinds, fills in the looks and ends
 * with the tab closed; clicks go to the menu. SetOpen switches containers, text gradient and
 * button colour together, and does nothing when the state is unchanged. The counter is a snapshot,
 * so UpdateCounter must be called again after a level changes.
 */
#include "ui/UpgradeTab.h"

#include "foundation/GamepadController.h"
#include "foundation/TextSubstitution.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/UpgradeConfiguration.h"
#include "ui/ButtonHandler.h"
#include "ui/UpgradesMenu.h"

namespace kelvane {

std::string UpgradeTab::CategoryName(UpgradeCategories category)
{
    // The enum's number is the index into the list of names, so the order of both must match.
    return TextTable::Text("UpgradeTab.UpgradeCategoryNames", static_cast<int>(category)).GetString();
}

void UpgradeTab::Init(UpgradesMenu& menu, UpgradeCategories category, const Configuration& configuration,
                      std::vector<UpgradeTypes> kinds)
{
    m_menu = menu.refAs<UpgradesMenu>();
    m_category = category;
    m_configuration = configuration;
    m_upgrades = std::move(kinds);
    m_initialised = true;
    // Read only once, since ApplyGradient overwrites the title's gradient; a second Init would
    // otherwise take the closed or open look of the moment as the default.
    if (TextRenderer* text = title.get(); text && !m_defaultRead) {
        m_defaultRead = true;
        m_defaultGradient = text->colorGradient;
    }
    if (SpriteRenderer* icon = iconInactive.get()) {
        icon->sprite.texture = configuration.spriteInactive;
        // The closed icon has the category colour at 60 percent brightness, fully opaque: a red of
        // 0.5 becomes 0.3.
        icon->color = glm::vec4(glm::vec3(configuration.color) * 0.6f, 1.0f);
    }
    if (SpriteRenderer* icon = iconActive.get()) {
        icon->sprite.texture = configuration.spriteActive;
        icon->color = configuration.color;
    }
    if (ButtonHandler* b = button.get()) {
        // A checked reference, as the button may outlive the tab or the menu.
        Ref<UpgradeTab> self = refAs<UpgradeTab>();
        b->SetOnClickCallback([self] {
            UpgradeTab* tab = self.get();
            UpgradesMenu* owner = tab ? tab->m_menu.get() : nullptr;
            if (owner) {
                owner->OnClickTab(*tab);
            }
        });
    }
    UpdateCounter();
    UpdateTitle();
    // Shown closed from the start.
    m_isOpen = true;
    // SetOpen returns early when nothing changes. The flag was set to true just above so that this
    // call really goes through and applies the closed look.
    SetOpen(false);
}

void UpgradeTab::UpdateCounter()
{
    TextRenderer* text = counter.get();
    const UpgradesMenu* menu = m_menu.get();
    if (!text || !menu) {
        return;
    }
    int current = 0;
    int maximum = 0;
    // Two kinds at level 2 of 5 and 1 of 3 give 3 and 8. A kind the menu has no configuration for
    // counts in neither sum.
    for (UpgradeTypes type : m_upgrades) {
        if (const UpgradeConfiguration* config = menu->GetConfiguration(type)) {
            current += menu->upgradesSource().GetCurrentUpgradeLevel(type);
            maximum += config->GetMaximumUpgradeLevel();
        }
    }
    // A fresh copy of the format each time, because the arguments are filled into the string in
    // place.
    std::string value = COUNTER_FIELD_FORMAT;
    TextSubstitution::FillArguments(value, {std::to_string(current), std::to_string(maximum)});
    text->SetText(value);
}

void UpgradeTab::UpdateTitle()
{
    // OnEnable can come before Init, when no category has been given yet; the title is then left
    // as it is.
    if (TextRenderer* text = title.get(); text && m_initialised) {
        text->SetText(CategoryName(m_category));
    }
}

void UpgradeTab::SetOpen(bool open)
{
    if (open == m_isOpen) {
        return;
    }
    m_isOpen = open;
    if (GameObject* active = activeContainer.get()) {
        active->SetActive(open);
    }
    if (GameObject* inactive = inactiveContainer.get()) {
        inactive->SetActive(!open);
    }
    ApplyGradient(open);
    // Reported after the containers have switched, so the navigation is told about the new state.
    if (GamepadController::IsInstanced()) {
        GamepadController::instance()->OnNavigationItemVisibilityChange({button.get()});
    }
    if (ButtonHandler* b = button.get()) {
        // Closed, the button has 45 percent of the category colour and full opacity.
        b->SetRendererColor(open ? m_configuration.color : glm::vec4(glm::vec3(m_configuration.color) * 0.45f, 1.0f));
        if (!open) {
            b->SetGamepadHighlight(false);
        }
        b->Reset();
    }
}

void UpgradeTab::ApplyGradient(bool open)
{
    // The title's original gradient serves as the closed look for the counter and the pressed
    // button text too.
    const VertexGradient& gradient = open ? activeTextGradient : m_defaultGradient;
    for (const Ref<TextRenderer>& ref : {title, counter}) {
        if (TextRenderer* text = ref.get()) {
            text->enableVertexGradient = true;
            text->colorGradient = gradient;
        }
    }
    if (ButtonHandler* b = button.get()) {
        b->SetOnPointerDownTextGradient(gradient);
    }
}

// The name is looked up again on each enable, so a title text that changed while the tab was
// disabled is picked up.
void UpgradeTab::OnEnable() { UpdateTitle(); }

void UpgradeTab::RemapReferences(const CloneMap& map)
{
    // Passes each reference of a cloned tab through the map, the menu included; a new Ref member
    // belongs here too.
    activeContainer = map.Map(activeContainer);
    inactiveContainer = map.Map(inactiveContainer);
    title = map.Map(title);
    counter = map.Map(counter);
    button = map.Map(button);
    iconInactive = map.Map(iconInactive);
    iconActive = map.Map(iconActive);
    m_menu = map.Map(m_menu);
}

} // namespace kelvane
