/*
 * Shows the levels of one world at a time as a grid of slots, and moves between worlds and
 * difficulties. Awake creates the slots once, lays out the newest playable world and then builds
 * the faders from the positions and alphas it finds. A world change fades the old world out, lets
 * UpdateWorldId refill the same slots while they are invisible, and fades the new one in.
 * IsAnimationRunning guards the actions that start a transition or a level, so two of them cannot
 * overlap.
 */
#include "ui/LevelSelectionMenu.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/MultilanguageFieldFormat.h"
#include "foundation/SceneLoader.h"
#include "foundation/ScreenController.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/Material.h"
#include "ui/AnimationTools.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/DataSlot.h"
#include "progress/LevelData.h"
#include "progress/SettingsManager.h"
#include "ui/ButtonHandler.h"
#include "ui/InLevelInterface.h"
#include "ui/LevelSlot.h"
#include "ui/MenuStarField.h"
#include "ui/MultiFaderItems.h"
#include "ui/PerfectStarSheen.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane {
namespace {
using Activation = MultiFader::ActivationSetting;
using Smooth = MultiFaderItem_TransformMove::SmoothType;
using Direction = MultiFaderItem_BackgroundScrollerSpeed::ScrollingDirection;

float PingPong(float t, float length)
{
    // A length of 0 would make fmod return NaN, which would end up in a scale.
    if (length <= 0.0f) {
        return 0.0f;
    }
    const float cycle = std::fmod(t, 2.0f * length);
    return cycle <= length ? cycle : 2.0f * length - cycle;
}

// A non-negative remainder, so a world below the first still picks a background.
int Modulo(int value, int divisor) { return divisor <= 0 ? 0 : ((value % divisor) + divisor) % divisor; }

// Every text 0 <-> 1 and every sprite 0 <-> its alpha, below `root`.
void AddAlphaItems(MultiFader& in, MultiFader& out, GameObject& root)
{
    // The lists are taken once: a text or sprite added below `root` later takes no part in these
    // fades.
    const std::vector<TextRenderer*> texts = root.GetComponentsInChildren<TextRenderer>(true);
    in.Add<MultiFaderItem_TMPArray>(0.0f, 1.0f, texts);
    out.Add<MultiFaderItem_TMPArray>(1.0f, 0.0f, texts);
    // One array item has a single alpha range for all its sprites, so sprites are grouped by their
    // resting alpha. Alphas 1, 1 and 0.5 make two groups, and so two items in each fader; without
    // the groups a half-transparent sprite would fade in to full.
    std::vector<std::pair<float, std::vector<SpriteRenderer*>>> groups;
    for (SpriteRenderer* sprite : root.GetComponentsInChildren<SpriteRenderer>(true)) {
        // An alpha above 1 is cut to 1 and joins that group.
        const float alpha = std::min(sprite->color.a, 1.0f);
        auto it = std::find_if(groups.begin(), groups.end(), [alpha](const auto& g) { return g.first == alpha; });
        if (it == groups.end()) {
            groups.push_back({alpha, {sprite}});
        } else {
            it->second.push_back(sprite);
        }
    }
    for (const auto& [alpha, sprites] : groups) {
        in.Add<MultiFaderItem_SpriteRendererArray>(0.0f, alpha, Activation::None, sprites);
        out.Add<MultiFaderItem_SpriteRendererArray>(alpha, 0.0f, Activation::None, sprites);
    }
}
} // namespace

