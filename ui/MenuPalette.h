#pragma once
#include <glm/vec4.hpp>

// The colours the menus and messages share, so a panel or a button of one kind looks the same wherever
// it is built. A menu with a shade of its own keeps it beside its build code.
namespace kelvane::menu_palette {

inline constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 PANEL{0.06f, 0.07f, 0.16f, 0.96f};      // a menu's or message's body
inline constexpr glm::vec4 PANEL_RIM{0.55f, 0.65f, 1.0f, 0.55f};   // its outline
inline constexpr glm::vec4 LABEL{0.82f, 0.87f, 1.0f, 1.0f};        // captions beside controls
inline constexpr glm::vec4 BLUE{0.16f, 0.55f, 0.95f, 1.0f};        // a plain action
inline constexpr glm::vec4 GREEN{0.20f, 0.78f, 0.42f, 1.0f};       // going on: next, resume, a toggle on
inline constexpr glm::vec4 SLATE{0.22f, 0.27f, 0.42f, 1.0f};       // back
inline constexpr glm::vec4 MUTED_SLATE{0.30f, 0.36f, 0.55f, 1.0f}; // the answer that puts off: later, discard
inline constexpr glm::vec4 VIOLET{0.55f, 0.35f, 0.95f, 1.0f};
inline constexpr glm::vec4 GOLD{1.0f, 0.80f, 0.25f, 1.0f};         // coins, stars, rate
inline constexpr glm::vec4 GOLD_RIM{1.0f, 0.93f, 0.6f, 1.0f};

} // namespace kelvane::menu_palette
