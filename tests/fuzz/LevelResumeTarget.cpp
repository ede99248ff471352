#include <string>

#include "FuzzTargets.h"
#include "progress/LevelResume.h"

namespace kelvane::fuzz {

// The kept level's reader: any bytes are read or refused with a reason; a text it reads is written
// again within the room made for its size, and reads back to the same text.
void LevelResumeTarget(std::string_view input)
{
    const LevelResumeDecoded decoded = LevelResumeState::Decode(input);
    FUZZ_EXPECT(decoded.state.has_value() == decoded.error.empty());
    if (!decoded.state) {
        return;
    }
    const LevelResumeState& state = *decoded.state;
    FUZZ_EXPECT(!state.bricks.empty());
    std::string text;
    text.reserve(LevelResumeState::EncodedSizeBound(state.bricks.size(), state.movements.size()));
    const std::size_t capacity = text.capacity();
    state.Encode(text);
    FUZZ_EXPECT(text.capacity() == capacity);
    const LevelResumeDecoded again = LevelResumeState::Decode(text);
    FUZZ_EXPECT(again.state.has_value());
    std::string second;
    again.state->Encode(second);
    FUZZ_EXPECT(second == text);
}

} // namespace kelvane::fuzz