// The order counts: the slots must exist before UpdateWorldId lays them out, and the layout must
// be done before BuildFaders and the navigation read the grid.
void LevelSelectionMenu::Awake()
{
    SetActive(quickWorldTravelContainer, false);
    InLevelInterface::FillDifficultyLooks(*UISharedConfiguration::instance());
    Ref<LevelSelectionMenu> self = refAs<LevelSelectionMenu>();
    // The callback keeps a Ref and not a bare pointer, so a click that comes after the menu is
    // gone does nothing. The actions capture nothing, which lets them pass as plain function
    // pointers.
    auto bind = [self](const Ref<ButtonHandler>& button, void (*action)(LevelSelectionMenu&)) {
        if (ButtonHandler* handler = button.get()) {
            handler->SetOnClickCallback([self, action] {
                if (LevelSelectionMenu* menu = self.get()) {
                    action(*menu);
                }
            });
        }
    };
    // No range check is made here: UpdateWorldId hides the button that would lead past either end,
    // and clamps the id in any case.
    bind(nextWorldButton, [](LevelSelectionMenu& menu) { menu.ChangeWorld(menu.m_worldId + 1, FaderIndex::NEXT_WORLD); });
    bind(previousWorldButton,
         [](LevelSelectionMenu& menu) { menu.ChangeWorld(menu.m_worldId - 1, FaderIndex::PREVIOUS_WORLD); });
    bind(difficultyButton, [](LevelSelectionMenu& menu) { menu.OnPressDifficultyButton(); });

    CreateSlots();
    UpdateWorldId(NewestPlayableWorld());
    SetupDifficultyButton();
    BuildFaders();

    m_navigationData = std::make_unique<NavigationData>();
    if (ButtonHandler* difficulty = difficultyButton.get()) {
        m_navigationData->Add(std::vector<ButtonHandler*>{difficulty});
    }
    // One navigation entry per grid row, between the difficulty button and the back button. Slots
    // hidden in the current world are entered too, because the list is built once and serves every
    // world. A row without buttons adds no entry.
    for (const Row& row : m_levelRows) {
        std::vector<ButtonHandler*> buttons;
        for (const Ref<LevelSlot>& slot : row.slots) {
            if (LevelSlot* s = slot.get(); s && s->buttonHandler) {
                buttons.push_back(s->buttonHandler.get());
            }
        }
        if (!buttons.empty()) {
            m_navigationData->Add(buttons);
        }
    }
    if (ButtonHandler* back = backButton.get()) {
        m_navigationData->Add(std::vector<ButtonHandler*>{back});
    }
}

// Asks the save data afresh on each call, because the answer can change with the difficulty. The
// result can be 0, so callers clamp it before use.
int LevelSelectionMenu::NewestPlayableWorld() const
{
    return DataManager::instance()->saveData().GetDataSlot().GetNewestUnplayedLevel().worldId;
}

// Creates as many slots as the largest world may need. They are never rebuilt on a world change;
// LayoutLevels shows, hides and configures them instead.
void LevelSelectionMenu::CreateSlots()
{
    // A second call would otherwise add a second grid on top of the first.
    if (!m_levelSlots.empty()) {
        return;
    }
    GameObject* container = levelContainer.get();
    const int count = DataManager::instance()->levelData().MAX_LEVEL_SLOTS;
    if (!container || !levelSlotTemplate || count <= 0) {
        return;
    }
    for (int k = 0; k < count; ++k) {
        // Each multiple of LEVELS_PER_ROW opens a new row. With 5 per row, slots 0 to 4 go into
        // row 0 and slot 5 opens row 1. As k = 0 always opens one, m_levelRows.back() below is
        // valid.
        if (k % LEVELS_PER_ROW == 0) {
            Row row;
            row.id = static_cast<int>(m_levelRows.size());
            GameObject& node = container->scene()->CreateObject("Row " + std::to_string(row.id), &container->transform());
            node.SetLayer(container->layer());
            row.node = node.ref();
            m_levelRows.push_back(std::move(row));
        }
        Row& row = m_levelRows.back();
        GameObject& copy = Instantiate(*levelSlotTemplate, &row.node->transform());
        copy.SetActive(true);
        LevelSlot* slot = copy.GetComponent<LevelSlot>();
        if (!slot) {
            Log::Error("[LevelSelectionMenu] The level slot template has no LevelSlot");
            // The failed copy is removed and the loop goes on, so the row simply ends up with
            // fewer slots.
            Destroy(copy);
            continue;
        }
        // All slots share this one material, so the scrolling in Update moves every sheen in step.
        if (SpriteRenderer* sheen = slot->perfectGlow.get(); sheen && perfectStarGlowMaterial) {
            sheen->SetSharedMaterial(perfectStarGlowMaterial.get());
        }
        // Each slot is listed twice: by row for the layout and navigation, and in a flat list for
        // recolouring.
        row.slots.push_back(slot->refAs<LevelSlot>());
        m_levelSlots.push_back(slot->refAs<LevelSlot>());
    }
    // The grid draws in the sub-menus' own sorting layer.
    for (Renderer* renderer : container->GetComponentsInChildren<Renderer>(true)) {
        renderer->SetSortingLayerName(SortingLayerForLevels);
    }
}

