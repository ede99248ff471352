/*
 * Keeps a run's input source in a slot on the runtime, which Of reads and Set replaces.
 */
#include "play/PaddleInput.h"

#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

struct PaddleInputSlot {
    std::shared_ptr<PaddleInput> input = std::make_shared<PaddleInput>();
};

} // namespace

PaddleInput& PaddleInput::Of(Runtime& run) { return *run.Extension<PaddleInputSlot>().input; }

void PaddleInput::Set(Runtime& run, std::shared_ptr<PaddleInput> input)
{
    // Null becomes the do-nothing base, because Of dereferences without a check.
    run.Extension<PaddleInputSlot>().input = input ? std::move(input) : std::make_shared<PaddleInput>();
}

} // namespace kelvane
