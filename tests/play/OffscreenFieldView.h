#pragma once
#include <glm/vec4.hpp>

#include "OffscreenSurface.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"

namespace kelvane::test {

// A play-field fixture (`Field`) drawn by the real renderer offscreen at WIDTH x HEIGHT pixels for the
// 9 x 16 plane: pixel (x, y from the top) = (PIXELS_PER_UNIT * (wx + 4.5), PIXELS_PER_UNIT * (8 - wy)).
template <class Field, int WIDTH, int HEIGHT>
class OffscreenFieldView : public Field {
protected:
    static constexpr float PIXELS_PER_UNIT = static_cast<float>(WIDTH) / 9.0f;

    void SetUp() override
    {
        if (const auto reason = surface.Open(*this->run, WIDTH, HEIGHT)) {
            GTEST_SKIP() << *reason;
        }
        this->run->tagsAndLayers().LoadFromJson(R"({"sortingLayers": ["Background", "Default", "Game", "Effects", "UI"]})");
        GameObject& cameraObject = this->Make("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 8.0f;
        camera.backgroundColor = {0.05f, 0.07f, 0.16f, 1.0f};
        Field::SetUp();
    }
    void TearDown() override
    {
        this->run->activeScene().DestroyAll();
        surface.renderer.reset();
        Field::TearDown();
        surface.window.reset();
    }
    static glm::vec4 At(const Image& image, float wx, float wy)
    {
        return image.At(static_cast<int>(PIXELS_PER_UNIT * (wx + 4.5f)), static_cast<int>(PIXELS_PER_UNIT * (8.0f - wy)));
    }

    OffscreenSurface surface;
};

} // namespace kelvane::test
