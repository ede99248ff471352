#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/render/Sprite.h"

namespace kelvane {

class ButtonHandler;
class BoxCollider2D;
class GameObject;
class LevelSelectionMenu;
class SpriteRenderer;
class TextRenderer;

// One level button of the level selection, reused for every world: its "W-L" number, a lock while the
// level is locked, the stars earned, or the perfect mark. A click on an open slot starts its level.
class LevelSlot : public Cloneable<LevelSlot> {
public:
    static constexpr const char* LEVEL_STRING = "{0}-{1}";
    static constexpr float TWODIGITSLEVEL_FONTSIZEMULTIPLIER = 0.8f;

    // Scene data.
    Ref<TextRenderer> numberText;
    Ref<SpriteRenderer> mainSprite;
    Ref<SpriteRenderer> perfectSprite;
    Ref<SpriteRenderer> perfectGlow; // the sheen running down a perfect tile (the menu's shared material)
    Ref<GameObject> lockSprite;
    Ref<GameObject> starContainer;
    Ref<GameObject> perfectStarContainer;
    std::vector<Ref<SpriteRenderer>> stars;
    std::vector<Ref<SpriteRenderer>> perfectStars;
    Sprite StarInactive;
    glm::vec4 starInactiveColor{0.3f, 0.33f, 0.45f, 0.9f};
    Ref<BoxCollider2D> buttonCollider;
    Ref<ButtonHandler> buttonHandler;

    // Shows level `id` of world `worldId` as the current difficulty's progress has it.
    void Configure(int id, int worldId, LevelSelectionMenu* menu);
    void SetStars(int amount);
    // The difficulty's colours on the tile, its number and its stars.
    void SetColors();
    // A button's body colour, before or after the button has read its normal look.
    static void Tint(ButtonHandler& button, const glm::vec4& color);

    int id() const { return m_id; }
    int worldId() const { return m_worldId; }
    bool isPlayed() const { return m_isPlayed; }
    bool isPerfect() const { return m_isPerfect; }
    bool isLocked() const { return m_isLocked; }
    bool isNewestUnplayedLevel() const { return m_isNewestUnplayedLevel; }
    int litStars() const { return m_litStars; }

    void Awake() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void SetLocked(bool locked);
    void OnClick();

    Ref<LevelSelectionMenu> m_menu;
    int m_id = 0;
    int m_worldId = 0;
    bool m_isPlayed = false;
    bool m_isPerfect = false;
    bool m_isLocked = false;
    bool m_isNewestUnplayedLevel = false;
    int m_litStars = 0;
    float m_defaultFontSize = 0.0f;
};

} // namespace kelvane
