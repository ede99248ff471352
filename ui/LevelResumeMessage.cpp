/*
 * Asks whether a level kept in mid-play should be resumed, and carries out the answer. OpenIfKept
 * loads the kept state, Create builds the message around it, and Awake ties the two buttons to
 * their handlers. Either answer first marks the message as answered and closes it. Resume then
 * hands the state on as pending and loads the play scene, while discard removes the kept level.
 */
#include "ui/LevelResumeMessage.h"

#include "core/GameManager.h"
#include "foundation/SceneIndexes.h"
#include "foundation/SceneLoader.h"
#include "foundation/TextSubstitution.h"
#include "foundation/TextTable.h"
#include "foundation/Tools.h"
#include "platform/objects/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/SettingsManager.h"
#include "ui/ButtonHandler.h"
#include "ui/CaptionFit.h"
#include "ui/MenuPalette.h"
#include "ui/SystemMessageController.h"

namespace kelvane {
namespace {
constexpr glm::vec4 RESUME_GREEN = menu_palette::GREEN;
constexpr glm::vec4 DISCARD_SLATE = menu_palette::MUTED_SLATE;
} // namespace

// Awake binds whatever the two button fields hold, so both must be filled before it runs.
LevelResumeMessage& LevelResumeMessage::Create(Scene& scene, LevelResumeState state)
{
    LevelResumeMessage& message = BuildAs<LevelResumeMessage>(scene, false);
    message.SetColor(COLOR_INFORMATION);
    std::string question = TextTable::Text("LevelResumeMessage.question").GetString();
    // The order of the arguments matters: world then level here, score then lives in the details
    // below.
    TextSubstitution::FillArguments(question, {std::to_string(state.worldId), std::to_string(state.levelId)});
    message.SetTitle(question);
    std::string details = TextTable::Text("LevelResumeMessage.details").GetString();
    TextSubstitution::FillArguments(details, {Tools::GetCommasFormattedNumber(state.score), std::to_string(state.lives)});
    message.SetMessage(details);
    message.resumeButton = AddButton(scene, message, "ResumeLevel", TextTable::Text("LevelResumeMessage.resume").GetString(),
                                     {-1.75f, -1.1f, 0.0f}, {3.2f, 1.0f}, RESUME_GREEN)
                               .refAs<ButtonHandler>();
    message.discardButton = AddButton(scene, message, "DiscardLevel",
                                      TextTable::Text("LevelResumeMessage.discard").GetString(), {1.75f, -1.1f, 0.0f},
                                      {3.2f, 1.0f}, DISCARD_SLATE)
                                .refAs<ButtonHandler>();
    if (TextRenderer* title = message.title.get()) {
        title->fontSize = 0.44f; // "¿Continuar el nivel 5-10?" on one line
        title->transform().SetLocalPosition({0.0f, 1.45f, 0.0f});
    }
    if (TextRenderer* text = message.message.get()) {
        text->transform().SetLocalPosition({0.0f, 0.35f, 0.0f});
    }
    // A missing button or a button without a caption gives null here and is skipped.
    for (const Ref<ButtonHandler>& button : {message.resumeButton, message.discardButton}) {
        if (TextRenderer* caption = button ? button->textMesh.get() : nullptr) {
            CaptionFit::Scale(*caption, 0.85f);
        }
    }
    // The state is moved last because the texts above are still built from it.
    message.m_state = std::move(state);
    return message;
}

LevelResumeMessage* LevelResumeMessage::OpenIfKept(Scene& scene)
{
    DataManager* data = DataManager::instance();
    if (!data) {
        return nullptr;
    }
    const LevelData& catalogue = data->levelData();
    // The check lets the load compare the kept world and level with the current catalogue. It
    // borrows the catalogue by reference, which is enough for the length of this call.
    std::optional<LevelResumeState> kept = LevelResume::Current().LoadUsable(
        data->catalogueId(), [&catalogue](int world, int level) { return catalogue.LevelExists(world, level); });
    if (!kept) {
        return nullptr;
    }
    LevelResumeMessage& message = Create(scene, std::move(*kept));
    message.Open();
    return &message;
}

void LevelResumeMessage::Awake()
{
    SystemMessage::Awake();
    BindButton(resumeButton, &LevelResumeMessage::OnResume);
    BindButton(discardButton, &LevelResumeMessage::OnDiscard);
}

// The flag blocks a second answer even if the message still counts as the top one after the first
// click.
bool LevelResumeMessage::IsActiveMessage() const { return IsTopMessage() && !m_answered; }

void LevelResumeMessage::OnResume()
{
    if (!IsActiveMessage()) {
        return;
    }
    m_answered = true;
    // The copy keeps the level's data independent of this message once Close has run.
    const LevelResumeState state = m_state;
    Close();
    Log::Info("[LevelResume] Resuming level " + std::to_string(state.worldId) + "-" + std::to_string(state.levelId));
    // Difficulty, current level and pending state are all set before the load, so that the play
    // scene finds them in place when it starts.
    SettingsManager::instance()->SetDifficulty(static_cast<SettingsManager::Difficulty>(state.difficulty));
    GameManager::SetCurrentLevel(state.worldId, state.levelId);
    LevelResume::Current().SetPending(state);
    SceneLoader::Load(SceneIndexes::PLAY);
}

void LevelResumeMessage::OnDiscard()
{
    if (!IsActiveMessage()) {
        return;
    }
    m_answered = true;
    Close();
    Log::Info("[LevelResume] The kept level " + std::to_string(m_state.worldId) + "-" +
              std::to_string(m_state.levelId) + " is discarded");
    LevelResume::Current().Remove();
}

// Points the clone's button fields at the clone's own buttons, after the base class has done its
// part.
void LevelResumeMessage::RemapReferences(const CloneMap& map)
{
    SystemMessage::RemapReferences(map);
    resumeButton = map.Map(resumeButton);
    discardButton = map.Map(discardButton);
}

} // namespace kelvane
