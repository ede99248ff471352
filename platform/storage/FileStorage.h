#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// Whole files in one folder (the persistent data folder). Writes go to a temporary file in the same
// folder, are flushed to disk, then renamed over the old file: at any moment the file on disk is either
// the old one or the new one, never a torn mix. Names are relative to the folder and may hold
// subfolders ("gameservices/achievements.json"), which a write creates. With no folder (a run without
// --data-dir, such as a test) nothing is read or written anywhere, least of all in the current folder.
class FileStorage {
public:
    struct Result {
        bool ok = false;
        std::string error; // what went wrong, empty when ok
    };

    explicit FileStorage(std::string folder) : m_folder(std::move(folder)) {}

    const std::string& folder() const { return m_folder; }
    bool HasFolder() const { return !m_folder.empty(); }
    std::string PathOf(const std::string& name) const;

    bool Exists(const std::string& name) const;
    // Whether a file directly in the data folder has a name that starts with `prefix`.
    bool AnyFileStartingWith(const std::string& prefix) const;
    // The file's bytes; nullopt when it does not exist or cannot be read (`error` says which).
    std::optional<std::string> Read(const std::string& name, std::string* error = nullptr) const;
    Result Write(const std::string& name, const std::string& bytes) const;
    // A whole file by its own path (the command-line tools read the files they are given).
    static std::optional<std::string> ReadPath(const std::string& path, std::string* error = nullptr);
    Result Rename(const std::string& from, const std::string& to) const;
    Result Remove(const std::string& name) const;

    // Tests use this to stop a write between the temporary file and the rename (as a crash would).
    enum class FailPoint : int { None = 0, BeforeRename = 1 };
    void SetFailPointForTests(FailPoint point) { m_failPoint = point; }

    static constexpr const char* TEMPORARY_SUFFIX = ".tmp";

    // The steps of a safe write, for Write and for writers that keep their paths made (one file written
    // again and again): `bytes` go to `temporary` (beside `target`, in `folder`), which is flushed to
    // disk and renamed over `target`, then `folder` is flushed so the rename lasts. On failure: false,
    // `failure` says why ("cannot replace PATH: Is a directory"), the temporary file is gone and the old
    // `target` untouched - except when stopped before the rename (for tests), which leaves the temporary
    // file as a crash at that point would. Safe on any thread.
    static bool WriteWhole(const std::string& target, const std::string& temporary, const std::string& folder,
                           std::string_view bytes, std::string& failure, FailPoint stop = FailPoint::None);
    // `path` goes; one that is not there is no failure. Safe on any thread.
    static bool RemoveWhole(const std::string& path, std::string& failure);
    // The system's text for an errno value ("No space left on device"). Safe on any thread.
    static std::string ErrnoText(int code);

private:
    std::string m_folder;
    FailPoint m_failPoint = FailPoint::None;
};

// Text resources by name from the installed data folder (read-only). A name may leave out the
// extension: "levelData" finds "levelData", else "levelData.txt", else "levelData.json".
class Resources {
public:
    explicit Resources(std::string folder) : m_folder(std::move(folder)) {}
    const std::string& folder() const { return m_folder; }

    // nullopt when the resource does not exist (or cannot be read: `error` says which, and the
    // failure is logged); an empty string when it exists and is empty.
    std::optional<std::string> LoadText(const std::string& name, std::string* error = nullptr) const;
    // The file a name stands for, or an empty string when there is none.
    std::string PathOf(const std::string& name) const;

private:
    std::string m_folder;
};

} // namespace kelvane
