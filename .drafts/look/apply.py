# Applies the look of balls, paddle, aimer and trail once the renderer is in the tree.
import re
root='/work/wt/balls/play/'
def edit(name, pairs):
    p=root+name
    s=open(p).read()
    for a,b in pairs:
        if a not in s:
            raise SystemExit(f'{name}: not found: {a[:60]}')
        s=s.replace(a,b,1)
    open(p,'w').write(s)

# ---- Ball: glow and core sprites, tinted by mode ----
edit('Ball.h', [
("class Aimer;", "class Aimer;\nclass SpriteRenderer;"),
("    Transform* rendererTransform = nullptr;", "    Transform* rendererTransform = nullptr;\n    SpriteRenderer* coreRenderer = nullptr; // the ball itself\n    SpriteRenderer* glowRenderer = nullptr; // the halo around it"),
])
edit('Ball.cpp', [
('#include "platform/Rigidbody.h"', '#include "platform/Rigidbody.h"\n#include "platform/SpriteRenderer.h"'),
("    rendererTransform = map.Map(rendererTransform);", "    rendererTransform = map.Map(rendererTransform);\n    coreRenderer = map.Map(coreRenderer);\n    glowRenderer = map.Map(glowRenderer);"),
("""void Ball::SetRendererVisible(bool /*visible*/) {}

void Ball::ApplyModeLook() {}""", """void Ball::SetRendererVisible(bool visible)
{
    for (SpriteRenderer* renderer : {coreRenderer, glowRenderer}) {
        if (renderer) {
            renderer->SetEnabled(visible);
        }
    }
}

void Ball::ApplyModeLook()
{
    if (!m_ballMode) {
        return;
    }
    const glm::vec4 color = m_ballMode->color;
    if (coreRenderer) {
        // A white-hot middle in the mode's hue.
        coreRenderer->color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.55f), 1.0f);
    }
    if (glowRenderer) {
        glowRenderer->color = glm::vec4(glm::vec3(color), 0.75f);
    }
}"""),
])
