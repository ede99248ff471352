#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kelvane {

class Runtime;
class Scene;

// Progress of a background scene load. The new scene is built asleep (progress 0.9), then waits until
// allowSceneActivation is true; activation replaces the old scene and sets progress to 1 and isDone.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Scenes registered by build index, each made by a builder function. One scene is active at a time;
// run-wide objects live in the persistent scene, which is never unloaded.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(int buildIndex, std::string name, Builder builder);
    bool IsRegistered(int buildIndex) const { return m_registry.count(buildIndex) != 0; }

    // Replaces the active scene at the end of this frame. An unknown index is logged and ignored.
    void LoadScene(int buildIndex);
    // Builds the scene over the next frames and activates it once allowed; null for an unknown index.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    Scene& activeScene() const { return *m_active; }
    Scene& persistentScene() const { return *m_persistent; }
    int activeSceneIndex() const;
    bool isLoading() const { return m_pendingIndex >= 0; }

    // Called by Runtime at the end of each frame: carries out pending loads.
    void ProcessPendingLoads();
    // Unloads everything (end of run).
    void Shutdown();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };

    void ActivatePrepared();

    Runtime& m_runtime;
    std::map<int, Entry> m_registry;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_prepared; // a scene built in the background, not yet active
    int m_pendingIndex = -1;
    std::shared_ptr<AsyncOperation> m_pendingOperation; // null for a plain LoadScene
};

} // namespace kelvane
