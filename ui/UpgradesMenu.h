#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "foundation/GameSound.h"
#include "platform/objects/Ref.h"
#include "platform/objects/SequenceScheduler.h"
#include "progress/Upgrades.h"
#include "ui/Menu.h"
#include "ui/UpgradeTab.h"

namespace kelvane {

class ButtonHandler;
class GameObject;
class MenuStarField;
class Scene;
class SpriteRenderer;
class TextRenderer;
class UpgradeSlot;

// The shop of the main menu: three category tabs along the top; a tab slides in a window of up to eight
// slots (one per kind of the category), and a slot slides in the details window below it with the kind's
// name and level, what it does now, what the next level adds, its price and the purchase button. The
// whole panel drops in from above the screen as the menu opens, while the stars speed past.
//
// Purchases go through Upgrades::Purchase; the slot, the details, the tab's counter and the coins
// counter follow each one.
class UpgradesMenu : public Cloneable<UpgradesMenu, Menu> {
public:
    static constexpr int SLOTS_PER_ROW = 4;
    static constexpr int MAX_ROWS = 2;
    static constexpr int SLOTS = SLOTS_PER_ROW * MAX_ROWS;
    static constexpr float ROWS_SEPARATION = -3.65f; // local units of the rows container
    static constexpr float SLOTS_SEPARATION = 2.675f;
    static constexpr float TABS_SEPARATION = 3.75f;
    static constexpr const char* ROW_NAME = "Row {0}";
    static constexpr const char* SLOT_NAME = "Slot {0}";
    static constexpr const char* TAB_NAME = "Tab {0}";
    static constexpr float BACKGROUND_MOVEMENT_SCREENMULTIPLIER = 1.2f;
    static constexpr const char* SLOT_TEMPLATE = "UpgradeSlot";
    static constexpr const char* TAB_TEMPLATE = "UpgradeTab";

    // A window that slides between its open y (where it was built) and `closedPosY`; its renderers are
    // drawn only below the bottom edge of `spriteAboveWindowLimit`, so it comes out from under it.
    struct Window {
        Ref<GameObject> window;
        float closedPosY = 0.0f;         // local y
        float animationDuration = 0.35f; // seconds of game time for a whole open-to-closed travel
        GameSound soundOpen = GameSound::None;
        GameSound soundClose = GameSound::None;
        Ref<SpriteRenderer> spriteAboveWindowLimit;
        // Runtime.
        SequenceHandle movement;
        std::optional<float> target; // local y the running movement goes to
        float openPosY = 0.0f;

        bool isMoving() const { return target.has_value(); }
    };

    struct UpgradeDetails {
        static constexpr float PRICE_FONT_SIZE_6_DIGITS = 5.0f;
        static constexpr float PRICE_FONT_SIZE_5_DIGITS = 5.5f;

        Ref<ButtonHandler> purchaseButton;
        glm::vec4 purchaseButtonColorMorph{1.0f, 0.85f, 0.3f, 1.0f};
        Ref<TextRenderer> name;
        Ref<TextRenderer> description;
        Ref<TextRenderer> price;
        Ref<TextRenderer> currentEffect;
        Ref<TextRenderer> nextLevelIncrement;
        Ref<GameObject> purchaseContainer;
        Ref<GameObject> purchasedContainer;
        Ref<TextRenderer> purchasedText; // at the maximum: fully upgraded, or bought once
        // Runtime.
        float defaultPriceFontSize = 6.5f;
        glm::vec4 defaultButtonColor{1.0f};
        VertexGradient defaultIncrementGradient;
        SequenceHandle buttonAnimation;

        // The details' price font size: smaller from five digits, smaller still from six.
        static float PriceFontSize(int price, float defaultSize);
    };

    // ---- scene data ----
    GameSound onPurchaseUpgradeSound = GameSound::CoinPickup;
    std::vector<UpgradeTab::Configuration> categoriesConfiguration;
    // The kinds and their prices; the run's own unless a test gives others.
    const Upgrades* upgrades = nullptr;
    std::string sortingLayer = "UI - Menu";
    Ref<GameObject> slotTemplate;
    Ref<GameObject> tabTemplate;
    Ref<GameObject> purchaseEffectTemplate;
    Ref<GameObject> tabsWindow;
    Window upgradesWindow;
    Window upgradeDetailsWindow;
    UpgradeDetails upgradeDetails;
    Ref<ButtonHandler> backButton;
    Ref<GameObject> backgroundContainer;
    Ref<GameObject> rowsContainer;
    Ref<MenuStarField> mainMenuBackground;

    // Builds the menu (inactive) in the main-menu scene; `stars` is the scene's scrolling background.
    static UpgradesMenu& Build(Scene& scene, MenuStarField* stars);
    static void RegisterTemplates(Scene& scene);

    // Effect numbers as the player reads them: two decimals at most, no trailing zeros ("7.5", "160", "42").
    static std::string EffectNumber(float value);
    // The category colours of data/upgrades.json.
    static std::vector<UpgradeTab::Configuration> CategoryConfigurations();

    void SetBackButtonCallback(std::function<void()> callback);
    // Who: the main menu, when it starts closing this menu.
    void OnBeginClosingMenu();
    void OnClickTab(UpgradeTab& tab);
    // False when ignored (the slots' window is still moving).
    bool OnClickSlot(UpgradeSlot& slot);
    // True when a level was bought; ignored while the details window moves.
    bool OnClickPurchaseButton();
    const UpgradeConfiguration* GetConfiguration(UpgradeTypes type) const;
    const Upgrades& upgradesSource() const;
    // Fills the details window for `type`.
    void FillData(UpgradeTypes type);

    // Moves a window to `toPosY` (local y) with `sound`; see Window.
    void Move(Window& window, float toPosY, GameSound sound);

    const std::vector<UpgradeSlot*>& slots() const { return m_slots; }
    const std::vector<UpgradeTab*>& tabs() const { return m_tabs; }
    UpgradeSlot* selectedSlot() const { return m_selectedSlot; }

    std::string screenName() const override { return "Upgrades"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void BuildRows();
    void BuildTabs();
    void PrepareWindow(Window& window);
    void ApplyClipping(Window& window);
    void ResetWindow(Window& window);
    void ResetDetails();
    void BuildNavigation();
    // Tells the pad's navigation these buttons may have been shown or hidden.
    static void NotifyVisibilityChange(std::vector<const Component*> buttons);
    std::vector<const Component*> SlotButtons() const;
    // Deactivates a window that reached its closed position.
    static void PutAway(GameObject& window);
    void SetupOpenCloseAnimations();
    void UnselectSlot();
    void SetPurchaseButtonColor(const glm::vec4& color);
    void OnLocalizationChange();
    Sequence PurchaseButtonAnimation();
    Sequence MoveWindow(Window* window, float from, float to, float duration, GameSound sound);

    std::vector<UpgradeSlot*> m_slots;
    std::vector<UpgradeTab*> m_tabs;
    UpgradeSlot* m_selectedSlot = nullptr;
    std::function<void()> m_backCallback;
    bool m_built = false;
};

} // namespace kelvane
