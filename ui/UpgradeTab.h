#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/text/TextGradient.h"
#include "progress/UpgradeTypes.h"

namespace kelvane {

class ButtonHandler;
class GameObject;
class SpriteRenderer;
class TextRenderer;
class UpgradesMenu;

// One category tab of the upgrades menu: its name, the levels bought over the levels it sells ("7/20"),
// and an open look (active container, bright texts) or a closed one.
class UpgradeTab : public Cloneable<UpgradeTab> {
public:
    static constexpr const char* COUNTER_FIELD_FORMAT = "{0}/{1}";

    // A category's look (data/upgrades.json "categories").
    struct Configuration {
        UpgradeCategories category = UpgradeCategories::Luck;
        std::string spriteInactive = "shape:Circle"; // texture of the icon while closed
        std::string spriteActive = "shape:Circle";
        glm::vec4 color{1.0f}; // the category colour
    };

    // ---- scene data ----
    VertexGradient activeTextGradient;
    Ref<GameObject> activeContainer;
    Ref<GameObject> inactiveContainer;
    Ref<TextRenderer> title;
    Ref<TextRenderer> counter;
    Ref<ButtonHandler> button;
    Ref<SpriteRenderer> iconInactive;
    Ref<SpriteRenderer> iconActive;

    // "Luck", "Poderes", ... in the current language.
    static std::string CategoryName(UpgradeCategories category);

    // Who: the upgrades menu, when it builds its tabs.
    void Init(UpgradesMenu& menu, UpgradeCategories category, const Configuration& configuration,
              std::vector<UpgradeTypes> kinds);
    void Open() { SetOpen(true); }
    void Close() { SetOpen(false); }
    bool isOpen() const { return m_isOpen; }
    UpgradeCategories category() const { return m_category; }
    const std::vector<UpgradeTypes>& upgrades() const { return m_upgrades; }
    // The counter: levels bought over the maximum levels of the tab's kinds.
    void UpdateCounter();
    void UpdateTitle();

    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void SetOpen(bool open);
    void ApplyGradient(bool open);

    Ref<UpgradesMenu> m_menu;
    std::vector<UpgradeTypes> m_upgrades;
    UpgradeCategories m_category = UpgradeCategories::Luck;
    Configuration m_configuration;
    VertexGradient m_defaultGradient;
    bool m_defaultRead = false;
    bool m_isOpen = false;
    bool m_initialised = false;
};

} // namespace kelvane
