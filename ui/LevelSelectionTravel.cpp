/*
 * Runs the two uses of the world indicator bar: the scripted hand that demonstrates sliding along
 * it, and the per-frame pointer handling that turns a position on the bar into a world. A pointer
 * over the bar merely previews, moving the active indicator and the bubble while m_worldId stays
 * as it is. Releasing there commits through MoveToWorld, and leaving the bar puts the indicator
 * back on m_worldId. The hand waits for the menu's animation to end before it starts, and the
 * pointer handling skips frames while one runs.
 */
#include "ui/LevelSelectionMenu.h"

// The world selector's lesson (the hand that slides along the bar) and the quick world travel: a finger
// held on the bar moves through the worlds.

#include "foundation/DeviceTools.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "ui/AnimationTools.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/LevelData.h"
#include "progress/SettingsManager.h"

namespace kelvane {

bool LevelSelectionMenu::isTutorialRunning() const { return runtime().sequences().IsRunning(m_tutorial); }

bool LevelSelectionMenu::ShouldShowTutorial() const
{
    const LevelData& catalogue = DataManager::instance()->levelData();
    // All of these must hold. The world count is inclusive, so ids 1 to 5 give 5 - 1 + 1 = 5
    // worlds, and a bar with a single world has nothing to slide to.
    return worldSelectorHand && !SettingsManager::instance()->hideWorldSelectorTutorial() && m_showingWorldIndicator &&
           catalogue.WORLD_ID_MAX - catalogue.WORLD_ID_MIN + 1 >= 2 &&
           NewestPlayableWorld() >= MINIMUM_WORLD_UNLOCKED_TO_SHOW_QUICK_WORLD_SELECT_TUTORIAL;
}

// The hand shows the bar can be slid along: it fades in at the bar's left edge, goes right, back and
// right again, and fades out.
Sequence LevelSelectionMenu::WorldSelectorTutorial()
{
    co_await NextFrame();
    while (IsAnimationRunning()) {
        co_await NextFrame();
    }
    // Both pointers are taken after the wait, so they reflect the scene at the moment the hand
    // starts.
    GameObject* hand = worldSelectorHand.get();
    SpriteRenderer* bar = inactiveWorldIndicator.get();
    if (!hand || !bar) {
        co_return;
    }
    const Bounds bounds = bar->bounds();
    glm::vec3 left = hand->transform().position();
    // Just x is replaced, so the hand travels level at the height and depth it already has.
    left.x = bounds.min().x;
    glm::vec3 right = left;
    right.x = bounds.max().x;
    hand->transform().SetPosition(left);
    std::vector<SpriteRenderer*> sprites = hand->GetComponentsInChildren<SpriteRenderer>(true);
    for (SpriteRenderer* sprite : sprites) {
        sprite->color.a = 0.0f; // the hand is white; its outline keeps its own colour
    }
    hand->SetActive(true);
    Transform& move = hand->transform();
    // Each step is awaited before the next begins, so the whole lesson takes 0.65 + 3 * 0.5 + 0.65
    // = 2.8 seconds.
    Sequence fadeIn = AnimationTools::Fade(0.0f, 1.0f, TUTORIAL_HAND_FADE_DURATION, sprites);
    co_await std::move(fadeIn);
    Sequence toRight = AnimationTools::MoveTransform(TUTORIAL_HAND_MOVE_DURATION, move, left, right, true);
    co_await std::move(toRight);
    Sequence toLeft = AnimationTools::MoveTransform(TUTORIAL_HAND_MOVE_DURATION, move, right, left, true);
    co_await std::move(toLeft);
    Sequence again = AnimationTools::MoveTransform(TUTORIAL_HAND_MOVE_DURATION, move, left, right, true);
    co_await std::move(again);
    Sequence fadeOut = AnimationTools::Fade(1.0f, 0.0f, TUTORIAL_HAND_FADE_DURATION, sprites);
    co_await std::move(fadeOut);
    hand->SetActive(false);
}

void LevelSelectionMenu::CancelQuickWorldTravel()
{
    SetActive(quickWorldTravelContainer, false);
    UpdateActiveWorldIndicator(m_worldId, true);
}

void LevelSelectionMenu::UpdateQuickWorldTravel()
{
    SpriteRenderer* bar = inactiveWorldIndicator.get();
    Camera* camera = Camera::main();
    if (!m_showingWorldIndicator || !bar || !camera || IsAnimationRunning()) {
        return;
    }
    const Input& input = Input::Of(runtime());
    QuickWorldAction action = QuickWorldAction::None;
    glm::vec2 screen{0.0f};
    if (DeviceTools::isMobileDevice) {
        if (input.touchCount() == 0) {
            return;
        }
        const Touch touch = input.GetTouch(0);
        screen = touch.position;
        // Other phases leave the action at None, so a finger resting still keeps the bubble and
        // the indicator where its last move put them.
        if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved) {
            action = QuickWorldAction::Select;
        } else if (touch.phase == TouchPhase::Ended) {
            action = QuickWorldAction::Execute;
        }
    } else {
        screen = input.mousePosition();
        // With a mouse, hovering is enough to preview; the frame in which the button goes up
        // commits.
        action = input.GetMouseButtonUp(0) ? QuickWorldAction::Execute : QuickWorldAction::Select;
    }
    if (action == QuickWorldAction::None) {
        return;
    }
    const glm::vec3 point = camera->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
    const Bounds bounds = bar->bounds();
    glm::vec3 min = bounds.min();
    const glm::vec3 max = bounds.max();
    min.y -= WORLD_SELECTOR_EXTRA_TOUCH_AREA_BOTTOM;
    if (point.x < min.x || point.x > max.x || point.y < min.y || point.y > max.y) {
        // The bubble's active state records that a preview is under way, so the cancel runs once
        // on leaving the bar and not on each frame spent outside it.
        if (quickWorldTravelContainer && quickWorldTravelContainer->activeSelf()) {
            CancelQuickWorldTravel();
        }
        return;
    }
    const LevelData& catalogue = DataManager::instance()->levelData();
    const int total = catalogue.WORLD_ID_MAX - catalogue.WORLD_ID_MIN + 1;
    const float worldWidth = (max.x - min.x) / static_cast<float>(total);
    // The last world is the fallback, in case rounding puts the final segment's computed edge just
    // short of max.x.
    int world = catalogue.WORLD_ID_MAX;
    for (int w = catalogue.WORLD_ID_MIN; w <= catalogue.WORLD_ID_MAX; ++w) {
        // Finds the first segment whose right edge reaches the point. On a bar from -5 to 5 with
        // worlds 1 to 5, each is 2 wide; x = 0.5 passes the edges at -3 and -1 and stops at 1,
        // which is world 3. A point exactly on an edge belongs to the world on its left.
        if (point.x <= min.x + static_cast<float>(w - catalogue.WORLD_ID_MIN + 1) * worldWidth) {
            world = w;
            break;
        }
    }
    if (action == QuickWorldAction::Select) {
        UpdateActiveWorldIndicator(world, false);
        if (GameObject* bubble = quickWorldTravelContainer.get()) {
            glm::vec3 position = bubble->transform().position();
            position.x = point.x;
            bubble->transform().SetPosition(position);
            bubble->SetActive(true);
        }
        if (TextRenderer* text = quickWorldText.get()) {
            text->text = std::to_string(world);
        }
        return;
    }
    SetActive(quickWorldTravelContainer, false);
    if (world != m_worldId) {
        SettingsManager::instance()->SetHideWorldSelectorTutorial(true);
        UpdateActiveWorldIndicator(world, false);
        MoveToWorld(world);
    } else {
        // Released on the world already shown: no transition starts, and the indicator is simply
        // put back.
        UpdateActiveWorldIndicator(m_worldId, true);
    }
}

} // namespace kelvane
