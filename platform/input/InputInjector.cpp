/*
 * Sets up input for a run without a window, calling the hook before either system is added.
 */
#include "platform/input/InputInjector.h"

#include "platform/input/PointerEventSystem.h"
#include "platform/input/headless/HeadlessInput.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

InputInjector& InputInjector::AddHeadlessInput(Runtime& run, const BeforeAdding& beforeAdding)
{
    auto input = std::make_unique<HeadlessInput>(run);
    // Taken before the move below, which leaves `input` null.
    HeadlessInput& added = *input;
    if (beforeAdding) {
        beforeAdding(added);
    }
    run.AddSystem<Input>(std::move(input));
    run.AddSystem(std::make_unique<PointerEventSystem>(run));
    return added;
}

} // namespace kelvane
