#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace kelvane {

class FileStorage;

// One file of the data folder, written again and again off the main thread with the steps of
// FileStorage::Write (FileStorage::WriteWhole: a temporary file beside it, flushed to disk, renamed over
// the old one, the folder flushed), so the file on disk is always a whole old or a whole new copy, even
// after a kill.
//
// Submit copies the bytes into a buffer made once (as large as `capacity`) and returns at once: the
// flush to disk, which takes milliseconds, happens on the writer's own thread. Neither side allocates
// while a text fits the buffer. Only the newest request waits: a newer text, or a removal, replaces one
// not yet written, and work is done in the order it was asked for, so a removal is never undone by an
// older write. A failure is kept for the owner to log (TakeError) on its own thread.
//
// With no data folder nothing is written and no thread runs. When the system cannot make the thread, that
// is logged and every request is done at once on the caller's thread instead.
class BackgroundFileWriter {
public:
    BackgroundFileWriter(const FileStorage& storage, const std::string& name, std::size_t capacity);
    // Finishes what was asked, then ends the thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // The file is to hold `bytes`; false when there is no data folder. A text longer than the buffer
    // grows it (the one allocation).
    bool Submit(std::string_view bytes);
    // Waits for the work asked so far, then makes both buffers hold `capacity` bytes.
    void Reserve(std::size_t capacity);
    // The file is to go.
    bool SubmitRemove();
    // Waits until everything asked so far is on disk (or failed).
    void Flush();
    // The last failure since the previous call, if any ("cannot create ...: No space left on device").
    std::optional<std::string> TakeError();

    // The number of writes and removals done, for tests and benchmarks.
    int completed() const;
    // Whether the work runs on a thread of its own (false when the system could not make one).
    bool threaded() const { return m_threaded; }
    // Tests use this to make the writers made from now on find no thread to run on.
    static void FailThreadStartsForTests(bool fail);

private:
    enum class Request : int { None = 0, Write = 1, Remove = 2 };
    void Run();
    // Run on the writer's thread with no lock held; on failure false, and `m_failure` set under the lock.
    bool WriteNow(std::string_view bytes);
    bool RemoveNow();
    // Done: counted, and a failure marked for TakeError. Called with m_mutex held.
    void Completed(bool ok);

    std::string m_target;
    std::string m_temporary;
    std::string m_folder;
    bool m_enabled = false;
    bool m_threaded = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    Request m_pending = Request::None;
    bool m_busy = false;
    bool m_stop = false;
    int m_completed = 0;
    std::string m_pendingBytes; // filled by Submit
    std::string m_workBytes;    // written by the thread; swapped with m_pendingBytes
    std::string m_failure;      // the last failure, guarded by m_mutex
    bool m_failed = false;
    std::thread m_thread;
};

} // namespace kelvane