// Makes `id`, clamped to the catalogue, the shown world and refreshes what depends on it:
// indicator, background, arrows, caption and slots. It switches at once, without animation, so
// ChangeWorld calls it only when the old world has faded out.
void LevelSelectionMenu::UpdateWorldId(int id)
{
    const LevelData& catalogue = DataManager::instance()->levelData();
    // Clamped from below as well: an empty slot reports world 0.
    id = std::max(std::min(id, catalogue.WORLD_ID_MAX), catalogue.WORLD_ID_MIN);
    // Must be set before LayoutLevels, which takes the world from this field and not from an
    // argument.
    m_worldId = id;
    UpdateActiveWorldIndicator(id, true);
    ApplyBackground(id);
    // The arrows need a catalogue with a valid range. With worlds 1 to 5, world 1 shows only the
    // next arrow, world 3 both and world 5 only the previous one.
    const bool browsable = catalogue.WORLD_ID_MAX >= catalogue.WORLD_ID_MIN && catalogue.WORLD_ID_MIN > 0;
    SetActive(previousWorldButtonContainer, browsable && id - 1 >= catalogue.WORLD_ID_MIN);
    SetActive(nextWorldButtonContainer, browsable && id + 1 <= catalogue.WORLD_ID_MAX);
    if (MultilanguageFieldFormat* caption = worldText.get()) {
        caption->SetArgument(0, std::to_string(id));
    }
    LayoutLevels();
}

// Worlds count from 1 and designs from 0, and the designs repeat. With 4 designs, world 1 gives 0,
// world 4 gives 3 and world 5 gives 0 again; world 0 gives 3.
int LevelSelectionMenu::BackgroundDesignIndex(int id, int designs) { return Modulo(id - 1, designs); }

void LevelSelectionMenu::ApplyBackground(int id)
{
    // Modulo answers 0 for an empty list, which would index past its end.
    if (backgroundTextures.empty()) {
        return;
    }
    const TextureArray& design =
        backgroundTextures[static_cast<std::size_t>(BackgroundDesignIndex(id, static_cast<int>(backgroundTextures.size())))];
    // Without this, size() - 1 below would wrap round to a huge index.
    if (design.textures.empty()) {
        return;
    }
    for (std::size_t i = 0; i < backgroundMaterials.size(); ++i) {
        if (Material* material = backgroundMaterials[i]) {
            // A design with fewer textures than materials gives the later ones its last texture.
            material->texture = design.textures[std::min(i, design.textures.size() - 1)];
        }
    }
}

// Gives the slots of the current world their level numbers, hides the rest and centres each row.
// An unknown world counts as one with no levels, so all slots are hidden.
void LevelSelectionMenu::LayoutLevels()
{
    const LevelData& catalogue = DataManager::instance()->levelData();
    const LevelData::World* world = catalogue.GetWorld(m_worldId);
    const int levels = world ? world->GetTotalLevels() : 0;
    // The pulse in Update may have left this slot enlarged, and the loop below resets the scale of
    // shown slots only.
    if (LevelSlot* previous = m_newestUnplayedLevelSlot.get()) {
        previous->transform().SetLocalScale(glm::vec3(1.0f));
    }
    m_newestUnplayedLevelSlot = {};
    int k = 0;
    for (Row& row : m_levelRows) {
        int active = 0;
        for (const Ref<LevelSlot>& ref : row.slots) {
            LevelSlot* slot = ref.get();
            // Counted before the null check, so that a lost slot does not shift the level numbers
            // of those after it. `active` skips it, so the row shows no gap.
            ++k;
            if (!slot) {
                continue;
            }
            const bool shown = k <= levels;
            slot->gameObject().SetActive(shown);
            if (!shown) {
                continue;
            }
            slot->Configure(k, m_worldId, this);
            slot->transform().SetLocalPosition({LEVEL_SEPARATION * static_cast<float>(active), 0.0f, 0.0f});
            slot->transform().SetLocalScale(glm::vec3(1.0f));
            ++active;
            if (slot->isNewestUnplayedLevel()) {
                m_newestUnplayedLevelSlot = ref;
            }
        }
        if (GameObject* node = row.node.get()) {
            node->SetActive(active > 0);
            // Slots run to the right from the row's origin, so the row moves left by half its
            // width. Three active slots put the row at -1 separation and the slots at -1, 0 and
            // +1. The max keeps an empty row at 0, and each further row lies one separation lower.
            node->transform().SetLocalPosition(
                {-LEVEL_SEPARATION * 0.5f * static_cast<float>(std::max(active - 1, 0)),
                 -LEVEL_SEPARATION * static_cast<float>(row.id), 0.0f});
        }
    }
}

