/*
 * Fills every service slot at construction, so the accessors can dereference a slot before
 * anything is installed. The analytics and game services made here share the m_results queue,
 * which BeginFrame empties to their callers once per frame.
 */
#include "platform/services/DeviceServices.h"

#include "platform/services/recording/RecordingAnalytics.h"
#include "platform/services/recording/RecordingBusyIndicator.h"
#include "platform/services/recording/RecordingDeviceLocale.h"
#include "platform/services/recording/RecordingGameServices.h"
#include "platform/services/recording/RecordingShareSheet.h"
#include "platform/services/recording/RecordingUrlOpener.h"
#include "platform/services/recording/RecordingVibrator.h"

namespace kelvane {

DeviceServices::DeviceServices()
    : m_vibrator(std::make_unique<RecordingVibrator>()),
      m_locale(std::make_unique<RecordingDeviceLocale>()),
      m_urlOpener(std::make_unique<RecordingUrlOpener>()),
      m_busyIndicator(std::make_unique<RecordingBusyIndicator>()),
      m_shareSheet(std::make_unique<RecordingShareSheet>()),
      m_analytics(std::make_unique<RecordingAnalytics>(m_results)),
      m_gameServices(std::make_unique<RecordingGameServices>(m_results))
{
}

DeviceServices::~DeviceServices()
{
    // Answers nobody will read any more must not reach callers that are already gone.
    m_results.Clear();
}

void DeviceServices::BeginFrame(double realSeconds)
{
    // Answers go out before the indicator advances, so a callback that starts or stops it is
    // already counted in this frame's step.
    m_results.Deliver();
    m_busyIndicator->Advance(realSeconds);
}

} // namespace kelvane
