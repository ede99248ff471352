/*
 * Reads and replaces whole files in one folder, and loads texts from a resource folder. A write
 * goes to a temporary file that is flushed, closed and then renamed over the target, so a reader
 * finds either the old content or the new. Failures come back as results with a message.
 */
#include "platform/FileStorage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace kelvane {
namespace fs = std::filesystem;

std::string FileStorage::PathOf(const std::string& name) const { return (fs::path(m_folder) / name).string(); }

bool FileStorage::Exists(const std::string& name) const
{
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code error;
    return fs::is_regular_file(PathOf(name), error);
}

std::optional<std::string> FileStorage::Read(const std::string& name, std::string* error) const
{
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) {
        if (error) {
            *error = Exists(name) ? std::string("cannot open ") + PathOf(name) + ": " + std::strerror(errno)
                                  : "no such file " + PathOf(name);
        }
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file doesn't set bad() on the input, so it returns an empty string, not nullopt.
    if (in.bad()) {
        if (error) {
            *error = "cannot read " + PathOf(name);
        }
        return std::nullopt;
    }
    return bytes.str();
}

FileStorage::Result FileStorage::Write(const std::string& name, const std::string& bytes) const
{
    // With an empty folder, PathOf would give a path relative to the working directory.
    if (m_folder.empty()) {
        return {false, "no data folder"};
    }
    std::error_code dirError;
    fs::create_directories(m_folder, dirError);
    const std::string target = PathOf(name);
    // Kept beside the target so that the rename stays within one file system.
    const std::string temporary = target + ".tmp";
    // O_TRUNC drops whatever an interrupted write left under this name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return {false, "cannot create " + temporary + ": " + std::strerror(errno)};
    }
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop continues from the count so far; an
    // interrupted call is simply retried.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The message is built before the cleanup calls, which may change errno.
            const std::string message = "cannot write " + temporary + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return {false, message};
        }
        written += static_cast<std::size_t>(n);
    }
    // Flushing must come before the rename, or a crash could leave the target's name on incomplete
    // data.
    if (::fsync(fd) != 0) {
        const std::string message = "cannot flush " + temporary + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return {false, message};
    }
    if (::close(fd) != 0) {
        const std::string message = "cannot close " + temporary + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return {false, message};
    }
    // Leaves the old target untouched and the full temporary file in place, as a stop at this
    // moment would.
    if (m_failPoint == FailPoint::BeforeRename) {
        return {false, "stopped before the rename (test)"};
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string message = "cannot replace " + target + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return {false, message};
    }
    // Make the rename itself durable.
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {true, {}};
}

FileStorage::Result FileStorage::Rename(const std::string& from, const std::string& to) const
{
    // An existing file at the new name is replaced.
    if (std::rename(PathOf(from).c_str(), PathOf(to).c_str()) != 0) {
        return {false, "cannot rename " + PathOf(from) + " to " + PathOf(to) + ": " + std::strerror(errno)};
    }
    return {true, {}};
}

FileStorage::Result FileStorage::Remove(const std::string& name) const
{
    std::error_code error;
    // Removing a file that isn't there sets no error, so it counts as success.
    fs::remove(PathOf(name), error);
    if (error) {
        return {false, "cannot remove " + PathOf(name) + ": " + error.message()};
    }
    return {true, {}};
}

std::string Resources::PathOf(const std::string& name) const { return (fs::path(m_folder) / name).string(); }

std::optional<std::string> Resources::LoadText(const std::string& name) const
{
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace kelvane
