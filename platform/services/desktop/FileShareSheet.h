#pragma once
#include "platform/storage/FileStorage.h"
#include "platform/services/ShareSheet.h"

namespace kelvane {

// The desktop's share sheet: the file goes to "shared/<file name>" in the data folder, with the subject
// and text beside it in "shared/<file name>.txt", replacing an earlier share of the same name; the
// path is logged and returned so the player can pass the file on.
class FileShareSheet final : public ShareSheet {
public:
    static constexpr const char* FOLDER = "shared";

    explicit FileShareSheet(FileStorage storage) : m_storage(std::move(storage)) {}

protected:
    Result ShareChecked(const Request& request) override;

private:
    FileStorage m_storage;
};

} // namespace kelvane
