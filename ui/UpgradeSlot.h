#pragma once
#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/render/Sprite.h"
#include "progress/UpgradeTypes.h"

namespace kelvane {

class ButtonHandler;
class GameObject;
class SpriteRenderer;
class TextRenderer;
class UpgradeConfiguration;
class UpgradesMenu;

// One slot of the upgrades menu: a kind's icon on its category's colour, the next level's price along the
// bottom and the level bought in a badge at the corner. A click asks the menu to select it.
class UpgradeSlot : public Cloneable<UpgradeSlot> {
public:
    static constexpr float SCALE_ON_SELECTED_VALUE = 1.15f;
    static constexpr float LEVEL_FONT_SIZE_2_DIGITS = 6.0f;
    static constexpr float PRICE_FONT_SIZE_6_DIGITS = 4.35f;

    // The look of a slot that still shows a price, and of one that does not.
    struct Mode {
        Sprite normal;
        Sprite highlighted; // the gamepad highlight
        Sprite selected;    // the pressed look
        Sprite mask;        // the icon's frame
    };

    // ---- scene data ----
    Ref<ButtonHandler> button; // its caption is the price
    Ref<TextRenderer> priceText;
    Ref<SpriteRenderer> backgroundRenderer;
    Ref<SpriteRenderer> iconRenderer;
    Ref<SpriteRenderer> levelRenderer;
    Ref<GameObject> levelContainer;
    Ref<TextRenderer> levelText;
    Sprite levelActive;
    Sprite levelInactive;
    Ref<SpriteRenderer> spriteMask;
    Ref<GameObject> selectedMark; // the ring shown while selected
    Mode noPriceSprites;
    Mode withPriceSprites;

    // The price's font size: smaller from six digits.
    static float PriceFontSize(int price, float defaultSize);
    // The level's font size: smaller from two digits.
    static float LevelFontSize(int level, float defaultSize);

    // Who: the upgrades menu, when the slot is built.
    void Init(UpgradesMenu& menu);
    // Shows `type` (hidden when the menu has no configuration for it).
    void SetUpgrade(UpgradeTypes type);
    // The kind's price, level and colours as the live record has them; keepScale keeps the selected size.
    void Reconfigure(bool keepScale = false);
    void SetSelected(bool selected);
    bool selected() const { return m_selected; }
    UpgradeTypes type() const { return m_type; }
    const UpgradeConfiguration* configuration() const;
    bool hasPrice() const { return m_hasPrice; }

    void RemapReferences(const CloneMap& map) override;

private:
    void ApplyMode(const Mode& mode, bool withPrice);
    void ShowIcon(const std::string& icon, const glm::vec4& color);

    Ref<UpgradesMenu> m_menu;
    UpgradeTypes m_type = UpgradeTypes::PowerUpsDropRate;
    bool m_hasType = false;
    bool m_selected = false;
    bool m_hasPrice = true;
    bool m_defaultsRead = false;
    glm::vec3 m_defaultScale{1.0f};
    float m_defaultPriceFontSize = 5.0f;
    float m_defaultLevelFontSize = 7.5f;
    glm::vec4 m_defaultButtonColor{1.0f};
};

} // namespace kelvane
