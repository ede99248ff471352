/*
 * Fills a reusable level button from the saved progress and passes its click on to the level
 * selection menu. Configure runs for each reuse: it clears the previous level's state, applies the
 * lock, reads the level's record and finally colours the slot. The lock and the played and perfect
 * flags together decide which star container shows, so the order of those steps matters. SetColors
 * repaints from the stored state without reading the progress again.
 */
#include "ui/LevelSlot.h"

#include <string>

#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/DataSlot.h"
#include "ui/ButtonHandler.h"
#include "ui/LevelSelectionMenu.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane {

void LevelSlot::Awake()
{
    if (TextRenderer* text = numberText.get()) {
        m_defaultFontSize = text->fontSize;
    }
    Ref<LevelSlot> self = refAs<LevelSlot>();
    if (ButtonHandler* button = buttonHandler.get()) {
        // The callback holds a Ref and resolves it at each click, so a click that arrives after
        // the slot is gone does nothing.
        button->SetOnClickCallback([self] {
            if (LevelSlot* slot = self.get()) {
                slot->OnClick();
            }
        });
    }
}

void LevelSlot::Configure(int id, int worldId, LevelSelectionMenu* menu)
{
    m_menu = menu ? menu->refAs<LevelSelectionMenu>() : Ref<LevelSelectionMenu>();
    m_id = id;
    m_worldId = worldId;
    gameObject().SetName("Level " + std::to_string(id));
    if (TextRenderer* text = numberText.get()) {
        // Covers a Configure that runs before Awake has recorded the font size; zero means not yet
        // recorded.
        if (m_defaultFontSize <= 0.0f) {
            m_defaultFontSize = text->fontSize;
        }
        // Scales from the recorded size, because scaling the current one would shrink the text
        // again on each reuse. With a default of 10, level 9 gets 10 and level 12 gets 8; the
        // world's digits play no part.
        text->fontSize = id > 9 ? m_defaultFontSize * TWODIGITSLEVEL_FONTSIZEMULTIPLIER : m_defaultFontSize;
        text->text = std::to_string(worldId) + "-" + std::to_string(id);
    }
    if (ButtonHandler* button = buttonHandler.get()) {
        button->id = "Level-" + std::to_string(worldId) + "-" + std::to_string(id);
    }
    // Cleared before SetLocked, which reads the played and perfect flags and would otherwise show
    // the previous level's stars.
    m_isPlayed = false;
    m_isPerfect = false;
    m_litStars = 0;
    const DataSlot& progress = DataManager::instance()->saveData().GetDataSlot();
    SetLocked(progress.IsLevelLocked(worldId, id));
    const DataSlot::Level* record = progress.GetWorldLevel(worldId, id);
    // Having a record is what makes a level played, so one with zero stars still shows its row of
    // unlit stars.
    if (record) {
        m_isPerfect = record->isPerfect;
        if (m_isPerfect) {
            m_isPlayed = true;
            m_litStars = 3;
            SetActive(starContainer, false);
            SetActive(perfectStarContainer, !m_isLocked);
        } else {
            SetStars(record->stars);
        }
    }
    const DataSlot::LevelID newest = progress.GetNewestUnplayedLevel();
    // A level with a record is not marked, even if the progress names it as the newest.
    m_isNewestUnplayedLevel = !record && newest.worldId == worldId && newest.levelId == id;
    SetColors();
}

void LevelSlot::SetLocked(bool locked)
{
    m_isLocked = locked;
    if (SpriteRenderer* sprite = mainSprite.get()) {
        sprite->gameObject().SetActive(!locked);
    }
    if (BoxCollider2D* collider = buttonCollider.get()) {
        collider->SetEnabled(!locked);
    }
    SetActive(lockSprite, locked);
    // Both containers go off first, so a reused slot cannot show the two marks together.
    SetActive(starContainer, false);
    SetActive(perfectStarContainer, false);
    if (m_isPlayed && !locked) {
        SetActive(m_isPerfect ? perfectStarContainer : starContainer, true);
    }
}

void LevelSlot::SetStars(int amount)
{
    m_isPlayed = true;
    m_litStars = amount;
    const auto& look = UISharedConfiguration::instance()->GetDifficultyColorSettings();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (SpriteRenderer* star = stars[i].get()) {
            // With an amount of 2, stars 0 and 1 are lit and star 2 is not; an amount above the
            // number of stars lights them all.
            const bool lit = static_cast<int>(i) < amount;
            star->sprite = lit ? look.starEnabled : StarInactive;
            // The lit sprite takes the unlit one's size, so a star does not grow or shrink when it
            // lights up.
            star->sprite.size = StarInactive.size;
            // White, as the in-level star bar lights them: the slot itself wears the difficulty's colour.
            star->color = lit ? glm::vec4(1.0f) : starInactiveColor;
        }
    }
    SetActive(starContainer, !m_isLocked);
}

void LevelSlot::Tint(ButtonHandler& button, const glm::vec4& color)
{
    // Before the button has woken, the colour goes straight to its sprite, so the button later
    // reads it as its normal look.
    if (button.IsAwake()) {
        button.SetRendererColor(color);
    } else if (SpriteRenderer* body = button.gameObject().GetComponent<SpriteRenderer>()) {
        body->color = color;
    }
}

void LevelSlot::SetColors()
{
    const auto& look = UISharedConfiguration::instance()->GetDifficultyColorSettings();
    if (ButtonHandler* button = buttonHandler.get()) {
        Tint(*button, look.color);
    }
    if (SpriteRenderer* sprite = perfectSprite.get()) {
        // The difficulty gives the hue alone; the sprite keeps its own alpha.
        sprite->color = glm::vec4(glm::vec3(look.color), sprite->color.a);
    }
    for (const Ref<SpriteRenderer>& star : perfectStars) {
        if (SpriteRenderer* s = star.get()) {
            s->color = glm::vec4(1.0f, 0.86f, 0.35f, 1.0f);
        }
    }
    // SetStars marks the slot as played and shows the ordinary star container, so unplayed and
    // perfect slots must not reach it.
    if (m_isPlayed && !m_isPerfect) {
        SetStars(m_litStars);
    }
}

void LevelSlot::OnClick()
{
    // A locked slot has no click action, whatever reaches it.
    if (m_isLocked) {
        return;
    }
    if (LevelSelectionMenu* menu = m_menu.get()) {
        menu->StartLevel(*this);
    }
}

void LevelSlot::RemapReferences(const CloneMap& map)
{
    // A copied slot must point at its own children and not at the template's, so a new Ref field
    // needs a line here too.
    numberText = map.Map(numberText);
    mainSprite = map.Map(mainSprite);
    perfectSprite = map.Map(perfectSprite);
    perfectGlow = map.Map(perfectGlow);
    lockSprite = map.Map(lockSprite);
    starContainer = map.Map(starContainer);
    perfectStarContainer = map.Map(perfectStarContainer);
    for (Ref<SpriteRenderer>& star : stars) {
        star = map.Map(star);
    }
    for (Ref<SpriteRenderer>& star : perfectStars) {
        star = map.Map(star);
    }
    buttonCollider = map.Map(buttonCollider);
    buttonHandler = map.Map(buttonHandler);
    m_menu = map.Map(m_menu);
}

} // namespace kelvane
