/*
 * Turns the lifecycle callbacks of a component into lines of text, so that a test can compare the
 * order of calls across several objects sharing one journal. Each callback goes through Note,
 * which appends to the journal in call order.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"

namespace kelvane::test {

// A component that writes each lifecycle call into a shared journal as "name.Call".
class Recorder : public Cloneable<Recorder> {
public:
    Recorder() = default;
    explicit Recorder(std::vector<std::string>* into, std::string name = {}) : journal(into), label(std::move(name))
    {
    }

    // Not owned: the vector must outlive the component, since OnDisable and OnDestroy write to it
    // too. While it is null, nothing is recorded.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    // Set to false to keep the three repeating update calls out of the journal.
    bool recordUpdates = true;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override
    {
        if (recordUpdates) {
            Note("FixedUpdate");
        }
    }
    void Update() override
    {
        if (recordUpdates) {
            Note("Update");
        }
    }
    void LateUpdate() override
    {
        if (recordUpdates) {
            Note("LateUpdate");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call)
    {
        if (journal) {
            // The object's name stands in for an empty label, giving for example "Ball.Awake".
            journal->push_back((label.empty() ? gameObject().name() : label) + "." + call);
        }
    }
};

} // namespace kelvane::test
