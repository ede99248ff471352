/*
 * Gives access to the registry held by the current run.
 */
#include "foundation/SingletonRegistry.h"

namespace kelvane {

SingletonRegistry& SingletonRegistry::Current() { return Runtime::Current().Extension<SingletonRegistry>(); }

} // namespace kelvane
