/*
 * Answers the message requests of the tools and of the game services by building SystemMessage
 * windows in the active scene. PlugSystemMessages puts the two implementations into their service
 * slots, and has to run before callers can reach them there. Most requests build a closable window
 * and open it at once, keeping no hold on it. The loading indicator differs: its window is
 * remembered between calls, so that it can be shown once and closed later by code.
 */
#include "ui/SystemMessageLinks.h"

#include <cmath>

#include "foundation/ServiceSlot.h"
#include "foundation/TextSubstitution.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/SettingsManager.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/CloudLoadMessage.h"
#include "ui/SystemMessage.h"
#include "ui/SystemMessageController.h"

namespace kelvane {
namespace {
// Looked up at each call, so a message goes to the scene that is active at that moment.
Scene& Active() { return Runtime::Current().activeScene(); }

// The spinner of a loading message: turns its ring, and fades its colour round the difficulty colours.
class LoadingSpinner : public Cloneable<LoadingSpinner> {
public:
    static constexpr float ANIMATION_SPEED = -360.0f; // degrees per second of real time

    void Update() override
    {
        glm::vec3 angles = transform().localEulerAngles();
        // Unscaled time keeps the ring turning while the game is paused by its time scale. A frame
        // of 0.02 s turns it by -7.2 degrees.
        angles.z += ANIMATION_SPEED * time().unscaledDeltaTime();
        transform().SetLocalEulerAngles(angles);
    }
};

// The Ref lives in the current Runtime instead of a static variable, so showing and hiding share
// one slot per run. It is returned by reference because both callers write to it.
Ref<SystemMessage>& LoadingMessage()
{
    struct Slot {
        Ref<SystemMessage> message;
    };
    return Runtime::Current().Extension<Slot>().message;
}
} // namespace

void ToolsSystemMessages::ShowError(const std::string& text) { SystemMessage::Build(Active(), true).OpenErrorMessage(text); }

void ToolsSystemMessages::ShowInformation(const std::string& text)
{
    SystemMessage::Build(Active(), true).OpenInformationMessage(text);
}

void ToolsSystemMessages::Show(const glm::vec4& titleColor, const std::string& title, const std::string& message)
{
    SystemMessage::Build(Active(), true).Open(titleColor, title, message);
}

void GameServiceSystemMessages::ShowError(const MultilanguageString& text, const MultilanguageString& title)
{
    SystemMessage& message = SystemMessage::Build(Active(), true);
    // The English text decides whether a title was given; when it is empty the standard error
    // title is used.
    if (title.english().empty()) {
        message.OpenErrorMessage(text.GetString());
    } else {
        message.Open(SystemMessage::COLOR_ERROR, title.GetString(), text.GetString());
    }
}

void GameServiceSystemMessages::ShowInformation(const MultilanguageString& text)
{
    SystemMessage::Build(Active(), true).OpenInformationMessage(text.GetString());
}

void GameServiceSystemMessages::CloseCurrentMessage()
{
    if (SystemMessageController::IsInstanced()) {
        SystemMessageController::instance()->CloseActiveMessage(false);
    }
}

// Calling this again while the indicator is open changes nothing, and one HideLoadingIndicator
// call ends it however many times it was shown. If the message was destroyed some other way, the
// Ref is empty and a new one is built.
void GameServiceSystemMessages::ShowLoadingIndicator()
{
    Ref<SystemMessage>& slot = LoadingMessage();
    if (slot) {
        return;
    }
    // Not closable, so the player cannot dismiss it with a button or the back key while the work
    // goes on.
    SystemMessage& message = SystemMessage::Build(Active(), false);
    GameObject& ring = Active().CreateObject("Spinner", &message.transform());
    ring.SetLayer(message.gameObject().layer());
    ring.transform().SetLocalPosition({0.0f, -0.9f, 0.0f});
    SpriteRenderer& sprite = ring.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("Ring", {1.2f, 1.2f});
    sprite.color = SystemMessage::COLOR_INFORMATION;
    sprite.SetSortingLayerName(SystemMessage::LAYER);
    // Orders 4 and 5 put the ring and its dot above the message text, which has 3.
    sprite.sortingOrder = 4;
    GameObject& dot = Active().CreateObject("Dot", &ring.transform());
    dot.SetLayer(ring.layer());
    // The dot sits on the rim (0.55 from the centre of a ring of radius 0.6) and is the ring's
    // child, so it circles as the ring turns. A plain ring would look the same at every angle.
    dot.transform().SetLocalPosition({0.0f, 0.55f, 0.0f});
    SpriteRenderer& head = dot.AddComponent<SpriteRenderer>();
    head.sprite = Sprite::Shape("Circle", {0.26f, 0.26f});
    head.SetSortingLayerName(SystemMessage::LAYER);
    head.sortingOrder = 5;
    ring.AddComponent<LoadingSpinner>();
    message.Open(SystemMessage::COLOR_INFORMATION, "", TextTable::Text("SystemMessage.PLEASE_WAIT").GetString());
    slot = message.refAs<SystemMessage>();
}

// May be called with no indicator open: the close is skipped and the slot is simply emptied.
void GameServiceSystemMessages::HideLoadingIndicator()
{
    Ref<SystemMessage>& slot = LoadingMessage();
    if (SystemMessage* message = slot.get()) {
        message->Close();
    }
    slot = {};
}

void GameServiceSystemMessages::ShowCloudLoadMessage()
{
    const DataManager* data = DataManager::instance();
    const SaveData* cloud = data ? data->cloudSaveData() : nullptr;
    // Nothing is shown when there is no data manager or it holds no cloud save, since the message
    // needs a save to refer to.
    if (!cloud) {
        return;
    }
    CloudLoadMessage::Open(Active(), *cloud);
}

void PlugSystemMessages()
{
    ServiceSlot<Tools::Messages>::Set(std::make_shared<ToolsSystemMessages>());
    ServiceSlot<GameServiceMessages>::Set(std::make_shared<GameServiceSystemMessages>());
}

} // namespace kelvane
