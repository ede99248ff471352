#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Ref.h"
#include "platform/objects/SequenceScheduler.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class GameObject;
struct Material;
class LevelSlot;
class MenuStarField;
class MultilanguageFieldFormat;
class SpriteRenderer;
class TextRenderer;

// The main menu's level selection: one world at a time as a grid of reused LevelSlots, three a row, with
// arrows (and the pad's L/R, through the main menu) to change the world with a sliding transition, the
// indicator bar of the worlds, the difficulty button that cycles Easy -> Normal -> Hard and reloads the
// grid from that difficulty's progress, and the star counter. It opens on the world of the newest
// playable level of the chosen difficulty; a click on an open slot starts its level.
class LevelSelectionMenu : public Cloneable<LevelSelectionMenu, Menu> {
public:
    static constexpr float WORLDCHANGE_BACKGROUND_SPEED = 15.0f;
    static constexpr float BACKGROUND_MOVEMENT_SCREENMULTIPLIER = 1.2f;
    static constexpr float WORLDCHANGE_FADE_DURATION = 0.35f; // seconds, each half of a world change
    static constexpr float STARCOUNTER_SPRITE_TEXT_PADDING = 0.15f;
    // The pointing hand is shown once the newest playable level is in this world or a later one.
    static constexpr int MINIMUM_WORLD_UNLOCKED_TO_SHOW_QUICK_WORLD_SELECT_TUTORIAL = 3;
    static constexpr float TUTORIAL_HAND_FADE_DURATION = 0.65f;
    static constexpr float TUTORIAL_HAND_MOVE_DURATION = 0.5f;
    static constexpr float LEVEL_SEPARATION = 2.5f;
    static constexpr int LEVELS_PER_ROW = 3;
    static constexpr const char* ROW_NAME = "Row {0}";
    static constexpr const char* LEVEL_NAME = "Level {0}";

    enum class FaderIndex : int { DEFAULT = 0, PREVIOUS_WORLD = 1, NEXT_WORLD = 2 };
    enum class FaderSubIndex : int { IN = 0, OUT = 1 };
    static constexpr int FADER_INDEX_COUNT = 3;
    static constexpr int FADER_SUBINDEX_COUNT = 2;

    // One world design's textures, one per background material.
    struct TextureArray {
        std::vector<std::string> textures;
    };

    struct Row {
        int id = 0;
        Ref<GameObject> node;
        std::vector<Ref<LevelSlot>> slots;
    };

    // Scene data.
    std::string SortingLayerForLevels = "PauseSubMenu";
    Ref<ButtonHandler> difficultyButton;
    Ref<TextRenderer> difficultyText;
    Ref<GameObject> backgroundContainer; // what slides: the grid, the world caption, the arrows, the bar
    Ref<MenuStarField> mainMenuBackground;
    Ref<MultilanguageFieldFormat> worldText;
    Ref<SpriteRenderer> inactiveWorldIndicator;
    Ref<GameObject> activeWorldIndicator;
    Ref<GameObject> levelContainer;
    const GameObject* levelSlotTemplate = nullptr;
    Ref<GameObject> nextWorldButtonContainer;
    Ref<GameObject> previousWorldButtonContainer;
    Ref<ButtonHandler> nextWorldButton;
    Ref<ButtonHandler> previousWorldButton;
    Ref<ButtonHandler> backButton;
    Ref<SpriteRenderer> starCounterSprite;
    Ref<TextRenderer> starCounterText;
    Ref<GameObject> quickWorldTravelContainer; // the bubble naming the world under the finger
    Ref<TextRenderer> quickWorldText;
    Ref<GameObject> worldSelectorHand; // the tutorial's pointing hand, over the indicator bar
    // The menus' backdrop layers (owned by the backdrop, which lives as long as the scene) and, per world
    // design, their textures: world w shows design (w - 1) modulo the number of designs.
    std::vector<Material*> backgroundMaterials;
    std::vector<TextureArray> backgroundTextures;
    // Shared by the perfect slots' sheens (PerfectStarSheen), scrolled while the menu shows.
    std::shared_ptr<Material> perfectStarGlowMaterial;

    static constexpr float WORLD_SELECTOR_EXTRA_TOUCH_AREA_BOTTOM = 1.0f; // world units below the bar
    enum class QuickWorldAction : int { None = 0, Select = 1, Execute = 2 };

    // The pad's R / L from the main menu: false while animating or when that arrow is hidden.
    bool OnPressNextWorldButton();
    bool OnPressPreviousWorldButton();
    void UpdateStarCounter();
    void ResetPerfectStarGlowOffset();
    void OnBeginClosingMenu() { ResetPerfectStarGlowOffset(); }

    // A slot's click: the level is chosen and the play scene loads. Ignored while the menu animates.
    void StartLevel(const LevelSlot& slot);
    // Slides to world `id` (refused while animating; the shown world only logs).
    bool MoveToWorld(int id);
    bool ChangeWorld(int id, FaderIndex faderIndex);
    void OnPressDifficultyButton();

    int worldId() const { return m_worldId; }
    const std::vector<Ref<LevelSlot>>& levelSlots() const { return m_levelSlots; }
    const std::vector<Row>& levelRows() const { return m_levelRows; }
    LevelSlot* newestUnplayedLevelSlot() const { return m_newestUnplayedLevelSlot.get(); }
    bool IsAnimationRunning() const override;
    bool isWorldIndicatorShown() const { return m_showingWorldIndicator; }
    bool isTutorialRunning() const;
    // The design index world `id` shows (0 with none): a non-negative modulo, so any id picks one.
    static int BackgroundDesignIndex(int id, int designs);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void UpdateWorldId(int id);
    void ApplyBackground(int id);
    bool ShouldShowTutorial() const;
    Sequence WorldSelectorTutorial();
    void LayoutLevels();
    void CreateSlots();
    void BuildFaders();
    void SetupDifficultyButton();
    void RecolorSlots();
    void UpdateActiveWorldIndicator(int id, bool forceUpdate);
    // Quick world travel: point at (or touch) a segment of the indicator bar and release there.
    void UpdateQuickWorldTravel();
    void CancelQuickWorldTravel();
    int NewestPlayableWorld() const;
    MultiFader& Fader(FaderIndex index, FaderSubIndex sub);

    int m_worldId = 1;
    int m_worldChangeId = 0;
    std::vector<Row> m_levelRows;
    std::vector<Ref<LevelSlot>> m_levelSlots;
    Ref<LevelSlot> m_newestUnplayedLevelSlot;
    float m_pulseSeconds = 0.0f; // game time of the newest-unplayed pulse
    // The world-change pairs; the DEFAULT pair lives in the base menu's fades.
    std::array<std::array<std::unique_ptr<MultiFader>, FADER_SUBINDEX_COUNT>, FADER_INDEX_COUNT> m_faders;
    bool m_showingWorldIndicator = false;
    int m_worldIndicatorActiveWorldId = -1;
    bool m_worldChangeRunning = false;
    SequenceHandle m_tutorial;
};

} // namespace kelvane
