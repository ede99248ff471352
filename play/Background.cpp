/*
 * Ties a background layer's paddle listener to its enabled time, removing on disable exactly what
 * enable added.
 */
#include "play/Background.h"

#include "foundation/EventHandler.h"

namespace kelvane {

void Background::OnEnable() { EventHandler::OnPaddleMovePosition.Subscribe(this, &Background::OnPaddleMovePosition); }

void Background::OnDisable() { EventHandler::OnPaddleMovePosition.Unsubscribe(this, &Background::OnPaddleMovePosition); }

} // namespace kelvane
