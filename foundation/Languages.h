#pragma once

namespace kelvane {

// The languages the game speaks; stored as these integers in the "language" preference.
enum class Languages : int { English = 0, Spanish = 1 };

} // namespace kelvane