// Records the container's resting position, the sprites' alphas and the screen size as they are
// now, so it must run while nothing is animated. A later change of screen size does not alter the
// distances.
void LevelSelectionMenu::BuildFaders()
{
    // Must come first, since the items below are added to m_fadeIn and m_fadeOut.
    SetupFadeAnimations();
    const ScreenController& screen = *ScreenController::instance();
    const float h = screen.GetScreenHeight() * BACKGROUND_MOVEMENT_SCREENMULTIPLIER;
    const float w = screen.GetScreenWidth() * BACKGROUND_MOVEMENT_SCREENMULTIPLIER;
    GameObject* slide = backgroundContainer.get();
    MenuStarField* stars = mainMenuBackground.get();
    if (slide) {
        // The container comes down from h above its resting place when the menu opens, and leaves
        // the same way upwards.
        const glm::vec3 origin = slide->transform().localPosition();
        m_fadeIn->Add<MultiFaderItem_TransformMove>(slide->transform(), origin + glm::vec3(0.0f, h, 0.0f), origin,
                                                    Smooth::Sin, Activation::ActivateOnBegin);
        m_fadeOut->Add<MultiFaderItem_TransformMove>(slide->transform(), origin, origin + glm::vec3(0.0f, h, 0.0f),
                                                     Smooth::Cos, Activation::DeactivateOnEnd);
    }
    if (stars) {
        // 0.1 is the star field's resting speed: the fade-in slows down to it from 7.5, and the
        // fade-out speeds up from it in the opposite direction.
        m_fadeIn->Add(MultiFaderItem_BackgroundScrollerSpeed::For(*stars, 7.5f, 0.1f, Direction::Vertical,
                                                                   Direction::Vertical, Activation::None));
        m_fadeOut->Add(MultiFaderItem_BackgroundScrollerSpeed::For(*stars, 0.1f, -7.5f, Direction::Vertical,
                                                                    Direction::Vertical, Activation::None));
    }
    for (const FaderIndex index : {FaderIndex::PREVIOUS_WORLD, FaderIndex::NEXT_WORLD}) {
        // The first of the pair fades in and the second fades out. Fader relies on this order when
        // it indexes with IN and OUT.
        auto& pair = m_faders[static_cast<std::size_t>(index)];
        pair[0] = std::make_unique<MultiFader>(WORLDCHANGE_FADE_DURATION, std::vector<std::unique_ptr<MultiFaderItem>>{});
        pair[1] = std::make_unique<MultiFader>(WORLDCHANGE_FADE_DURATION, std::vector<std::unique_ptr<MultiFaderItem>>{});
        MultiFader& in = *pair[0];
        MultiFader& out = *pair[1];
        // The next world comes from the right; the previous one from the left.
        const float side = index == FaderIndex::NEXT_WORLD ? 1.0f : -1.0f;
        if (slide) {
            AddAlphaItems(in, out, *slide);
            const glm::vec3 origin = slide->transform().localPosition();
            // Both halves travel the same way. For the next world the old one goes from the origin
            // to -w and the new one comes from +w to the origin; for the previous world the signs
            // are reversed.
            in.Add<MultiFaderItem_TransformMove>(slide->transform(), origin + glm::vec3(side * w, 0.0f, 0.0f), origin,
                                                 Smooth::Sin, Activation::None);
            out.Add<MultiFaderItem_TransformMove>(slide->transform(), origin, origin - glm::vec3(side * w, 0.0f, 0.0f),
                                                  Smooth::Cos, Activation::None);
        }
        if (stars) {
            const float speed = side * WORLDCHANGE_BACKGROUND_SPEED;
            // The fade-out ends at the speed the fade-in begins with, so the stars do not jolt
            // when the worlds are swapped. The fade-in then brings them back to the slow vertical
            // drift.
            in.Add(MultiFaderItem_BackgroundScrollerSpeed::For(*stars, speed, 0.1f, Direction::Horizontal,
                                                                Direction::Vertical, Activation::None));
            out.Add(MultiFaderItem_BackgroundScrollerSpeed::For(*stars, 0.1f, speed, Direction::Horizontal,
                                                                 Direction::Horizontal, Activation::None));
        }
    }
}

