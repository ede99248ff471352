#pragma once

namespace kelvane::gl_shaders {

// Sprites, particles and lines: textured, vertex-coloured quads in world space.
inline constexpr const char* BATCH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* BATCH_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Text: the atlas holds distances (0.5 on the outline); the edge is smoothed over one screen pixel.
inline constexpr const char* TEXT_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform float uOutline;      // distance units (0..0.5) of outline outside the letter
uniform vec4 uOutlineColor;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.002);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (uOutline > 0.0) {
        float outer = smoothstep(0.5 - uOutline - w, 0.5 - uOutline + w, d);
        vec4 outline = vec4(uOutlineColor.rgb, uOutlineColor.a * vColor.a);
        fragColor = mix(vec4(outline.rgb, outline.a * outer), vColor, fill);
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * fill);
    }
    if (fragColor.a <= 0.002) discard;
}
)";

// Meshes, drawn instanced: per instance a model matrix, a colour and an emission. The light (diffuse,
// highlight and rim) is worked out per vertex: the meshes are bevelled boxes whose faces are flat, so
// per pixel it would give the same result at the price of two pow() for every pixel covered.
inline constexpr const char* MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec3 aPointLight; // the point lights' share, worked out with the vertices
uniform mat4 uViewProjection;
uniform int uLit;
uniform vec3 uLightDirection; // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;    // multiplies the base colour
out vec3 vAdded;    // highlight and emission, added
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor * iColor;
    gl_Position = uViewProjection * world;
    if (uLit == 0) {
        vLight = vec3(1.0);
        vAdded = iEmission.rgb;
        return;
    }
    // Models are translation, rotation and scale, so the inverse transpose of mat3(iModel) is iModel
    // with each axis divided by its squared length: no inverse per vertex.
    mat3 m = mat3(iModel);
    vec3 axes = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(axes, vec3(1e-12))));
    vec3 l = -normalize(uLightDirection);
    vec3 v = normalize(uCameraPosition - world.xyz);
    float diffuse = max(dot(n, l), 0.0);
    float gloss = iEmission.a;
    float specular = pow(max(dot(n, normalize(l + v)), 0.0), mix(8.0, 64.0, gloss)) * gloss;
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing * 0.25;
    vLight = uAmbient + uLightColor * diffuse + vec3(rim) + aPointLight;
    vAdded = uLightColor * specular + iEmission.rgb;
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform int uTextured; // 0 for the plain white texture: no lookup per pixel
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in vec3 vAdded;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uTextured != 0) {
        base *= texture(uTexture, vUv);
    }
    fragColor = vec4(base.rgb * vLight + vAdded, base.a);
}
)";

} // namespace kelvane::gl_shaders
