/*
 * Builds the message window out of sprites, texts and buttons, and runs it from opening to
 * destruction. Building makes a switched-off root, adds the message component and then fills in
 * the window, leaving references that the colour and text setters use. Opening registers the
 * message with SystemMessageController, which switches the object on, and then fades it in.
 * Closing withdraws the gamepad grid, takes the message off the controller's stack and destroys
 * the object, so the next message needs a new build.
 */
#include "ui/SystemMessage.h"

#include <algorithm>
#include <cmath>

#include "foundation/GamepadController.h"
#include "foundation/MultilanguageField.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "ui/SystemMessageController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/SystemMessageController.h"

namespace kelvane {
namespace {
constexpr glm::vec2 PANEL_SIZE{7.2f, 5.4f};

// Stretches a small 1.6 by 1.6 shape to the wanted size in sliced mode, which keeps the corners at
// their own size instead of scaling them with the panel.
SpriteRenderer& Sliced(GameObject& object, const char* shape, glm::vec2 size, glm::vec4 color, int order)
{
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape(shape, {1.6f, 1.6f});
    sprite.drawMode = SpriteRenderer::DrawMode::Sliced;
    sprite.size = size;
    sprite.color = color;
    sprite.SetSortingLayerName(SystemMessage::LAYER);
    sprite.sortingOrder = order;
    return sprite;
}

TextRenderer& Text(Scene& scene, Transform& parent, const char* name, glm::vec3 at, float size, int layer)
{
    GameObject& object = scene.CreateObject(name, &parent);
    object.SetLayer(layer);
    object.transform().SetLocalPosition(at);
    TextRenderer& text = object.AddComponent<TextRenderer>();
    text.fontSize = size;
    // The text wraps at 7.2 - 0.8 = 6.4 units, which leaves a margin of 0.4 on each side of the
    // panel.
    text.rectSize = {PANEL_SIZE.x - 0.8f, 0.0f};
    text.wordWrapping = true;
    text.outlineWidth = 0.06f;
    text.SetSortingLayerName(SystemMessage::LAYER);
    text.sortingOrder = 3;
    return text;
}
} // namespace

SystemMessage& SystemMessage::Build(Scene& scene, bool closable) { return BuildAs<SystemMessage>(scene, closable); }

GameObject& SystemMessage::BuildRoot(Scene& scene)
{
    // A name that is not found gives a negative index; layer 0 stands in for it, so the objects
    // still get a valid layer.
    const int layer = std::max(0, scene.runtime().tagsAndLayers().FindLayer(LAYER));
    GameObject& root = scene.CreateObject("SystemMessage");
    // Switched off before the component is added: Awake reads closeButton, which BuildWindow sets
    // later, so Awake has to wait until the message is opened.
    root.SetActive(false);
    root.SetLayer(layer);
    root.transform().SetPosition({0.0f, 0.0f, DEPTH});
    return root;
}

ButtonHandler& SystemMessage::AddButton(Scene& scene, SystemMessage& owner, const char* id, const std::string& caption,
                                        glm::vec3 at, glm::vec2 size, glm::vec4 color)
{
    ButtonStyle style;
    style.id = id;
    style.caption = caption;
    style.size = size;
    style.color = color;
    style.sortingLayer = LAYER;
    style.sortingOrder = 10;
    // The button takes the root's layer because the pointer reaches just the messages' layer while
    // a message is open; on another layer it could not be clicked.
    style.layer = owner.gameObject().layer();
    return ButtonBuilder::Build(scene, &owner.transform(), at, style);
}

// Local depth and sorting order agree on the stacking, from back to front: shade (0.3, -5), panel
// (0.2, 0), outline (0.19, 1), texts (0, 3), and buttons at order 10. Keep both in step when
// adding a part.
void SystemMessage::BuildWindow(Scene& scene, SystemMessage& message, bool closable)
{
    GameObject& root = message.gameObject();
    const int layer = root.layer();
    GameObject& dim = scene.CreateObject("Shade", &root.transform());
    dim.SetLayer(layer);
    dim.transform().SetLocalPosition({0.0f, 0.0f, 0.3f});
    SpriteRenderer& shade = dim.AddComponent<SpriteRenderer>();
    // Large enough to cover the view: at an orthographic size of 8 the view is 16 units high, so
    // 60 units of width suffice up to an aspect ratio of 3.75.
    shade.sprite = Sprite::Shape("Square", {60.0f, 60.0f});
    shade.color = {0.0f, 0.0f, 0.02f, 0.55f};
    shade.SetSortingLayerName(LAYER);
    shade.sortingOrder = -5;

    GameObject& panel = scene.CreateObject("Panel", &root.transform());
    panel.SetLayer(layer);
    panel.transform().SetLocalPosition({0.0f, 0.0f, 0.2f});
    Sliced(panel, "RoundedRect", PANEL_SIZE, {0.05f, 0.06f, 0.13f, 0.97f}, 0);
    GameObject& frame = scene.CreateObject("Window", &root.transform());
    frame.SetLayer(layer);
    frame.transform().SetLocalPosition({0.0f, 0.0f, 0.19f});
    message.window = Sliced(frame, "RoundedOutline", PANEL_SIZE, COLOR_INFORMATION, 1).refAs<SpriteRenderer>();

    message.title = Text(scene, root.transform(), "Title", {0.0f, 1.95f, 0.0f}, 0.5f, layer).refAs<TextRenderer>();
    message.message = Text(scene, root.transform(), "Message", {0.0f, 0.35f, 0.0f}, 0.38f, layer).refAs<TextRenderer>();
    // Without this button closeButton stays empty, CanBeClosedByUser is false and the back key is
    // refused; the message then has to be closed by code.
    if (closable) {
        message.closeButton = AddButton(scene, message, "Close", TextTable::Text("SystemMessage.CLOSE").GetString(),
                                        {0.0f, -1.8f, 0.0f}, {3.2f, 1.0f}, {0.16f, 0.55f, 0.95f, 1.0f})
                                  .refAs<ButtonHandler>();
    }
}

void SystemMessage::Awake()
{
    SetupFadeAnimations();
    if (ButtonHandler* button = closeButton.get()) {
        // The callback holds a Ref instead of a raw pointer, so a click that arrives after the
        // message is gone finds null and does nothing. A message that is not on top of the stack
        // ignores the click too.
        const Ref<SystemMessage> self = refAs<SystemMessage>();
        button->SetOnClickCallback([self] {
            SystemMessage* shown = self.get();
            if (shown && SystemMessageController::instance()->GetActiveSystemMessage() == shown) {
                shown->Close();
            }
        });
    }
}

// A second call while open returns early, so the message is not put on the stack twice. OnOpen
// comes before FadeIn because it activates the object, and the fades are set up in Awake.
void SystemMessage::Open()
{
    if (m_isOpen) {
        return;
    }
    m_isOpen = true;
    SystemMessageController::instance()->OnOpen(*this);
    FadeIn();
}

void SystemMessage::Open(const std::string& text)
{
    SetMessage(text);
    Open();
}

void SystemMessage::Open(const glm::vec4& color, const std::string& titleText, const std::string& text)
{
    SetColor(color);
    SetTitle(titleText);
    SetMessage(text);
    Open();
}

void SystemMessage::OpenErrorMessage(const std::string& text)
{
    Open(COLOR_ERROR, TextTable::Text("SystemMessage.TITLE_ERROR").GetString(), text);
}

void SystemMessage::OpenInformationMessage(const std::string& text)
{
    Open(COLOR_INFORMATION, TextTable::Text("SystemMessage.TITLE_INFORMATION").GetString(), text);
}

// The flag is cleared first, so a nested or repeated call does nothing. The rest works for a
// message anywhere in the stack, not just the top one.
void SystemMessage::Close()
{
    if (!m_isOpen) {
        return;
    }
    m_isOpen = false;
    // GamepadController was given a raw pointer to a grid this message owns, so the grid is taken
    // back before the message is destroyed.
    if (m_navigationData && GamepadController::IsInstanced()) {
        GamepadController::instance()->PopMessageNavigationData(m_navigationData.get());
    }
    if (SystemMessageController::IsInstanced()) {
        SystemMessageController::instance()->OnClose(*this);
    }
    Destroy(gameObject());
}

// The grid is built on the first call and reused later, so buttons added or moved afterwards do
// not change it. Each call pushes it again.
void SystemMessage::SendNavigationData(bool /*clearCurrentSelection*/)
{
    if (!m_navigationData) {
        std::vector<ButtonHandler*> buttons = gameObject().GetComponentsInChildren<ButtonHandler>(true);
        // Rows by height on the window (a tenth of a unit apart or closer is one row), left to right.
        const auto key = [](const ButtonHandler* b) { return std::lround(b->transform().position().y * 10.0f); };
        // Comparing rounded heights keeps the ordering consistent, which a tolerance between pairs
        // would not, since closeness does not carry over from pair to pair. Heights -1.76 and
        // -1.84 both round to -18 and share a row, ordered by x; a higher key sorts first.
        std::stable_sort(buttons.begin(), buttons.end(), [&key](const ButtonHandler* a, const ButtonHandler* b) {
            return key(a) != key(b) ? key(a) > key(b) : a->transform().position().x < b->transform().position().x;
        });
        m_navigationData = std::make_unique<NavigationData>();
        std::vector<ButtonHandler*> row;
        for (ButtonHandler* button : buttons) {
            // A changed key ends the current row. The last row has no successor to end it, so it
            // is added after the loop.
            if (!row.empty() && key(row.front()) != key(button)) {
                m_navigationData->Add(row);
                row.clear();
            }
            row.push_back(button);
        }
        if (!row.empty()) {
            m_navigationData->Add(row);
        }
    }
    GamepadController::instance()->PushMessageNavigationData(m_navigationData.get());
}

void SystemMessage::SetColor(const glm::vec4& color)
{
    if (SpriteRenderer* w = window.get()) {
        w->color = color;
    }
    if (TextRenderer* t = title.get()) {
        // The title is the same hue moved 55% towards white, to stay readable on the dark panel,
        // and fully opaque whatever alpha was passed. COLOR_ERROR's red 0.8509 becomes 0.8509 *
        // 0.45 + 0.55 = 0.93, and its zero green and blue become 0.55.
        t->color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.55f), 1.0f);
    }
}

void SystemMessage::SetMessage(const std::string& text)
{
    if (TextRenderer* m = message.get()) {
        m->SetText(text);
    }
}

void SystemMessage::SetTitle(const std::string& text)
{
    if (TextRenderer* t = title.get()) {
        t->SetText(text);
    }
}

bool SystemMessage::IsTopMessage() const
{
    return IsOpen() && SystemMessageController::IsInstanced() &&
           SystemMessageController::instance()->GetActiveSystemMessage() == this;
}

} // namespace kelvane
