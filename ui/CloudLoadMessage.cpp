/*
 * Builds the cloud-load question in code on top of the base message window and asks DataManager
 * for the copy when the load button is pressed. The static Open creates the level lines and the
 * load button, stores references to them in the message, and opens the base message last with its
 * title and text. Awake attaches the load action to loadButton, so it has an effect only if that
 * reference is already set when it runs.
 */
#include "ui/CloudLoadMessage.h"

#include "foundation/TextSubstitution.h"
#include "foundation/TextTable.h"
#include "foundation/Tools.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextGradient.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/ProgressLinks.h"
#include "progress/SaveData.h"
#include "ui/ButtonHandler.h"
#include "ui/InLevelInterface.h"
#include "ui/MenuPalette.h"
#include "ui/SystemMessageController.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane {
namespace {
constexpr glm::vec4 LOAD_GREEN = menu_palette::GREEN;
constexpr glm::vec2 WINDOW_SIZE{7.2f, 7.0f}; // taller than a note: three lines more
constexpr float LEVEL_LINE_TOP = 0.3f;
constexpr float LEVEL_LINE_STEP = 0.55f;

TextRenderer& LineText(Scene& scene, CloudLoadMessage& message, const std::string& name, float y)
{
    GameObject& object = scene.CreateObject(name, &message.transform());
    object.SetLayer(message.gameObject().layer());
    object.transform().SetLocalPosition({0.0f, y, 0.0f});
    TextRenderer& text = object.AddComponent<TextRenderer>();
    text.fontSize = 0.4f;
    text.outlineWidth = 0.08f;
    text.tabSize = 6.5f; // past "Nivel 2-10" in both languages
    text.alignment = TextRenderer::Alignment::Left;
    text.rectSize = {4.6f, 0.0f};
    text.SetSortingLayerName(SystemMessage::LAYER);
    text.sortingOrder = 3;
    return text;
}

// A null object or one without a SpriteRenderer is skipped, so callers can pass the result of Find
// unchecked.
void Resize(Transform* object, glm::vec2 size)
{
    if (SpriteRenderer* sprite = object ? object->gameObject().GetComponent<SpriteRenderer>() : nullptr) {
        sprite->size = size;
    }
}
} // namespace

DataSlot::LevelID CloudLoadMessage::LevelToShow(const DataSlot& slot)
{
    DataSlot::LevelID level = slot.GetNewestUnplayedLevel();
    // A negative levelId means no unplayed level was found. If the catalogue is empty too, that
    // negative id is returned, so callers can't count on a real level.
    if (level.levelId < 0) {
        const std::vector<DataSlot::LevelID> all = ProgressLinks::Catalogue().GetAllLevels();
        if (!all.empty()) {
            level = all.back();
        }
    }
    return level;
}

std::string CloudLoadMessage::LevelLine(const DataSlot& slot, int difficulty)
{
    const DataSlot::LevelID level = LevelToShow(slot);
    // The tab puts the difficulty name in a column set by the text's tabSize, so the names line up
    // under each other although the level parts differ in length.
    std::string line = "{0} {1}-{2}\t({3})";
    TextSubstitution::FillArguments(line, {TextTable::Text("CloudLoadMessage.STRING_LEVEL").GetString(),
                                           std::to_string(level.worldId), std::to_string(level.levelId),
                                           TextTable::Text("LevelSelectionMenu.difficultyStringNoAccent", difficulty)
                                               .GetString()});
    return line;
}