// DEFAULT stands for the menu's own opening and closing fades, the others for the world-change
// pairs. The result is dereferenced unchecked, so BuildFaders must have run.
MultiFader& LevelSelectionMenu::Fader(FaderIndex index, FaderSubIndex sub)
{
    if (index == FaderIndex::DEFAULT) {
        return sub == FaderSubIndex::IN ? *m_fadeIn : *m_fadeOut;
    }
    return *m_faders[static_cast<std::size_t>(index)][static_cast<std::size_t>(sub)];
}

bool LevelSelectionMenu::IsAnimationRunning() const
{
    // The flag also covers the moment between the end of the fade-out and the start of the
    // fade-in, when neither fader needs to be running.
    if (Menu::IsAnimationRunning() || m_worldChangeRunning) {
        return true;
    }
    for (const auto& pair : m_faders) {
        for (const auto& fader : pair) {
            if (fader && fader->isRunning()) {
                return true;
            }
        }
    }
    return false;
}

// Starts the two-step change: the fade-out's end callback swaps the world and starts the fade-in,
// whose own callback clears the running flag. Returns false, with nothing changed, while another
// animation runs or when the faders are not built.
bool LevelSelectionMenu::ChangeWorld(int id, FaderIndex faderIndex)
{
    if (IsAnimationRunning() || faderIndex == FaderIndex::DEFAULT || !m_faders[static_cast<std::size_t>(faderIndex)][0]) {
        return false;
    }
    // Kept in a field for the fade-out's callback to read. It may be out of range here, as
    // UpdateWorldId clamps it.
    m_worldChangeId = id;
    m_worldChangeRunning = true;
    ResetPerfectStarGlowOffset();
    AudioController::instance()->Play(GameSound::OnClickButton);
    AudioController::instance()->Play(GameSound::OnChangeWorld);
    Ref<LevelSelectionMenu> self = refAs<LevelSelectionMenu>();
    MultiFader& out = Fader(faderIndex, FaderSubIndex::OUT);
    MultiFader& in = Fader(faderIndex, FaderSubIndex::IN);
    in.SetOnFinishCallback([self] {
        if (LevelSelectionMenu* menu = self.get()) {
            menu->m_worldChangeRunning = false;
            menu->LogButtons();
        }
    });
    // At this point the old world is invisible, so the slots can be refilled unseen.
    out.SetOnFinishCallback([self, faderIndex] {
        LevelSelectionMenu* menu = self.get();
        if (!menu) {
            return;
        }
        menu->UpdateWorldId(menu->m_worldChangeId);
        menu->StartSequence(menu->Fader(faderIndex, FaderSubIndex::IN).Fade());
    });
    StartSequence(out.Fade());
    return true;
}

// Jumps straight to any world with a single animation, whatever the distance: from world 2 to 7
// plays the next-world change once, and from 7 to 2 the previous-world one.
bool LevelSelectionMenu::MoveToWorld(int id)
{
    if (id == m_worldId) {
        Log::Info("[MoveToWorld] Trying to move to the same world id");
        return false;
    }
    return ChangeWorld(id, id > m_worldId ? FaderIndex::NEXT_WORLD : FaderIndex::PREVIOUS_WORLD);
}

bool LevelSelectionMenu::OnPressNextWorldButton()
{
    // UpdateWorldId hides the container at the last world, so its active state doubles as the
    // range check.
    if (IsAnimationRunning() || !nextWorldButtonContainer || !nextWorldButtonContainer->activeSelf()) {
        return false;
    }
    return ChangeWorld(m_worldId + 1, FaderIndex::NEXT_WORLD);
}

