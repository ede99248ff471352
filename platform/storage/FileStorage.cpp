/*
 * Reads, replaces, renames and removes whole files inside one folder through POSIX calls and
 * std::filesystem. A name is joined to the folder first; a write then creates the parent folders
 * and hands over to WriteWhole, which fills a temporary file and renames it over the target. Both
 * reading routes of FileStorage and the lookup in Resources end in the same ReadWholeFile loop.
 * System failures travel back as text, in a Result or an error string, so callers decide what to
 * log.
 */
#include "platform/storage/FileStorage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/objects/Log.h"

namespace kelvane {
namespace fs = std::filesystem;

namespace {

// strerror_r comes in two forms, both safe on any thread: the GNU one returns the text, the POSIX one
// fills the buffer and returns 0.
[[maybe_unused]] const char* StrerrorText(const char* text, const char* /*buffer*/) { return text; }
// The return type of strerror_r selects one of these overloads at compile time and the other stays
// uncalled, hence maybe_unused. A nonzero result leaves no dependable text in the buffer, so it
// yields an empty string, which ErrnoText replaces with the number.
[[maybe_unused]] const char* StrerrorText(int result, const char* buffer) { return result == 0 ? buffer : ""; }

// Reads a whole regular file with POSIX calls, so a missing file, a folder in its place and a read
// error each get their own answer.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // errno is copied first because building the message may allocate and change it.
        const int code = errno;
        if (error) {
            *error = code == ENOENT ? "no such file " + path : "cannot open " + path + ": " + FileStorage::ErrnoText(code);
        }
        return std::nullopt;
    }
    struct stat info {};
    // Opening a folder read-only succeeds, so this check is what turns one away. Asking the
    // descriptor rather than the path means the file checked is the file read, even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error) {
            *error = "not a file: " + path;
        }
        return std::nullopt;
    }
    std::string bytes;
    // The size is just a hint for the allocation. The loop reads until read returns 0, so a file
    // that grows or shrinks meanwhile still comes out at its real length.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // A signal arrived before any byte was read; nothing is lost by asking again.
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            ::close(fd);
            if (error) {
                *error = "cannot read " + path + ": " + FileStorage::ErrnoText(code);
            }
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::string FileStorage::ErrnoText(int code)
{
    char buffer[128] = "";
    const char* text = StrerrorText(::strerror_r(code, buffer, sizeof buffer), buffer);
    // With no text to show, the number stands in: code 28 becomes "error 28".
    return *text ? std::string(text) : "error " + std::to_string(code);
}

// The path operator lets an absolute right-hand side replace the left one, so a name must be
// relative to stay under the folder.
std::string FileStorage::PathOf(const std::string& name) const { return (fs::path(m_folder) / name).string(); }

bool FileStorage::Exists(const std::string& name) const
{
    if (!HasFolder()) {
        return false;
    }
    std::error_code error;
    // The error_code form answers false instead of throwing when the path cannot be examined.
    return fs::is_regular_file(PathOf(name), error);
}

