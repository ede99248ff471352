#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"
#include "ui/ButtonHandler.h"
#include "ui/Menu.h"

namespace kelvane {

class Scene;
class SpriteRenderer;
class TextRenderer;

// A modal note over any menu: an error or an information, with a title, a text and (unless it cannot be
// closed by the player) a close button. Made when needed and destroyed when closed; the scene's
// SystemMessageController keeps the open ones as a stack, shows only the top one and sends the pointer to
// the messages' layer while any is open.
class SystemMessage : public Cloneable<SystemMessage, Menu> {
public:
    static constexpr glm::vec4 COLOR_ERROR{0.8509f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 COLOR_INFORMATION{0.0f, 0.6705f, 1.0f, 1.0f};
    static constexpr const char* LAYER = "UI - SystemMessage";
    static constexpr float DEPTH = -4.0f; // world units in front of the play plane

    // Scene data.
    Ref<TextRenderer> message;
    Ref<TextRenderer> title;
    Ref<ButtonHandler> closeButton; // none: the player cannot close it
    Ref<SpriteRenderer> window;     // its colour is the message's

    // A generic message in `scene` (the run's active scene when none), closed by its button when
    // `closable`; inactive until opened.
    static SystemMessage& Build(Scene& scene, bool closable);
    // The same window carrying a message of kind M (derived from SystemMessage).
    template <class M>
    static M& BuildAs(Scene& scene, bool closable)
    {
        GameObject& root = BuildRoot(scene);
        M& built = root.template AddComponent<M>();
        BuildWindow(scene, built, closable);
        return built;
    }

    bool IsOpen() const { return m_isOpen; }
    void Open();
    void Open(const std::string& text);
    void Open(const glm::vec4& color, const std::string& titleText, const std::string& text);
    void OpenErrorMessage(const std::string& text);
    void OpenInformationMessage(const std::string& text);
    void Close();
    // The player closed it (the back key): a plain message just closes; a prompt records the answer.
    virtual void CloseByPlayer() { Close(); }
    bool CanBeClosedByUser() const { return static_cast<bool>(closeButton); }
    void SetColor(const glm::vec4& color);
    void SetMessage(const std::string& text);
    void SetTitle(const std::string& text);

    std::string screenName() const override { return "Message"; }
    // The message's own grid goes over the menus' while it is open: its buttons in rows from the top, each
    // row from the left (a message without buttons gives an empty grid, so the pad clicks nothing under it).
    void SendNavigationData(bool clearCurrentSelection) override;
    void Awake() override;

protected:
    // A button on the message's layer, in front of its window.
    static ButtonHandler& AddButton(Scene& scene, SystemMessage& owner, const char* id, const std::string& caption,
                                    glm::vec3 at, glm::vec2 size, glm::vec4 color);
    // A click on `button` calls `action` on this message while it lives (M: the message's own kind).
    template <class M>
    void BindButton(const Ref<ButtonHandler>& button, void (M::*action)());
    // Open and the one the scene's controller shows (a click on a message under it does nothing).
    bool IsTopMessage() const;

private:
    static GameObject& BuildRoot(Scene& scene);
    static void BuildWindow(Scene& scene, SystemMessage& message, bool closable);

    bool m_isOpen = false;
};

template <class M>
void SystemMessage::BindButton(const Ref<ButtonHandler>& button, void (M::*action)())
{
    if (ButtonHandler* handler = button.get()) {
        handler->SetOnClickCallback([self = refAs<M>(), action] {
            if (M* live = self.get()) {
                (live->*action)();
            }
        });
    }
}

} // namespace kelvane