bool LevelSelectionMenu::OnPressPreviousWorldButton()
{
    if (IsAnimationRunning() || !previousWorldButtonContainer || !previousWorldButtonContainer->activeSelf()) {
        return false;
    }
    return ChangeWorld(m_worldId - 1, FaderIndex::PREVIOUS_WORLD);
}

// Reads the settings as they stand now, so it has to be called again after each change of
// difficulty.
void LevelSelectionMenu::SetupDifficultyButton()
{
    const int difficulty = static_cast<int>(SettingsManager::instance()->difficulty());
    if (TextRenderer* caption = difficultyText.get()) {
        caption->text = TextTable::Text("LevelSelectionMenu.difficultyString", difficulty).GetString();
    }
    const auto& look = UISharedConfiguration::instance()->GetDifficultyColorSettings();
    if (ButtonHandler* button = difficultyButton.get()) {
        LevelSlot::Tint(*button, look.color);
    }
}

void LevelSelectionMenu::RecolorSlots()
{
    for (const Ref<LevelSlot>& slot : m_levelSlots) {
        if (LevelSlot* s = slot.get()) {
            s->SetColors();
        }
    }
}

// Steps to the next difficulty, refreshes the current world for it, then moves to that
// difficulty's newest playable world if it is a different one.
void LevelSelectionMenu::OnPressDifficultyButton()
{
    if (IsAnimationRunning()) {
        return;
    }
    SettingsManager& settings = *SettingsManager::instance();
    int next = static_cast<int>(settings.difficulty()) + 1;
    // Goes back to the first difficulty after the last: with a maximum index of 2, the steps are
    // 0, 1, 2, 0.
    if (next > SettingsManager::DifficultyIndexMax) {
        next = 0;
    }
    settings.SetDifficulty(static_cast<SettingsManager::Difficulty>(next));
    SetupDifficultyButton();
    // The id stays the same on purpose: the call configures the shown slots again, now under the
    // new difficulty.
    UpdateWorldId(m_worldId);
    RecolorSlots();
    UpdateStarCounter();
    LogButtons();
    // Without the lower bound, an empty slot's world 0 would differ from a shown world 1 and start
    // an animation that ends in world 1 again.
    const int newest = std::max(NewestPlayableWorld(), DataManager::instance()->levelData().WORLD_ID_MIN);
    if (newest != m_worldId) {
        MoveToWorld(newest);
    }
}

void LevelSelectionMenu::UpdateStarCounter()
{
    TextRenderer* text = starCounterText.get();
    if (!text) {
        return;
    }
    DataManager& data = *DataManager::instance();
    const int earned = data.saveData().GetDataSlot().GetStarsAcquired(false);
    // Three stars can be earned per level, so 12 stars in a catalogue of 40 levels read "12/120".
    text->text = std::to_string(earned) + "/" + std::to_string(3 * data.levelData().GetTotalLevels());
    // The mesh is rebuilt now because the width read below must be that of the new text.
    text->ForceMeshUpdate();
    if (SpriteRenderer* icon = starCounterSprite.get()) {
        const float width = text->textSize().x * text->transform().localScale().x;
        const float half = icon->sprite.size.x * 0.5f * icon->transform().localScale().x;
        glm::vec3 position = icon->transform().localPosition();
        // The icon's centre goes left of the text by the text's width, half the icon and the
        // padding, so it moves outwards as the number grows. A width of 2 and a half icon of 0.25
        // put it 2.25 plus the padding to the left.
        position.x = text->transform().localPosition().x - (width + half + STARCOUNTER_SPRITE_TEXT_PADDING);
        icon->transform().SetLocalPosition(position);
    }
}

void LevelSelectionMenu::ResetPerfectStarGlowOffset()
{
    if (Material* glow = perfectStarGlowMaterial.get()) {
        PerfectStarSheen::Restart(*glow);
    }
}

