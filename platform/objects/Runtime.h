#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/DeviceServices.h"
#include "platform/storage/FileStorage.h"
#include "platform/storage/Preferences.h"
#include "platform/objects/Random.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/SequenceScheduler.h"
#include "platform/objects/System.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Time.h"
#include "platform/objects/TypeKey.h"

namespace kelvane {

// One run of the game: clocks, randomness, scenes, templates, sequences and the engine systems.
// Exactly one Runtime is current at a time (the app's, or a test's own); static accessors such as the
// singletons reach it through Current().
//
// One frame, in order:
//   1. device-service results are delivered (DeviceServices), then systems' BeginFrame (input is
//      polled and latched);
//   2. pending Start calls, then 0..n fixed steps: FixedUpdate, systems' FixedStep (physics and its
//      contact callbacks), sequences waiting for the fixed step;
//   3. pending Start calls, Update, then sequences waiting for the frame, for seconds or a predicate;
//   4. LateUpdate;
//   5. systems' Render (not when headless);
//   6. end-of-frame sequences, systems' EndFrame, deferred destruction, pending scene loads.
class Runtime {
public:
    struct Options {
        std::uint64_t seed = 1;
        bool headless = true;
        double fixedDeltaTime = Time::DEFAULT_FIXED_DELTA_TIME;
        std::string resourceDir;       // the installed data folder (read-only resources)
        std::string persistentDataDir; // save file, preferences, logs (--data-dir)
        std::string cloudDir;          // the desktop game services' cloud store (--cloud-dir); empty: in the data folder
    };

    explicit Runtime(Options options);
    Runtime() : Runtime(Options{}) {}
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current run. Calling it with no run alive is a programming error.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    const Options& options() const { return m_options; }
    bool headless() const { return m_options.headless; }
    Time& time() { return m_time; }
    Random& random() { return m_random; }
    // Numbers for looks only (particle effects): a stream of its own, so effects never change the play.
    Random& effectsRandom() { return m_effectsRandom; }
    SceneManager& scenes() { return m_scenes; }
    Scene& activeScene() { return m_scenes.activeScene(); }
    TemplateLibrary& templates() { return m_templates; }
    SequenceScheduler& sequences() { return m_sequences; }
    TagsAndLayers& tagsAndLayers() { return m_tagsAndLayers; }
    // Files of the persistent data folder (save file), the stored preferences, and read-only resources.
    const FileStorage& storage() const { return m_storage; }
    FileStorage& storage() { return m_storage; }
    Preferences& preferences();
    const Resources& resources() const { return m_resources; }
    // Vibration, device language, links, busy indicator, share sheet, analytics and game services.
    DeviceServices& services() { return m_services; }

    // Advances one frame by `realSeconds` of real time (clamped to Time::MAXIMUM_DELTA_TIME for game time).
    void Frame(double realSeconds);
    // Runs frames of `frameSeconds` until `seconds` of real time have passed or Quit was asked.
    void RunFor(double seconds, double frameSeconds = Time::DEFAULT_FIXED_DELTA_TIME);

    void Quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Engine systems, called in the order added. The run owns them.
    template <class S>
    S& AddSystem(std::unique_ptr<S> system)
    {
        S& ref = *system;
        m_systemsByType[TypeKey<S>()] = system.get();
        m_systems.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* GetSystem() const
    {
        auto it = m_systemsByType.find(TypeKey<S>());
        return it == m_systemsByType.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Per-run state of higher layers (the singleton registry, service slots), made on first use and
    // dropped with the run, so every test starts clean.
    template <class T>
    T& Extension()
    {
        auto& slot = m_extensions[TypeKey<T>()];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *std::static_pointer_cast<T>(slot);
    }

private:
    void FixedSteps();
    template <class F>
    void ForEachRunningScene(F&& call);

    Options m_options;
    Runtime* m_previous = nullptr;
    FileStorage m_storage;
    Resources m_resources;
    std::unique_ptr<Preferences> m_preferences;
    DeviceServices m_services;
    Time m_time;
    Random m_random;
    Random m_effectsRandom;
    TagsAndLayers m_tagsAndLayers;
    SequenceScheduler m_sequences;
    std::unordered_map<const void*, std::shared_ptr<void>> m_extensions; // by TypeKey
    TemplateLibrary m_templates;
    SceneManager m_scenes;
    std::vector<std::unique_ptr<System>> m_systems;
    std::unordered_map<const void*, System*> m_systemsByType; // by TypeKey
    bool m_quitRequested = false;
};

} // namespace kelvane
