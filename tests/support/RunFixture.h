#pragma once
#include <gtest/gtest.h>

#include "foundation/EventHandler.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"

namespace kelvane::test {

// A fresh headless run per test, with the log captured. At teardown it checks that nothing is still
// subscribed to the event hub once the run's objects are gone.
class RunFixture : public ::testing::Test {
protected:
    RunFixture() : RunFixture(Runtime::Options{}) {}
    // A run with its own folders (for tests of storage).
    explicit RunFixture(Runtime::Options options) : run(std::make_unique<Runtime>(std::move(options))) {}

    void TearDown() override
    {
        run.reset();
        EXPECT_EQ(EventHandler::ListenerCount(), 0u) << "listeners still subscribed after the run ended";
        EventHandler::ClearAll();
    }

    Scene& scene() { return run->activeScene(); }
    GameObject& Make(const std::string& name) { return scene().CreateObject(name); }
    // Runs `count` frames of `seconds` each.
    void Frames(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i) {
            run->Frame(seconds);
        }
    }

    LogCapture log;
    std::unique_ptr<Runtime> run;
};

} // namespace kelvane::test
