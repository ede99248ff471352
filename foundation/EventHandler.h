#pragma once
#include <glm/vec3.hpp>

#include "foundation/EventList.h"

namespace kelvane {

// The process-wide hub of notifications. Services raise; components subscribe in OnEnable and
// unsubscribe (with the same object and method) in OnDisable. Raising calls every listener at once,
// in the order they subscribed.
//
//   EventHandler::OnDifficultyChange.Subscribe(this, &BallController::OnDifficultyChange);
//   EventHandler::DifficultyChange();
class EventHandler {
public:
    EventHandler() = delete;

    static inline EventList<glm::vec3> OnPaddleMovePosition;            // paddle's new position, world units
    static inline EventList<> OnGamepadConnectionChange;
    static inline EventList<> OnGamepadProfileChange;
    static inline EventList<> OnLocalizationChange;
    static inline EventList<> OnDifficultyChange;
    static inline EventList<> OnSpeedChange;
    static inline EventList<> OnHUDAnimatedRefreshFinishes;
    static inline EventList<> OnCloudSaveDataPreloaded;
    static inline EventList<> OnCloudSaveDataNotFound;
    static inline EventList<> OnGooglePlayGamesAuthenticationChange;

    // Paddle, each time it moves, after its bodies and resting balls have moved.
    static void PaddleMovePosition(glm::vec3 position) { OnPaddleMovePosition.Raise(position); }
    // GamepadController, when a gamepad is connected or disconnected.
    static void GamepadConnectionChange() { OnGamepadConnectionChange.Raise(); }
    // GamepadController, when a different profile becomes active.
    static void GamepadProfileChange() { OnGamepadProfileChange.Raise(); }
    // LocalizationManager, at its start and after each language change, once the texts are updated.
    static void LocalizationChange() { OnLocalizationChange.Raise(); }
    // SettingsManager, when the difficulty takes a different value.
    static void DifficultyChange() { OnDifficultyChange.Raise(); }
    // UIController, when the game-speed rate takes a different value.
    static void SpeedChange() { OnSpeedChange.Raise(); }
    // HUD, when an animated refresh of the coin counter is over.
    static void HUDAnimatedRefreshFinishes() { OnHUDAnimatedRefreshFinishes.Raise(); }
    // DataManager, when a cloud record is parsed and held as the candidate.
    static void CloudSaveDataPreloaded() { OnCloudSaveDataPreloaded.Raise(); }
    // GPGManager, when a cloud load finds no saved game.
    static void CloudSaveDataNotFound() { OnCloudSaveDataNotFound.Raise(); }
    // GPGManager, after a sign-in succeeds and after signing out a signed-in user.
    static void GooglePlayGamesAuthenticationChange() { OnGooglePlayGamesAuthenticationChange.Raise(); }

    // All live listeners of every list; tests check it is 0 when a run ends.
    static std::size_t ListenerCount();
    static void ClearAll();
};

} // namespace kelvane
