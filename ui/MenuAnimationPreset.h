#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kelvane {

// A local pose: position, rotation and scale.
struct MenuPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    // Rotation by normalised linear interpolation, position and scale linear; t in 0..1.
    static MenuPose Lerp(const MenuPose& from, const MenuPose& to, float t);
    // Through `via`: until `startT` of the motion from `from` to `via`, then on to `to`.
    static MenuPose LerpThrough(const MenuPose& from, const MenuPose& via, const MenuPose& to, float startT, float t);
};

// An off-screen pose of a menu and how long the motion to or from it takes. Authored for the 9:16
// reference screen; OnAwake adapts it once to the screen measured by the screen controller.
class MenuAnimationPreset {
public:
    struct Animation {
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f}; // euler degrees
        glm::vec3 scale{1.0f};
        glm::quat rotationQuaternion{1.0f, 0.0f, 0.0f, 0.0f}; // computed from rotation by OnAwake
    };

    float duration = 0.5f; // seconds
    Animation animation;

    MenuAnimationPreset() = default;
    // The prepared pose (position, rotationQuaternion, scale).
    MenuPose pose() const { return {animation.position, animation.rotationQuaternion, animation.scale}; }
    MenuAnimationPreset(float seconds, Animation pose) : duration(seconds), animation(pose) {}
    virtual ~MenuAnimationPreset() = default;
    MenuAnimationPreset(const MenuAnimationPreset&) = default;
    MenuAnimationPreset& operator=(const MenuAnimationPreset&) = default;

    // Prepares the poses once: on a screen narrower than the reference (multiplier m > 1) the y offset
    // grows by m, on a wider one (0 < m < 1) the x offset by 1 / m, so the pose stays off-screen.
    virtual void OnAwake();
    bool prepared() const { return m_prepared; }

protected:
    static void Prepare(Animation& pose, float multiplier);

private:
    bool m_prepared = false;
};

// A motion through a second pose: the first part of the motion (until `startT`) runs from the
// starting pose to the sub-animation's pose, the rest from there to the end pose.
class MenuAnimationPresetDual : public MenuAnimationPreset {
public:
    struct SubAnimation {
        Animation animation;
        float startT = 0.5f; // fraction of the motion at which the second pose takes over
    };

    SubAnimation subAnimation;

    MenuPose subPose() const
    {
        return {subAnimation.animation.position, subAnimation.animation.rotationQuaternion, subAnimation.animation.scale};
    }

    void OnAwake() override;

private:
    bool m_subPrepared = false;
};

} // namespace kelvane