// Places the marker on the bar of worlds. Calls for the world already marked return early unless
// forced; UpdateWorldId forces it.
void LevelSelectionMenu::UpdateActiveWorldIndicator(int id, bool forceUpdate)
{
    if (!forceUpdate && id == m_worldIndicatorActiveWorldId) {
        return;
    }
    m_worldIndicatorActiveWorldId = id;
    const LevelData& catalogue = DataManager::instance()->levelData();
    const int total = catalogue.WORLD_ID_MIN > 0 ? catalogue.WORLD_ID_MAX - catalogue.WORLD_ID_MIN + 1 : 0;
    SpriteRenderer* bar = inactiveWorldIndicator.get();
    // With one world or none there is nothing to choose, so both bar and marker are hidden.
    m_showingWorldIndicator = total > 1;
    if (bar) {
        bar->gameObject().SetActive(m_showingWorldIndicator);
    }
    SetActive(activeWorldIndicator, m_showingWorldIndicator);
    if (!m_showingWorldIndicator || !bar) {
        return;
    }
    bar->size.x = static_cast<float>(total);
    if (GameObject* marker = activeWorldIndicator.get()) {
        glm::vec3 position = marker->transform().localPosition();
        // The bar is one unit wide per world and the marker sits in the middle of its unit,
        // measured from the bar's centre. With worlds 1 to 5, world 1 gives 1 - 2.5 - 0.5 = -2,
        // world 3 gives 0 and world 5 gives 2.
        position.x = static_cast<float>(id - catalogue.WORLD_ID_MIN + 1) - static_cast<float>(total) * 0.5f - 0.5f;
        marker->transform().SetLocalPosition(position);
    }
}

void LevelSelectionMenu::OnEnable()
{
    SetActive(worldSelectorHand, false);
    RecolorSlots();
    ResetPerfectStarGlowOffset();
    // Starts the pulse of the newest level from its normal size each time the menu is enabled.
    m_pulseSeconds = 0.0f;
    if (ShouldShowTutorial()) {
        m_tutorial = StartSequence(WorldSelectorTutorial());
    }
}

void LevelSelectionMenu::Update()
{
    // Quick travel and the sheen stand still while the menu fades out; the pulse below goes on.
    if (!m_fadeOut || !m_fadeOut->isRunning()) {
        UpdateQuickWorldTravel();
        if (Material* glow = perfectStarGlowMaterial.get()) {
            PerfectStarSheen::Scroll(*glow, time().deltaTime());
        }
    }
    if (LevelSlot* slot = m_newestUnplayedLevelSlot.get()) {
        m_pulseSeconds += time().deltaTime();
        // The scale swings between 1 and 1.25 at 0.75 per second, about two thirds of a second for
        // a full swing. After 0.4 s, PingPong(0.3, 0.25) is 0.2 and the scale 1.2.
        slot->transform().SetLocalScale(glm::vec3(1.0f + PingPong(0.75f * m_pulseSeconds, 0.25f)));
    }
}

void LevelSelectionMenu::StartLevel(const LevelSlot& slot)
{
    if (IsAnimationRunning() || slot.isLocked()) {
        return;
    }
    // The level must be set before the scene change, so that the next scene starts with the chosen
    // one.
    GameManager::SetCurrentLevel(slot.worldId(), slot.id());
    SceneLoader::LoadNextScene();
}

// A clone must drive its own buttons, texts and containers, so these fields are exchanged for
// their counterparts in the map. A new field that refers to an object inside the menu needs its
// line here too.
void LevelSelectionMenu::RemapReferences(const CloneMap& map)
{
    difficultyButton = map.Map(difficultyButton);
    difficultyText = map.Map(difficultyText);
    backgroundContainer = map.Map(backgroundContainer);
    mainMenuBackground = map.Map(mainMenuBackground);
    worldText = map.Map(worldText);
    inactiveWorldIndicator = map.Map(inactiveWorldIndicator);
    activeWorldIndicator = map.Map(activeWorldIndicator);
    levelContainer = map.Map(levelContainer);
    nextWorldButtonContainer = map.Map(nextWorldButtonContainer);
    previousWorldButtonContainer = map.Map(previousWorldButtonContainer);
    nextWorldButton = map.Map(nextWorldButton);
    previousWorldButton = map.Map(previousWorldButton);
    backButton = map.Map(backButton);
    starCounterSprite = map.Map(starCounterSprite);
    starCounterText = map.Map(starCounterText);
    quickWorldTravelContainer = map.Map(quickWorldTravelContainer);
    quickWorldText = map.Map(quickWorldText);
    worldSelectorHand = map.Map(worldSelectorHand);
}

} // namespace kelvane
