/*
 * Writes a shared file and a text note beside it through FileStorage, then reports the path of the
 * file.
 */
#include "platform/services/desktop/FileShareSheet.h"

#include "platform/objects/Log.h"

namespace kelvane {

ShareSheet::Result FileShareSheet::ShareChecked(const Request& request)
{
    const std::string name = std::string(FOLDER) + "/" + request.fileName;
    const FileStorage::Result written = m_storage.Write(name, request.bytes);
    if (!written.ok) {
        Log::Error("[ShareSheet] Cannot share " + request.fileName + ": " + written.error);
        return {false, {}, written.error};
    }
    const std::string message = request.title + "\n" + request.subject + "\n\n" + request.text + "\n";
    const FileStorage::Result note = m_storage.Write(name + ".txt", message);
    // The file itself is already written by now, so a failed note costs only a warning and the
    // share still counts as ok.
    if (!note.ok) {
        Log::Warning("[ShareSheet] Shared without its text: " + note.error);
    }
    const std::string path = m_storage.PathOf(name);
    Log::Info("[ShareSheet] Shared " + path);
    return {true, path, {}};
}

} // namespace kelvane
