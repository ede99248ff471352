/*
 * Enters a light in the run's render registry on enable and takes it out on disable.
 */
#include "platform/Light.h"

#include "platform/RenderRegistry.h"

namespace kelvane {

void Light::OnEnable() { RenderRegistry::Of(runtime()).Add(*this); }
void Light::OnDisable() { RenderRegistry::Of(runtime()).Remove(*this); }

} // namespace kelvane
