/*
 * Wires a click on the object's ButtonHandler to a request for the privacy page, and opens the
 * address once the answer arrives.
 */
#include "ui/AnalyticsOptOutHandler.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/UrlOpener.h"
#include "ui/ButtonHandler.h"

namespace kelvane {

void AnalyticsOptOutHandler::Awake()
{
    ButtonHandler* button = gameObject().GetComponent<ButtonHandler>();
    if (!button) {
        Log::Warning("[AnalyticsOptOutHandler] No button on '" + gameObject().name() + "'");
        return;
    }
    // The callback holds a Ref and not this, so a click after the handler is destroyed does
    // nothing.
    Ref<AnalyticsOptOutHandler> self = refAs<AnalyticsOptOutHandler>();
    button->SetOnClickCallback([self] {
        if (AnalyticsOptOutHandler* handler = self.get()) {
            handler->OpenDataURL();
        }
    });
}

void AnalyticsOptOutHandler::OpenDataURL()
{
    // The answer's callback captures nothing and finds the runtime through Current(), so it does
    // not need the handler to be alive by then.
    runtime().services().analytics().RequestDataPrivacyPage([](const Analytics::PrivacyPageAnswer& answer) {
        if (!answer.ok) {
            Log::Warning("Failed to get data privacy page URL: " + answer.reason);
            return;
        }
        Runtime::Current().services().urlOpener().Open(answer.url);
    });
}

} // namespace kelvane
