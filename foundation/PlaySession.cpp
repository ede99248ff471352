#include "foundation/PlaySession.h"

#include "platform/Runtime.h"

namespace kelvane {

PlaySession& PlaySession::Current() { return Runtime::Current().Extension<PlaySession>(); }

} // namespace kelvane
