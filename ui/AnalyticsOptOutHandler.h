#pragma once
#include "platform/objects/Component.h"

namespace kelvane {

// On a button: a click opens the analytics service's data-privacy page in the browser. A failed request
// for the page's address shows the player nothing (a warning in the log).
class AnalyticsOptOutHandler : public Cloneable<AnalyticsOptOutHandler> {
public:
    void Awake() override;
    void OpenDataURL();
};

} // namespace kelvane
