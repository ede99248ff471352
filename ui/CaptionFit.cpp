/*
 * Shrinks a caption's font by the ratio of its room to its measured text. The member Fit, run on
 * enabling and on a language change, passes the component's fields to the static Fit, which does
 * the work.
 */
#include "ui/CaptionFit.h"

#include <algorithm>

#include "foundation/EventHandler.h"
#include "platform/objects/GameObject.h"
#include "platform/text/TextRenderer.h"

namespace kelvane {

void CaptionFit::Fit()
{
    if (TextRenderer* caption = gameObject().GetComponent<TextRenderer>()) {
        Fit(*caption, fontSize, room);
    }
}

void CaptionFit::Fit(TextRenderer& caption, float fontSize, glm::vec2 room)
{
    // Measured at full size first; a size left by an earlier fit would falsify the ratio.
    caption.fontSize = fontSize;
    caption.ForceMeshUpdate();
    // A wrapped caption is made smaller only when a word is wider than the room or its lines are taller.
    const glm::vec2 block = caption.textSize();
    float fit = 1.0f;
    if (room.x > 0.0f && block.x > room.x) {
        fit = room.x / block.x;
    }
    // A wrapped block of 5 by 2 in a room of 4 by 1 gives 0.8 and 0.5; the smaller wins.
    if (caption.wordWrapping && room.y > 0.0f && block.y > room.y) {
        fit = std::min(fit, room.y / block.y);
    }
    if (fit < 1.0f) {
        caption.fontSize = fontSize * fit;
        caption.ForceMeshUpdate();
    }
}

void CaptionFit::Scale(TextRenderer& caption, float factor)
{
    if (CaptionFit* fit = caption.gameObject().GetComponent<CaptionFit>()) {
        // The next Fit would overwrite a change made to the caption alone.
        fit->fontSize *= factor;
        fit->Fit();
    } else {
        caption.fontSize *= factor;
    }
}

void CaptionFit::Narrow(TextRenderer& caption, float width)
{
    caption.rectSize.x = width;
    if (CaptionFit* fit = caption.gameObject().GetComponent<CaptionFit>()) {
        fit->room.x = width;
        fit->Fit();
    } else {
        // A zero height sets no height limit.
        Fit(caption, caption.fontSize, {width, 0.0f});
    }
}

void CaptionFit::OnEnable()
{
    Fit();
    EventHandler::OnLocalizationChange.Subscribe(this, &CaptionFit::Fit);
}

void CaptionFit::OnDisable() { EventHandler::OnLocalizationChange.Unsubscribe(this, &CaptionFit::Fit); }

} // namespace kelvane
