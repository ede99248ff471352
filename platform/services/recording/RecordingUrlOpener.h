#pragma once
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace kelvane {

// Records the addresses that passed the check instead of opening them.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool answer = true; // what the platform says
    std::vector<std::string> opened;

protected:
    bool OpenAllowed(const std::string& url) override
    {
        opened.push_back(url);
        return answer;
    }
};

} // namespace kelvane
