/*
 * Builds a prompt with two answer buttons and a close button on the shared message window, and
 * stores which one the player picked. Create lays out the window and fills the button refs; Awake
 * binds them, so it has to run after they are set. The three handlers share one path: stop if the
 * prompt is not on top, close it, then store the answer.
 */
#include "ui/RateUsMessage.h"

#include "foundation/TextTable.h"
#include "foundation/Tools.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "ui/ButtonHandler.h"
#include "ui/CaptionFit.h"
#include "ui/MenuPalette.h"
#include "ui/SystemMessageController.h"

namespace kelvane {
namespace {
constexpr glm::vec4 RATE_GREEN = menu_palette::GREEN;
constexpr glm::vec4 LATER_SLATE = menu_palette::MUTED_SLATE;
constexpr glm::vec4 CLOSE_BLUE = menu_palette::BLUE;

// Stores the player's answer and saves it.
void Answer(RateData::RateStatus status)
{
    // With no data manager the answer is dropped silently; the prompt has closed by then all the
    // same.
    DataManager* data = DataManager::instance();
    if (!data) {
        return;
    }
    data->saveData().rateData.UpdateStatus(status);
    data->Save();
}
} // namespace

RateUsMessage& RateUsMessage::Create(Scene& scene)
{
    RateUsMessage& prompt = BuildAs<RateUsMessage>(scene, true);
    prompt.SetColor(COLOR_INFORMATION);
    prompt.SetTitle(TextTable::Text("RateUsMessage.title").GetString());
    prompt.SetMessage(TextTable::Text("RateUsMessage.message").GetString());
    // Centred at -1.75 and 1.75 and 3.2 wide, the two answers span -3.35 to -0.15 and 0.15 to
    // 3.35, which leaves a 0.3 gap.
    prompt.rateNowButton = AddButton(scene, prompt, "RateNow", TextTable::Text("RateUsMessage.rateNow").GetString(),
                                     {-1.75f, -0.95f, 0.0f}, {3.2f, 1.0f}, RATE_GREEN)
                               .refAs<ButtonHandler>();
    prompt.remindLaterButton = AddButton(scene, prompt, "RemindLater", TextTable::Text("RateUsMessage.remindLater").GetString(),
                                         {1.75f, -0.95f, 0.0f}, {3.2f, 1.0f}, LATER_SLATE)
                                   .refAs<ButtonHandler>();
    if (ButtonHandler* close = prompt.closeButton.get()) {
        close->transform().SetLocalPosition({0.0f, -2.15f, 0.0f});
        close->transform().SetLocalScale(glm::vec3(0.8f));
        prompt.manualCloseButton = prompt.closeButton;
    }
    // A longer text than a note's: a smaller title and text, the answers below them.
    if (TextRenderer* text = prompt.title.get()) {
        text->fontSize = 0.5f;
        text->transform().SetLocalPosition({0.0f, 2.05f, 0.0f});
    }
    if (TextRenderer* text = prompt.message.get()) {
        text->fontSize = 0.36f;
        text->transform().SetLocalPosition({0.0f, 0.7f, 0.0f});
    }
    for (const Ref<ButtonHandler>& button : {prompt.rateNowButton, prompt.remindLaterButton}) {
        if (TextRenderer* caption = button ? button->textMesh.get() : nullptr) {
            CaptionFit::Scale(*caption, 0.85f);
        }
    }
    // Recorded when the prompt is made, not when it opens, so make one only to show it.
    if (DataManager* data = DataManager::instance()) {
        data->saveData().rateData.UpdateRateMessageLastShownTime(); // sends "RateUsMessageDisplay"
    }
    return prompt;
}

void RateUsMessage::Awake()
{
    // The base goes first: the bindings below must come after its own, or the close button would
    // close without storing an answer.
    SystemMessage::Awake();
    BindButton(rateNowButton, &RateUsMessage::OnRateNow);
    BindButton(remindLaterButton, &RateUsMessage::OnRemindLater);
    BindButton(manualCloseButton, &RateUsMessage::OnManualClose); // in place of the plain close
}

bool RateUsMessage::IsActiveMessage() const { return IsTopMessage(); }

void RateUsMessage::OnRateNow()
{
    if (!IsActiveMessage()) {
        return;
    }
    Tools::RateApplication();
    Close();
    // Stored for the press itself: nothing here learns whether a rating was really left. Answer
    // uses nothing of the prompt, so it can follow Close.
    Answer(RateData::RateStatus::Rated);
}

void RateUsMessage::OnRemindLater()
{
    if (!IsActiveMessage()) {
        return;
    }
    Close();
    Answer(RateData::RateStatus::AskLater);
}

void RateUsMessage::OnManualClose()
{
    if (!IsActiveMessage()) {
        return;
    }
    Close();
    Answer(RateData::RateStatus::ClosedWindow);
}

void RateUsMessage::RemapReferences(const CloneMap& map)
{
    SystemMessage::RemapReferences(map);
    rateNowButton = map.Map(rateNowButton);
    remindLaterButton = map.Map(remindLaterButton);
    // The same button as closeButton but held in a separate ref, so it needs its own mapping.
    manualCloseButton = map.Map(manualCloseButton);
}

} // namespace kelvane
