/*
 * Shows one upgrade as a button with icon, price and level badge, and passes clicks to the
 * upgrades menu. Init must come first, since it stores the menu and the default sizes that later
 * calls start from. SetUpgrade then picks the kind, and Reconfigure reads configuration and level
 * through the menu and redraws everything, ending in ApplyMode, which dresses the button.
 * Selection only changes the scale and the mark.
 */
#include "ui/UpgradeSlot.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/UpgradeConfiguration.h"
#include "ui/ButtonHandler.h"
#include "ui/UpgradesMenu.h"

namespace kelvane {

// 99999 still has the default size; 100000 is the first price to get the small one.
float UpgradeSlot::PriceFontSize(int price, float defaultSize) { return price > 99999 ? PRICE_FONT_SIZE_6_DIGITS : defaultSize; }

// Level 9 keeps the default size, level 10 gets the smaller one.
float UpgradeSlot::LevelFontSize(int level, float defaultSize) { return level > 9 ? LEVEL_FONT_SIZE_2_DIGITS : defaultSize; }

void UpgradeSlot::Init(UpgradesMenu& menu)
{
    m_menu = menu.refAs<UpgradesMenu>();
    // Read only once: Reconfigure and SetSelected overwrite these sizes and the scale, so a second
    // Init would otherwise take a shrunken font or an enlarged slot as the default.
    if (!m_defaultsRead) {
        m_defaultsRead = true;
        m_defaultScale = transform().localScale();
        if (TextRenderer* price = priceText.get()) {
            m_defaultPriceFontSize = price->fontSize;
        }
        if (TextRenderer* level = levelText.get()) {
            m_defaultLevelFontSize = level->fontSize;
        }
        if (ButtonHandler* b = button.get()) {
            m_defaultButtonColor = b->rendererColor();
        }
    }
    if (ButtonHandler* b = button.get()) {
        // The button keeps the callback, so it holds a checked reference; a click after the slot
        // or its menu has gone does nothing.
        Ref<UpgradeSlot> self = refAs<UpgradeSlot>();
        b->SetOnClickCallback([self] {
            UpgradeSlot* slot = self.get();
            UpgradesMenu* owner = slot ? slot->m_menu.get() : nullptr;
            if (owner) {
                owner->OnClickSlot(*slot);
            }
        });
    }
}

const UpgradeConfiguration* UpgradeSlot::configuration() const
{
    const UpgradesMenu* menu = m_menu.get();
    // m_type has a valid-looking value from the start, so m_hasType tells whether a kind was
    // really set.
    return menu && m_hasType ? menu->GetConfiguration(m_type) : nullptr;
}

void UpgradeSlot::SetUpgrade(UpgradeTypes type)
{
    m_type = type;
    m_hasType = true;
    Reconfigure(false);
}

void UpgradeSlot::Reconfigure(bool keepScale)
{
    const UpgradeConfiguration* config = configuration();
    const UpgradesMenu* menu = m_menu.get();
    // No menu, no kind set or no configuration for it: the slot hides. A later call that finds one
    // shows it again at the end.
    if (!config || !menu) {
        gameObject().SetActive(false);
        return;
    }
    if (!keepScale) {
        transform().SetLocalScale(m_defaultScale);
    }
    const Upgrades& upgrades = menu->upgradesSource();
    const int level = upgrades.GetCurrentUpgradeLevel(m_type);
    ShowIcon(config->icon, config->GetIconColor(level));
    const glm::vec4 background = config->GetBackgroundColor(level);
    // Replaces the colour read in Init; ApplyMode below gives it to the button, so it has to be
    // set before that call.
    m_defaultButtonColor = background;
    // The background may be the button's own renderer. It is then left alone here, and its colour
    // goes through the button in ApplyMode.
    if (SpriteRenderer* back = backgroundRenderer.get(); back && back != (button ? button->gameObject().GetComponent<SpriteRenderer>() : nullptr)) {
        back->color = background;
    }

    // With a maximum of 5, level 4 still shows GetPrice(4), the cost of the next step; level 5 has
    // no price, and GetPrice is not called.
    const bool maxed = level >= config->GetMaximumUpgradeLevel();
    m_hasPrice = !maxed;
    if (TextRenderer* price = priceText.get()) {
        price->gameObject().SetActive(!maxed);
        if (!maxed) {
            const int next = config->GetPrice(level);
            price->SetText(std::to_string(next));
            price->fontSize = PriceFontSize(next, m_defaultPriceFontSize);
        }
    }
    if (GameObject* badge = levelContainer.get()) {
        badge->SetActive(config->IsUpgradeable());
        if (config->IsUpgradeable()) {
            if (SpriteRenderer* plate = levelRenderer.get()) {
                plate->sprite.texture = (level > 0 ? levelActive : levelInactive).texture;
                plate->color = level > 0 ? config->GetColor() : glm::vec4(0.35f, 0.35f, 0.4f, 1.0f);
            }
            if (TextRenderer* number = levelText.get()) {
                // At level 0 the badge shows only its inactive plate, without a number.
                number->gameObject().SetActive(level > 0);
                number->SetText(std::to_string(level));
                number->fontSize = LevelFontSize(level, m_defaultLevelFontSize);
            }
        }
    }
    ApplyMode(maxed ? noPriceSprites : withPriceSprites, !maxed);
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
    }
}

