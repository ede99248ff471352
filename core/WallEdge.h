#pragma once

namespace kelvane {

// Which side of the play field a boundary wall closes; balls read it when they bounce.
enum class WallEdge : int { Left = 0, Top = 1, Right = 2 };

} // namespace kelvane
