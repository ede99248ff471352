/*
 * Checks how buttons look and act under pointer and gamepad input, by calling their handlers
 * directly instead of simulating a pointer. The first fixture builds a button with a sprite and a
 * caption, and its tests compare their colours, sprites and transforms before, during and after a
 * press, a highlight or a selection. The second adds headless audio and a recording vibrator, so
 * that its tests can see which effects had already happened when the click callback ran.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "foundation/AudioController.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEventSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "platform/services/recording/RecordingVibrator.h"
#include "support/RunFixture.h"
#include "ui/ButtonHandler.h"
#include "ui/ButtonHandlerSelection.h"
#include "ui/ButtonInvisible.h"

namespace kelvane::test {
namespace {

// A button: a sprite with a collider and a caption child.
class ButtonTest : public RunFixture {
protected:
    // Builds the button on an inactive object and activates it only once `configure` has run, so
    // the button's activation sees the finished fields and not their defaults. The sprite and
    // caption members are set before `configure` is called, so it may use them. They point at the
    // parts of the latest button made, and a second call replaces them.
    template <class B = ButtonHandler>
    B& MakeButton(const std::function<void(B&)>& configure = {})
    {
        GameObject& object = Make("Button");
        object.SetActive(false);
        sprite = &object.AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite::Shape("RoundedRect", {3.0f, 1.0f});
        sprite->color = glm::vec4(0.2f, 0.4f, 0.8f, 1.0f);
        // The same size as the sprite, so the collider covers the whole drawn shape.
        object.AddComponent<BoxCollider2D>().size = {3.0f, 1.0f};
        GameObject& label = Make("Caption");
        label.transform().SetParent(&object.transform(), false);
        caption = &label.AddComponent<TextRenderer>();
        caption->text = "Play";
        caption->color = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
        B& button = object.AddComponent<B>();
        button.textMesh = caption->refAs<TextRenderer>();
        // An empty function means no configuration, and calling it would throw.
        if (configure) {
            configure(button);
        }
        object.SetActive(true);
        return button;
    }

    PointerEventData pointer;
    SpriteRenderer* sprite = nullptr;
    TextRenderer* caption = nullptr;
};

TEST_F(ButtonTest, DownShowsThePressedLookAndUpRestoresExactlyWhatChanged)
{
    // Shared with the test so that it can check that the caption received this very preset, not an
    // equal copy.
    auto preset = std::make_shared<TextGradientPreset>();
    ButtonHandler& button = MakeButton<ButtonHandler>([&](ButtonHandler& b) {
        b.onPointerDownColor = glm::vec4(0.1f, 0.2f, 0.3f, 1.0f);
        b.onPointerDownSprite = Sprite::Shape("Circle");
        b.onPointerDownMovement = glm::vec3(0.0f, -0.1f, 0.0f);
        b.onPointerDownScale = glm::vec3(0.9f, 0.9f, 1.0f);
        b.onPointerDownTextColor = glm::vec4(1.0f, 0.9f, 0.2f, 1.0f);
        b.onPointerDownTextGradient = preset;
        b.transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f}); // turns to zero while pressed
    });
    // Taken after activation and before the press: this is the 30 degree turn that the release has
    // to bring back.
    const glm::quat rest = button.transform().localRotation();

    button.OnPointerDown(pointer);
    EXPECT_EQ(sprite->sprite.texture, "shape:Circle");
    EXPECT_EQ(sprite->color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(caption->color, glm::vec4(1.0f, 0.9f, 0.2f, 1.0f));
    EXPECT_TRUE(caption->enableVertexGradient);
    EXPECT_EQ(caption->colorGradientPreset, preset);
    // The button was turned by 30 degrees, so zero here shows that the press replaced the rotation
    // and did not leave it alone.
    EXPECT_NEAR(button.transform().localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(button.transform().localPosition(), glm::vec3(0.0f, -0.1f, 0.0f));
    EXPECT_EQ(button.transform().localScale(), glm::vec3(0.9f, 0.9f, 1.0f));

    button.OnPointerUp(pointer);
    EXPECT_EQ(sprite->sprite.texture, "shape:RoundedRect");
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.8f, 1.0f));
    EXPECT_EQ(caption->color, glm::vec4(1.0f));
    EXPECT_FALSE(caption->enableVertexGradient);
    EXPECT_EQ(caption->colorGradientPreset, nullptr);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(button.transform().localRotation(), rest)), 1.0f, 1e-5f);
    EXPECT_EQ(button.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(ButtonTest, AllZeroColourScaleAndOffsetChangeNothingAndSomethingElseMovedStaysPut)
{
    // Without a configure function the pressed-look fields keep their defaults, and the press must
    // leave the sprite, scale and caption as they were.
    ButtonHandler& button = MakeButton();
    button.OnPointerDown(pointer);
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.8f, 1.0f));
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(caption->color, glm::vec4(1.0f));
    // A colour set while pressed by someone else (a fade) survives the release: only configured parts restore.
    sprite->color.a = 0.5f;
    // No press offset is configured, so the release must not write a remembered position: the
    // button stays at x = 2 and does not return to 0.
    button.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    button.OnPointerUp(pointer);
    EXPECT_EQ(sprite->color.a, 0.5f);
    EXPECT_EQ(button.transform().localPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(ButtonTest, AnIconThatIsTheButtonsOwnSpriteIsRefused)
{
    ButtonHandler& button = MakeButton<ButtonHandler>([&](ButtonHandler& b) {
        // The sprite member already points at the button's own renderer here, because MakeButton
        // sets it before calling this function.
        b.icon = sprite->refAs<SpriteRenderer>();
        b.onPointerDownIconColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    });
    // The error appears without any press, so the icon is refused while the button is being
    // activated. Comparing the whole list also shows that it is reported just once.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Icon cannot be the same renderer"});
    button.OnPointerDown(pointer);
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.8f, 1.0f)); // no icon look applied to it
}

TEST_F(ButtonTest, AGamepadHighlightKeepsItsLookWhenThePointerLeaves)
{
    ButtonHandler& button = MakeButton<ButtonHandler>([](ButtonHandler& b) {
        b.onPointerDownSprite = Sprite::Shape("Circle");
        b.gamepadHighlightSprite = Sprite::Shape("Ring");
    });
    // Three sprites tell the states apart: Ring for the highlight, Circle for the press and
    // RoundedRect for rest. Leaving with the pointer would normally end in the resting look, so
    // Ring after the exit shows that the highlight takes precedence.
    button.SetGamepadHighlight(true);
    EXPECT_EQ(sprite->sprite.texture, "shape:Ring");
    button.OnPointerEnter(pointer);
    button.OnPointerExit(pointer);
    EXPECT_EQ(sprite->sprite.texture, "shape:Ring");
    button.SetGamepadHighlight(false);
    EXPECT_EQ(sprite->sprite.texture, "shape:RoundedRect");
}

TEST_F(ButtonTest, ASelectedButtonKeepsItsPressedLook)
{
    auto& button = MakeButton<ButtonHandlerSelection>([](ButtonHandlerSelection& b) { b.onPointerDownSprite = Sprite::Shape("Circle"); });
    // Selecting shows the pressed sprite without any pointer press. The release and exit that
    // follow would restore the look of a plain button, but here only deselecting does.
    button.SetSelected(true);
    button.OnPointerUp(pointer);
    button.OnPointerExit(pointer);
    EXPECT_EQ(sprite->sprite.texture, "shape:Circle");
    button.SetSelected(false);
    EXPECT_EQ(sprite->sprite.texture, "shape:RoundedRect");
}

TEST_F(ButtonTest, TheGamepadHighlightComesAndGoesWithItsRingAndNeverUndoesAFade)
{
    GameObject* ring = nullptr;
    // The ring is created inside the configure function because it has to be a child of the button
    // and be referenced by it before activation.
    ButtonHandler& button = MakeButton<ButtonHandler>([&](ButtonHandler& b) {
        b.onPointerDownColor = glm::vec4(0.1f, 0.2f, 0.3f, 1.0f);
        ring = &Make("Ring");
        ring->transform().SetParent(&b.transform(), false);
        b.gamepadHighlight = ring->ref();
    });
    // Nobody in the test switched the ring off, so the button did it when it was activated.
    EXPECT_FALSE(ring->activeSelf());
    button.SetGamepadHighlight(true);
    EXPECT_TRUE(ring->activeSelf());
    button.OnPointerExit(pointer);
    EXPECT_TRUE(button.isGamepadHighlighted()) << "the highlight survives the pointer leaving";
    sprite->color.a = 0.0f; // the menu faded out meanwhile
    button.SetGamepadHighlight(false);
    EXPECT_FALSE(ring->activeSelf());
    // Red, green and blue come from the resting colour, while alpha keeps its current 0. Restoring
    // the stored alpha of 1 would make a faded menu's button reappear.
    EXPECT_EQ(sprite->color, glm::vec4(0.2f, 0.4f, 0.8f, 0.0f)) << "the normal colour, still faded out";
}

class ButtonClickTest : public ButtonTest {
protected:
    // The base fixture has already created the run, so the audio system and the vibrator can be
    // installed in it from the initialiser list. The controller's object is inactive until its
    // click sound is set, for the same reason as in MakeButton.
    ButtonClickTest()
        : audio(static_cast<HeadlessAudioSystem&>(run->AddSystem<AudioSystem>(
              std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder())))),
          vibrator(run->services().Install(std::make_unique<RecordingVibrator>()))
    {
        GameObject& object = Make("AudioController");
        object.SetActive(false);
        AudioController& controller = object.AddComponent<AudioController>();
        controller.OnClickButton = audio.CreateClip("OnClickButton", 1, 1000, std::vector<std::int16_t>(100, 1000));
        object.SetActive(true);
    }

    // What had happened when the callback ran, in order.
    std::vector<std::string> Seen()
    {
        std::vector<std::string> seen;
        for (const auto& e : audio.events()) {
            seen.push_back("sound " + e.clip);
        }
        for (const auto& p : vibrator.pulses) {
            seen.push_back("pulse " + std::to_string(p.milliseconds) + " " + std::to_string(p.amplitude));
        }
        return seen;
    }

    // Both objects belong to the run, so these references must not be used once TearDown has reset
    // it.
    HeadlessAudioSystem& audio;
    RecordingVibrator& vibrator;
};

TEST_F(ButtonClickTest, AClickPlaysTheSoundThenPulsesThenCallsBack)
{
    ButtonHandler& button = MakeButton();
    std::vector<std::string> atCallback;
    // The snapshot is taken inside the callback, so it holds only what happened before it; a sound
    // or pulse made afterwards would be missing from the list.
    button.SetOnClickCallback([&] { atCallback = Seen(); });
    button.OnPointerClick(pointer);
    EXPECT_EQ(atCallback, (std::vector<std::string>{"sound OnClickButton", "pulse 7 255"}));

    // The pulses are cleared but the audio events are not, so the first click's sound is still
    // listed. A second sound would give two entries, and an empty list would mean that the gamepad
    // click never reached the callback.
    atCallback.clear();
    vibrator.pulses.clear();
    button.SetEnableVibration(false);
    button.playSound = false;
    button.OnGamepadClick();
    EXPECT_EQ(atCallback, (std::vector<std::string>{"sound OnClickButton"})); // only the first click's sound
}

TEST_F(ButtonClickTest, AnInvisibleButtonActsOnPointerDown)
{
    GameObject& object = Make("TapAnywhere");
    ButtonInvisible& tap = object.AddComponent<ButtonInvisible>();
    int calls = 0;
    std::vector<std::string> atCallback;
    tap.SetOnClickCallback([&] {
        ++calls;
        atCallback = Seen();
    });
    // The click alone does nothing, so a full tap, which brings a press and then a click, calls
    // back once and not twice.
    tap.OnPointerClick(pointer);
    EXPECT_EQ(calls, 0);
    tap.OnPointerDown(pointer);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(atCallback, (std::vector<std::string>{"sound OnClickButton", "pulse 7 255"}));
}

} // namespace
} // namespace kelvane::test
