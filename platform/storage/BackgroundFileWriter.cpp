#include "platform/storage/BackgroundFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "platform/storage/FileStorage.h"

namespace kelvane {

BackgroundFileWriter::BackgroundFileWriter(const FileStorage& storage, const std::string& name, std::size_t capacity)
{
    if (!storage.HasFolder()) {
        return;
    }
    m_target = storage.PathOf(name);
    m_temporary = m_target + FileStorage::TEMPORARY_SUFFIX;
    m_folder = std::filesystem::path(m_target).parent_path().string();
    std::error_code error;
    std::filesystem::create_directories(m_folder, error); // a failure shows at the first write
    m_pendingBytes.reserve(capacity);
    m_workBytes.reserve(capacity);
    m_failure.reserve(256);
    m_enabled = true;
    m_thread = std::thread([this] { Run(); });
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    if (!m_enabled) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool BackgroundFileWriter::Submit(std::string_view bytes)
{
    if (!m_enabled) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pendingBytes.assign(bytes.data(), bytes.size());
        m_pending = Request::Write;
    }
    m_wake.notify_one();
    return true;
}

void BackgroundFileWriter::Reserve(std::size_t capacity)
{
    if (!m_enabled) {
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pending == Request::None && !m_busy; });
    m_pendingBytes.reserve(capacity);
    m_workBytes.reserve(capacity);
}

bool BackgroundFileWriter::SubmitRemove()
{
    if (!m_enabled) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = Request::Remove;
    }
    m_wake.notify_one();
    return true;
}

void BackgroundFileWriter::Flush()
{
    if (!m_enabled) {
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pending == Request::None && !m_busy; });
}

std::optional<std::string> BackgroundFileWriter::TakeError()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failed) {
        return std::nullopt;
    }
    m_failed = false;
    return m_failure;
}

int BackgroundFileWriter::completed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_completed;
}

void BackgroundFileWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_pending != Request::None; });
        if (m_pending == Request::None) {
            return; // stopped with nothing left to do
        }
        const Request request = m_pending;
        m_pending = Request::None;
        if (request == Request::Write) {
            m_workBytes.swap(m_pendingBytes);
        }
        m_busy = true;
        lock.unlock();
        const bool ok = request == Request::Write ? WriteNow(m_workBytes) : RemoveNow();
        lock.lock();
        m_busy = false;
        m_completed += 1;
        if (!ok) {
            m_failed = true;
        }
        if (m_pending == Request::None) {
            m_idle.notify_all();
        }
    }
}

namespace {

// The failure text without allocating beyond the buffer reserved for it (an error path may allocate,
// but the text is short).
void SetFailure(std::string& failure, const char* what, const std::string& path, int code)
{
    failure.assign(what);
    failure.append(path);
    failure.append(": ");
    failure.append(std::strerror(code));
}

} // namespace

bool BackgroundFileWriter::WriteNow(const std::string& bytes)
{
    // m_failure is only written here, while m_busy keeps TakeError's reader waiting for the lock below.
    std::string failure;
    const int fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetFailure(failure, "cannot create ", m_temporary, errno);
    } else {
        std::size_t written = 0;
        while (failure.empty() && written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno != EINTR) {
                    SetFailure(failure, "cannot write ", m_temporary, errno);
                }
                continue;
            }
            written += static_cast<std::size_t>(n);
        }
        if (failure.empty() && ::fsync(fd) != 0) {
            SetFailure(failure, "cannot flush ", m_temporary, errno);
        }
        if (::close(fd) != 0 && failure.empty()) {
            SetFailure(failure, "cannot close ", m_temporary, errno);
        }
        if (failure.empty() && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            SetFailure(failure, "cannot replace ", m_target, errno);
        }
    }
    if (!failure.empty()) {
        ::unlink(m_temporary.c_str());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = std::move(failure);
        return false;
    }
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool BackgroundFileWriter::RemoveNow()
{
    if (::unlink(m_target.c_str()) != 0 && errno != ENOENT) {
        std::string failure;
        SetFailure(failure, "cannot remove ", m_target, errno);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = std::move(failure);
        return false;
    }
    ::unlink(m_temporary.c_str());
    return true;
}

} // namespace kelvane
