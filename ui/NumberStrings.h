#pragma once
#include <array>
#include <string>

namespace kelvane {

// Decimal texts of the numbers the level's indicators show most (0 to 100), made once, so the common
// values never format anything; other numbers are formatted (no heap either: they fit a short string).
class NumberStrings {
public:
    static constexpr int CACHED_MAX = 100;

    static std::string GetString(int value)
    {
        if (value >= 0 && value <= CACHED_MAX) {
            return Cache()[static_cast<std::size_t>(value)];
        }
        return std::to_string(value);
    }

private:
    static const std::array<std::string, CACHED_MAX + 1>& Cache()
    {
        static const std::array<std::string, CACHED_MAX + 1> cache = [] {
            std::array<std::string, CACHED_MAX + 1> texts;
            for (int i = 0; i <= CACHED_MAX; ++i) {
                texts[static_cast<std::size_t>(i)] = std::to_string(i);
            }
            return texts;
        }();
        return cache;
    }
};

} // namespace kelvane
