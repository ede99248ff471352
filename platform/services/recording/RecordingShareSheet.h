#pragma once
#include <vector>

#include "platform/services/ShareSheet.h"

namespace kelvane {

// Records what would have been shared; answers with the path "shared/<file name>".
class RecordingShareSheet final : public ShareSheet {
public:
    std::vector<Request> shared;

protected:
    Result ShareChecked(const Request& request) override
    {
        shared.push_back(request);
        return {true, "shared/" + request.fileName, {}};
    }
};

} // namespace kelvane
