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

// Meshes, drawn instanced: per instance a model matrix, a colour and an emission.
inline constexpr const char* MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vUv = aUv;
    vColor = aColor * iColor;
    vEmission = iEmission;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uLightDirection; // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    if (uLit == 0) {
        fragColor = vec4(base.rgb + vEmission.rgb, base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDirection);
    vec3 v = normalize(uCameraPosition - vWorld);
    float diffuse = max(dot(n, l), 0.0);
    float gloss = vEmission.a;
    float specular = pow(max(dot(n, normalize(l + v)), 0.0), mix(8.0, 64.0, gloss)) * gloss;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.25;
    vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular + base.rgb * rim
             + vEmission.rgb;
    fragColor = vec4(rgb, base.a);
}
)";

} // namespace kelvane::gl_shaders
