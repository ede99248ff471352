#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Ref.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class GameObject;
class PowerUp;
class Scene;
class TextRenderer;
class Transform;

// Every power-up the game can drop, in two columns: a copy of its token spinning in place (static mode:
// it neither falls nor can be caught) and its name beside it in its pickup colours. Only a back button.
class PowerUpsMenu : public Cloneable<PowerUpsMenu, Menu> {
public:
    static constexpr float PADDING = 0.75f;        // world units below the title and above the back button
    static constexpr float POWERUP_HEIGHT = 1.375f; // world units, one row
    static constexpr float Z_OFFSET = -7.5f;        // depth of the icons and texts
    static constexpr glm::vec3 ICONS_SCALE_FROM{0.0f, 0.0f, 1.0f};
    static constexpr glm::vec3 ICONS_SCALE_TO{1.0f, 1.0f, 1.0f};

    struct PowerUpDescriptor {
        PowerUp* powerUp = nullptr; // the template's
        Ref<TextRenderer> text;
        float room = 0.0f; // world units the name may take across
    };

    // Where entry i goes (x, y world units): the first n / 2 in the left column, the rest in the right,
    // rows spread evenly from `top` to `bottom` over the taller column. Fewer than four entries (one row
    // or less on the left) take a fixed step, with a warning.
    static std::vector<glm::vec2> LayoutEntries(int count, float top, float bottom, float screenWidth);

    // ---- scene data ----
    Ref<TextRenderer> title;
    Ref<ButtonHandler> backButton;
    Ref<GameObject> powerUpTextTemplate;
    std::string sortingLayerForItems = "UI - Menu";
    Ref<GameObject> topContainer;
    Ref<GameObject> bottomContainer;
    Ref<GameObject> itemsContainer;

    // Builds the menu (inactive) in the main-menu scene, which has a power-up controller.
    static PowerUpsMenu& Build(Scene& scene);

    void SetBackButtonCallback(std::function<void()> callback);
    // Every name in the current language, without its exclamation marks.
    void RefreshTexts();
    const std::vector<PowerUpDescriptor>& descriptors() const { return m_descriptorList; }
    const std::vector<Ref<GameObject>>& icons() const { return m_iconList; }

    std::string screenName() const override { return "PowerUps"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void CreateItems();

    std::vector<PowerUpDescriptor> m_descriptorList;
    std::vector<Ref<GameObject>> m_iconList;
    std::function<void()> m_backCallback;
};

} // namespace kelvane