bool FileStorage::AnyFileStartingWith(const std::string& prefix) const
{
    if (!HasFolder()) {
        return false;
    }
    std::error_code error;
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        // rfind with position 0 tests the start of the name and nowhere else: "save" matches
        // "save1.json" but not "autosave". An empty prefix matches every name.
        if (it->path().filename().string().rfind(prefix, 0) == 0 && it->is_regular_file(error)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> FileStorage::Read(const std::string& name, std::string* error) const
{
    if (!HasFolder()) {
        if (error) {
            *error = "no data folder";
        }
        return std::nullopt;
    }
    return ReadWholeFile(PathOf(name), error);
}

std::optional<std::string> FileStorage::ReadPath(const std::string& path, std::string* error)
{
    return ReadWholeFile(path, error);
}

FileStorage::Result FileStorage::Write(const std::string& name, const std::string& bytes) const
{
    if (!HasFolder()) {
        return {false, "no data folder"};
    }
    const std::string target = PathOf(name);
    // The parent comes from the joined path, not from m_folder: folder "/data" and name "a/b.json"
    // give "/data/a". That is also where the temporary file goes, as a rename works only within
    // one file system.
    const std::string parent = fs::path(target).parent_path().string();
    std::error_code dirError;
    fs::create_directories(parent, dirError);
    // create_directories also returns false for a folder that already exists, so the error code
    // decides, not the return value.
    if (dirError) {
        return {false, "cannot create the folder " + parent + ": " + dirError.message()};
    }
    std::string failure;
    if (!WriteWhole(target, target + TEMPORARY_SUFFIX, parent, bytes, failure, m_failPoint)) {
        return {false, failure};
    }
    return {true, {}};
}

bool FileStorage::WriteWhole(const std::string& target, const std::string& temporary, const std::string& folder,
                             std::string_view bytes, std::string& failure, FailPoint stop)
{
    // The code is passed by value, so neither composing the message nor the unlink can alter the
    // errno being reported.
    const auto fail = [&failure, &temporary](const char* what, const std::string& path, int code) {
        failure = what + path + ": " + ErrnoText(code);
        ::unlink(temporary.c_str());
        return false;
    };
    // O_TRUNC clears a temporary file left by an interrupted write. A newly created one is
    // readable and writable by its owner alone, and the rename carries that mode to the target.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail("cannot create ", temporary, errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than offered. Of 10000 bytes a first call may take 4096; the
        // next then starts at offset 4096 with 5904 left.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            ::close(fd);
            return fail("cannot write ", temporary, code);
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename does, or a power cut could leave the target's
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return fail("cannot flush ", temporary, code);
    }
    // close can still report a delayed write error, and here the old target has not been touched
    // yet.
    if (::close(fd) != 0) {
        return fail("cannot close ", temporary, errno);
    }
    if (stop == FailPoint::BeforeRename) {
        // As after a crash at this point: the temporary file stays, the old file is untouched.
        failure = "stopped before the rename (test)";
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        return fail("cannot replace ", target, errno);
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so a folder that cannot be opened does not turn the
    // write into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FileStorage::RemoveWhole(const std::string& path, std::string& failure)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        failure = "cannot remove " + path + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

FileStorage::Result FileStorage::Rename(const std::string& from, const std::string& to) const
{
    if (!HasFolder()) {
        return {false, "no data folder"};
    }
    // An existing file at the new name is replaced. Unlike Write, this creates no subfolders, and
    // a missing source is a failure.
    if (std::rename(PathOf(from).c_str(), PathOf(to).c_str()) != 0) {
        return {false, "cannot rename " + PathOf(from) + " to " + PathOf(to) + ": " + ErrnoText(errno)};
    }
    return {true, {}};
}

FileStorage::Result FileStorage::Remove(const std::string& name) const
{
    if (!HasFolder()) {
        return {false, "no data folder"};
    }
    std::string failure;
    if (!RemoveWhole(PathOf(name), failure)) {
        return {false, failure};
    }
    return {true, {}};
}

std::string Resources::PathOf(const std::string& name) const
{
    // An empty name would otherwise resolve to the folder itself, which exists.
    if (m_folder.empty() || name.empty()) {
        return {};
    }
    static constexpr const char* EXTENSIONS[] = {"", ".txt", ".json"};
    for (const char* extension : EXTENSIONS) {
        const fs::path path = fs::path(m_folder) / (name + extension);
        std::error_code error;
        if (fs::exists(path, error)) {
            return path.string();
        }
    }
    return {};
}

std::optional<std::string> Resources::LoadText(const std::string& name, std::string* error) const
{
    const std::string path = PathOf(name);
    if (path.empty()) {
        if (error) {
            *error = "no resource named " + name;
        }
        return std::nullopt;
    }
    // The reason is gathered locally so the log gets it even when the caller passed no error
    // string.
    std::string readError;
    auto text = ReadWholeFile(path, &readError);
    if (!text) {
        Log::Error("[Resources] Cannot load " + name + ": " + readError);
        if (error) {
            *error = readError;
        }
    }
    return text;
}

} // namespace kelvane