CloudLoadMessage& CloudLoadMessage::Open(Scene& scene, const SaveData& cloud)
{
    CloudLoadMessage& message = BuildAs<CloudLoadMessage>(scene, true);
    Resize(message.transform().Find("Panel"), WINDOW_SIZE);
    Resize(message.transform().Find("Window"), WINDOW_SIZE);
    if (TextRenderer* title = message.title.get()) {
        title->fontSize = 0.44f; // "¿Cargar desde la nube?" on one line
        title->transform().SetLocalPosition({0.0f, 2.8f, 0.0f});
    }
    if (TextRenderer* text = message.message.get()) {
        text->transform().SetLocalPosition({0.0f, 1.55f, 0.0f});
    }
    // Each template is copied into a local string because FillArguments fills the placeholders in
    // the string it is given.
    std::string saved = TextTable::Text("CloudLoadMessage.saveTime").GetString();
    TextSubstitution::FillArguments(saved, {Tools::GetReadableTimePassedSince(cloud.GetSaveTime())});
    std::string played = TextTable::Text("CloudLoadMessage.timePlayed").GetString();
    TextSubstitution::FillArguments(played, {Tools::TimespanToReadableString(cloud.totalPlayingTimeTicks)});
    std::string coins = TextTable::Text("CloudLoadMessage.coins").GetString();
    TextSubstitution::FillArguments(coins, {Tools::GetCommasFormattedNumber(cloud.GetCoins())});
    // A second reference to the base class's own text, not a separate object: the three lines of
    // details are the message body.
    message.saveGameInfo.details = message.message;

    UISharedConfiguration& shared = *UISharedConfiguration::instance();
    InLevelInterface::FillDifficultyLooks(shared);
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        // The difficulty is also the row: indices 0, 1 and 2 put the lines at y 0.3, -0.25 and
        // -0.8.
        TextRenderer& line = LineText(scene, message, "Level " + std::to_string(d),
                                      LEVEL_LINE_TOP - LEVEL_LINE_STEP * static_cast<float>(d));
        message.saveGameInfo.levels[static_cast<std::size_t>(d)] = line.refAs<TextRenderer>();
    }
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        const auto difficulty = static_cast<DataSlot::Difficulty>(d);
        // The slot pointer borrows either this local or an entry of cloud.dataSlots, so it must
        // not be kept beyond one turn of the loop.
        DataSlot fresh;
        fresh.difficulty = difficulty;
        const DataSlot* slot = &fresh;
        // Slots are matched by their difficulty and not by their position in the list. The search
        // does not stop at a match, so of two slots with the same difficulty the later one is
        // shown.
        for (const DataSlot& stored : cloud.dataSlots) {
            if (stored.difficulty == difficulty) {
                slot = &stored;
            }
        }
        if (slot == &fresh) {
            fresh.OnAwake(); // no progress in that difficulty: its first level
        }
        message.SetLevelText(d, LevelLine(*slot, d));
        TextRenderer* line = message.saveGameInfo.levels[static_cast<std::size_t>(d)].get();
        const auto& look = shared.difficultyColorSettings[static_cast<std::size_t>(d)];
        if (line) {
            // The difficulty's text gradient, or one made from its colour.
            line->enableVertexGradient = true;
            // Without a gradient, the first colour is the plain one moved 45 percent towards
            // white, with alpha 1: a channel of 0.2 becomes 0.56.
            line->colorGradient =
                look.gradient ? look.gradient->colorGradient
                              : VertexGradient::Vertical(glm::vec4(glm::mix(glm::vec3(look.color), glm::vec3(1.0f), 0.45f), 1.0f),
                                                         look.color);
        }
    }

    if (ButtonHandler* close = message.closeButton.get()) {
        close->transform().SetLocalPosition({-1.8f, -2.5f, 0.0f});
    }
    message.loadButton = AddButton(scene, message, "Load", TextTable::Text("CloudLoadMessage.loadButton").GetString(),
                                   {1.8f, -2.5f, 0.0f}, {3.2f, 1.0f}, LOAD_GREEN)
                             .refAs<ButtonHandler>();
    // The qualified name is needed because the static Open of this class hides the base's Open.
    message.SystemMessage::Open(COLOR_INFORMATION, TextTable::Text("CloudLoadMessage.title").GetString(),
                                saved + "\n" + played + "\n" + coins);
    return message;
}

void CloudLoadMessage::SetLevelText(int index, const std::string& text)
{
    // The range is tested before the array is indexed. A bad index or a line that is gone is
    // logged and its text dropped.
    if (index < 0 || index >= DIFFICULTY_COUNT || !saveGameInfo.levels[static_cast<std::size_t>(index)]) {
        Log::Warning("[SavedGameInfo.SetLevelText] Index not found: " + std::to_string(index) + " string: " + text);
        return;
    }
    saveGameInfo.levels[static_cast<std::size_t>(index)]->SetText(text);
}

void CloudLoadMessage::Awake()
{
    SystemMessage::Awake();
    if (ButtonHandler* load = loadButton.get()) {
        // The callback holds a Ref and not the raw pointer, so a press after the message was
        // destroyed finds null and does nothing.
        const Ref<CloudLoadMessage> self = refAs<CloudLoadMessage>();
        load->SetOnClickCallback([self] {
            CloudLoadMessage* shown = self.get();
            if (!shown || SystemMessageController::instance()->GetActiveSystemMessage() != shown) {
                return;
            }
            shown->Close();
            // The message closes even when there is no DataManager; nothing is loaded then.
            if (DataManager* data = DataManager::instance()) {
                data->LoadSaveDataFromCloud();
            }
        });
    }
}

// Points a clone's references at its own objects. A new Ref member needs a line here as well, or
// the clone would go on using the objects of the message it was copied from.
void CloudLoadMessage::RemapReferences(const CloneMap& map)
{
    SystemMessage::RemapReferences(map);
    loadButton = map.Map(loadButton);
    saveGameInfo.details = map.Map(saveGameInfo.details);
    for (Ref<TextRenderer>& line : saveGameInfo.levels) {
        line = map.Map(line);
    }
}

} // namespace kelvane
