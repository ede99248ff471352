/*
 * Takes the session from the current Runtime, not from a static object.
 */
#include "foundation/PlaySession.h"

#include "platform/objects/Runtime.h"

namespace kelvane {

PlaySession& PlaySession::Current() { return Runtime::Current().Extension<PlaySession>(); }

} // namespace kelvane
