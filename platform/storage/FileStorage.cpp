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

std::string ErrnoText(int error) { return std::strerror(error); }

// Reads a whole regular file with POSIX calls, so a missing file, a folder in its place and a read
// error each get their own answer.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (error) {
            *error = code == ENOENT ? "no such file " + path : "cannot open " + path + ": " + ErrnoText(code);
        }
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error) {
            *error = "not a file: " + path;
        }
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            ::close(fd);
            if (error) {
                *error = "cannot read " + path + ": " + ErrnoText(code);
            }
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::string FileStorage::PathOf(const std::string& name) const { return (fs::path(m_folder) / name).string(); }

bool FileStorage::Exists(const std::string& name) const
{
    if (!HasFolder()) {
        return false;
    }
    std::error_code error;
    return fs::is_regular_file(PathOf(name), error);
}

bool FileStorage::AnyFileStartingWith(const std::string& prefix) const
{
    if (!HasFolder()) {
        return false;
    }
    std::error_code error;
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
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
    const std::string parent = fs::path(target).parent_path().string();
    std::error_code dirError;
    fs::create_directories(parent, dirError);
    if (dirError) {
        return {false, "cannot create the folder " + parent + ": " + dirError.message()};
    }
    const std::string temporary = target + TEMPORARY_SUFFIX;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return {false, "cannot create " + temporary + ": " + ErrnoText(errno)};
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::string message = "cannot write " + temporary + ": " + ErrnoText(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return {false, message};
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const std::string message = "cannot flush " + temporary + ": " + ErrnoText(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return {false, message};
    }
    if (::close(fd) != 0) {
        const std::string message = "cannot close " + temporary + ": " + ErrnoText(errno);
        ::unlink(temporary.c_str());
        return {false, message};
    }
    if (m_failPoint == FailPoint::BeforeRename) {
        // As after a crash at this point: the temporary file stays, the old file is untouched.
        return {false, "stopped before the rename (test)"};
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string message = "cannot replace " + target + ": " + ErrnoText(errno);
        ::unlink(temporary.c_str());
        return {false, message};
    }
    // Make the rename itself durable.
    const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {true, {}};
}

FileStorage::Result FileStorage::Rename(const std::string& from, const std::string& to) const
{
    if (!HasFolder()) {
        return {false, "no data folder"};
    }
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
    std::error_code error;
    fs::remove(PathOf(name), error);
    if (error) {
        return {false, "cannot remove " + PathOf(name) + ": " + error.message()};
    }
    return {true, {}};
}

std::string Resources::PathOf(const std::string& name) const
{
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
