/*
 * Queues scene changes and carries them out later, so a request never tears down the active scene
 * itself. A request only records an index; ProcessPendingLoads builds that scene into m_prepared,
 * and ActivatePrepared moves it into m_active. Plain and background loads share this path and
 * differ in whether m_pendingOperation is set. The latest request wins.
 */
#include "platform/objects/SceneManager.h"

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/Screen.h"

namespace kelvane {

SceneManager::SceneManager(Runtime& runtime)
    : m_runtime(runtime),
      m_persistent(std::make_unique<Scene>(runtime, "DontDestroyOnLoad", -1, true)),
      m_active(std::make_unique<Scene>(runtime, "Untitled", -1, true))
{
}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Register(int buildIndex, std::string name, Builder builder)
{
    // Registering an index again replaces its entry. Negative indices are reserved, since a
    // negative m_pendingIndex means no load is waiting.
    m_registry[buildIndex] = Entry{std::move(name), std::move(builder)};
}

int SceneManager::activeSceneIndex() const { return m_active ? m_active->buildIndex() : -1; }

void SceneManager::LoadScene(int buildIndex)
{
    if (!IsRegistered(buildIndex)) {
        Log::Error("[SceneManager] No scene with build index " + std::to_string(buildIndex));
        return;
    }
    m_pendingIndex = buildIndex;
    m_pendingOperation.reset();
    // A scene prepared for an earlier request must go, or ProcessPendingLoads would skip the
    // builder and activate it instead.
    m_prepared.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    if (!IsRegistered(buildIndex)) {
        Log::Error("[SceneManager] No scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    m_pendingIndex = buildIndex;
    m_pendingOperation = std::make_shared<AsyncOperation>();
    m_prepared.reset();
    return m_pendingOperation;
}

void SceneManager::ProcessPendingLoads()
{
    if (m_pendingIndex < 0) {
        return;
    }
    // The index is present because both load calls check it first and entries are never removed.
    const Entry& entry = m_registry.at(m_pendingIndex);
    if (!m_prepared) {
        // Build asleep: the objects exist but wake only when the scene is activated.
        m_prepared = std::make_unique<Scene>(m_runtime, entry.name, m_pendingIndex, false);
        entry.builder(*m_prepared);
        if (m_pendingOperation) {
            m_pendingOperation->progress = 0.9f;
            return; // a background load activates on a later frame at the earliest
        }
    }
    if (m_pendingOperation && !m_pendingOperation->allowSceneActivation) {
        return;
    }
    ActivatePrepared();
}

void SceneManager::ActivatePrepared()
{
    std::unique_ptr<Scene> old = std::move(m_active);
    m_active = std::move(m_prepared);
    std::shared_ptr<AsyncOperation> operation = std::move(m_pendingOperation);
    // Cleared before any scene code runs, so a load requested during DestroyAll or Activate stays
    // queued for the next ProcessPendingLoads.
    m_pendingIndex = -1;
    old->DestroyAll();
    old.reset();
    // The new scene is laid out for the window as it is now (a resize since the last load showed the
    // old scene letterboxed).
    Screen::FitLayoutToWindow(m_runtime);
    m_active->Activate();
    if (operation) {
        operation->progress = 1.0f;
        operation->isDone = true;
    }
}

void SceneManager::Shutdown()
{
    m_prepared.reset();
    m_pendingIndex = -1;
    // The scene pointers stay set, so the destructor's call repeats DestroyAll after an explicit
    // Shutdown.
    if (m_active) {
        m_active->DestroyAll();
    }
    if (m_persistent) {
        m_persistent->DestroyAll();
    }
}

} // namespace kelvane
