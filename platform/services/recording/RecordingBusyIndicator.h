/*
 * Appends one entry per start or stop, repeated ones included, and tracks whether the indicator is
 * running.
 */
#pragma once
#include <vector>

#include "platform/services/BusyIndicator.h"

namespace kelvane {

// Records starts and stops, in order.
class RecordingBusyIndicator final : public BusyIndicator {
public:
    enum class Call : int { Start = 0, Stop = 1 };
    struct Entry {
        Call call = Call::Start;
        Style style = Style::Large;
        bool operator==(const Entry&) const = default;
    };

    void Start(Style style) override
    {
        calls.push_back({Call::Start, style});
        m_running = true;
    }
    void Stop() override
    {
        // A stop has no style of its own; Style::Large matches the default of Entry, so
        // `{Call::Stop}` compares equal to it.
        calls.push_back({Call::Stop, Style::Large});
        m_running = false;
    }
    bool IsRunning() const override { return m_running; }

    std::vector<Entry> calls;

private:
    bool m_running = false;
};

} // namespace kelvane
