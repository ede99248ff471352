/*
 * Hands file writes and removals from the caller to one worker thread through a single slot,
 * m_pending. Submit and SubmitRemove fill the slot and wake Run, which empties it, works without
 * the lock and then records the result through Completed. Flush and Reserve wait on m_idle until
 * the slot is empty and the worker is not busy. m_mutex guards the slot, the flags that go with it
 * and the failure text; m_workBytes belongs to the worker while m_busy is set. Without a thread,
 * the work runs directly in the caller.
 */
#include "platform/storage/BackgroundFileWriter.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/objects/Log.h"
#include "platform/storage/FileStorage.h"

namespace kelvane {
namespace {
std::atomic<bool> g_failThreadStarts{false};
} // namespace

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
    // Set before the thread is tried: if that fails, requests are still accepted and done in the
    // caller.
    m_enabled = true;
    try {
        if (g_failThreadStarts) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        m_thread = std::thread([this] { Run(); });
        m_threaded = true;
    } catch (const std::system_error& failure) {
        Log::Error("[FileWriter] No thread to write " + m_target + " (" + failure.what() +
                   "); it is written on the game's thread");
    }
}

void BackgroundFileWriter::FailThreadStartsForTests(bool fail) { g_failThreadStarts = fail; }

BackgroundFileWriter::~BackgroundFileWriter()
{
    if (!m_threaded) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Run looks for a pending request before it heeds m_stop, so the last one is still carried
        // out before join returns.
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
    if (!m_threaded) {
        // Done before taking the lock, because WriteNow locks m_mutex itself on failure and
        // std::mutex is not recursive.
        const bool ok = WriteNow(bytes);
        std::lock_guard<std::mutex> lock(m_mutex);
        Completed(ok);
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Overwrites a text the worker has not picked up. With A being written and B waiting,
        // submitting C drops B, and the file gets A, then C.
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
    // With the slot empty and the worker idle, neither buffer is in use, so both can be
    // reallocated.
    m_idle.wait(lock, [this] { return m_pending == Request::None && !m_busy; });
    m_pendingBytes.reserve(capacity);
    m_workBytes.reserve(capacity);
}

bool BackgroundFileWriter::SubmitRemove()
{
    if (!m_enabled) {
        return false;
    }
    if (!m_threaded) {
        const bool ok = RemoveNow();
        std::lock_guard<std::mutex> lock(m_mutex);
        Completed(ok);
        return true;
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
            // Swapping hands over the text without copying and keeps both allocations in use; the
            // pending buffer is free for the next Submit during the slow write.
            m_workBytes.swap(m_pendingBytes);
        }
        m_busy = true;
        lock.unlock();
        const bool ok = request == Request::Write ? WriteNow(m_workBytes) : RemoveNow();
        lock.lock();
        m_busy = false;
        Completed(ok);
        // A request that arrived during the work keeps the waiters asleep until it is done too.
        if (m_pending == Request::None) {
            m_idle.notify_all();
        }
    }
}

void BackgroundFileWriter::Completed(bool ok)
{
    m_completed += 1;
    if (!ok) {
        m_failed = true;
    }
}

bool BackgroundFileWriter::WriteNow(std::string_view bytes)
{
    std::string failure;
    if (FileStorage::WriteWhole(m_target, m_temporary, m_folder, bytes, failure)) {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The text is overwritten, so of several failures between two TakeError calls only the newest
    // is reported.
    m_failure = std::move(failure);
    return false;
}

bool BackgroundFileWriter::RemoveNow()
{
    std::string failure;
    if (FileStorage::RemoveWhole(m_target, failure)) {
        ::unlink(m_temporary.c_str()); // a write's leftover from a kill
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failure = std::move(failure);
    return false;
}

} // namespace kelvane