void UpgradeSlot::ShowIcon(const std::string& icon, const glm::vec4& color)
{
    if (SpriteRenderer* sprite = iconRenderer.get()) {
        // An upgrade without an icon gets a star shape.
        sprite->sprite.texture = icon.empty() ? "shape:Star" : icon;
        sprite->color = color;
    }
}

void UpgradeSlot::ApplyMode(const Mode& mode, bool withPrice)
{
    if (SpriteRenderer* mask = spriteMask.get()) {
        mask->sprite.texture = mode.mask.texture;
    }
    ButtonHandler* b = button.get();
    const UpgradeConfiguration* config = configuration();
    if (!b || !config) {
        return;
    }
    // Without a price the button is given an empty caption reference, so it does not hold on to
    // the hidden price text.
    b->textMesh = withPrice ? priceText : Ref<TextRenderer>();
    glm::vec4 pressed = config->GetColor();
    // The pressed colour is made opaque whatever alpha the configuration has.
    pressed.a = 1.0f;
    b->onPointerDownColor = pressed;
    b->SetOnPointerDownTextGradient(VertexGradient::Vertical(UpgradeConfiguration::GRADIENT_TOP_COLOR, config->GetColor()));
    b->onPointerDownSprite = mode.selected;
    b->gamepadHighlightSprite = mode.highlighted;
    b->SetRendererSprite(mode.normal);
    b->SetRendererColor(m_defaultButtonColor);
    if (TextRenderer* price = priceText.get()) {
        b->SetDefaultTextGradient(price->colorGradient);
    }
    b->Reset();
}

void UpgradeSlot::SetSelected(bool selected)
{
    m_selected = selected;
    // Scales from the stored default, not the current scale, so selecting twice gives 1.15 and not
    // 1.15 * 1.15.
    transform().SetLocalScale(selected ? m_defaultScale * SCALE_ON_SELECTED_VALUE : m_defaultScale);
    if (GameObject* mark = selectedMark.get()) {
        mark->SetActive(selected);
    }
}

void UpgradeSlot::RemapReferences(const CloneMap& map)
{
    // After cloning, the references are passed through the map so that the copy can use its own
    // children. A new Ref member must be added here as well.
    button = map.Map(button);
    priceText = map.Map(priceText);
    backgroundRenderer = map.Map(backgroundRenderer);
    iconRenderer = map.Map(iconRenderer);
    levelRenderer = map.Map(levelRenderer);
    levelContainer = map.Map(levelContainer);
    levelText = map.Map(levelText);
    spriteMask = map.Map(spriteMask);
    selectedMark = map.Map(selectedMark);
    m_menu = map.Map(m_menu);
}

} // namespace kelvane
