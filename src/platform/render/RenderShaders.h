#pragma once
// The renderer's shaders. Each source lacks its version line: the renderer
// puts "#version 330 core" and its defines in front; a GLSL ES 3.00 build
// puts "#version 300 es" and default precisions instead, nothing else
// changes. Positions are relative to the camera, so every float stays small.
//
// Light and fog are worked out per vertex and the fragment stage only fills
// in the colour. Every face is flat (one normal per face), so the sun and
// the ambient light come out exactly as they would per pixel, and a software
// rasteriser spends its time on covering pixels rather than on shading them.

namespace eng::shaders {

// Sun, sky and ground ambient, up to eight point and spot lights (when the
// program is built with LIGHTS 1), and fog.
inline constexpr const char* kLighting = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
#if LIGHTS
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w range (< 0: directional)
uniform vec4 uLightColor[8];  // rgb colour times intensity
uniform vec4 uLightDir[8];    // xyz direction of the beam, w cosine of its half angle (-2: all round)
#endif
uniform vec3 uFogColor;
uniform vec3 uFog;            // start, end, strength

vec3 lighting(vec3 p, vec3 n) {
    vec3 l = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, uSunDir), 0.0);
#if LIGHTS
    for (int i = 0; i < uLightCount; ++i) {
        vec3 L;
        float att;
        if (uLightPos[i].w < 0.0) {
            L = -uLightDir[i].xyz;
            att = 1.0;
        } else {
            vec3 d = uLightPos[i].xyz - p;
            float dist = length(d);
            L = d / max(dist, 0.001);
            att = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
            att *= att;
            if (uLightDir[i].w > -1.5) {
                float c = dot(-L, uLightDir[i].xyz);
                att *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.3), c);
            }
        }
        l += uLightColor[i].rgb * att * (0.3 + 0.7 * max(dot(n, L), 0.0));
    }
#endif
    return l;
}

float fogAmount(vec3 p) {
    return clamp((length(p) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) * uFog.z;
}
)";

// Meshes, the ground and the sky dome. Built twice: opaque, where the
// colour goes to the fragment stage without its alpha (a software rasteriser
// interpolates every component it is handed, at every pixel), and with
// SEE_THROUGH 1 for the blended pass, where the alpha is the vertex's times
// the material's.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec3 iNrm0;
layout(location = 7) in vec3 iNrm1;
layout(location = 8) in vec3 iNrm2;
layout(location = 9) in float iFog;  // more fog while a newly placed object fades in
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
#if SEE_THROUGH
out vec4 vColor;
#else
out vec3 vColor;
#endif
void main() {
    vec4 p4 = vec4(aPos, 1.0);
    vec3 p = vec3(dot(iRow0, p4), dot(iRow1, p4), dot(iRow2, p4));
    vec3 raw = aColor.rgb * uColor.rgb;
    vec3 base = min(raw, vec3(1.0));
    vec3 c = base;
    if (uLit == 1) {
        vec3 n = normalize(vec3(dot(iNrm0, aNormal), dot(iNrm1, aNormal), dot(iNrm2, aNormal)));
        c *= lighting(p, n);
    }
    c += (raw - base) + uEmission;
    c = mix(c, uFogColor, min(1.0, fogAmount(p) + iFog));
#if SEE_THROUGH
    vColor = vec4(c, aColor.a * uColor.a);
#else
    vColor = c;
#endif
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kOpaqueFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Soft contact shadows: instanced quads on the ground, multiplied into it.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec4 iCentre;  // xyz, strength
layout(location = 1) in vec4 iShape;   // half sizes x and z, sin and cos of the yaw
uniform mat4 uViewProj;
out vec2 vUv;
out float vStrength;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vUv = c;
    vec2 l = c * iShape.xy * 1.3;
    vec2 r = vec2(l.x * iShape.w + l.y * iShape.z, -l.x * iShape.z + l.y * iShape.w);
    vec3 p = vec3(iCentre.x + r.x, iCentre.y, iCentre.z + r.y);
    vStrength = iCentre.w * (1.0 - fogAmount(iCentre.xyz));
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
in vec2 vUv;
in float vStrength;
out vec4 fragColor;
void main() {
    vec2 q = max(abs(vUv) - vec2(0.45), 0.0) / 0.55;
    float k = 1.0 - min(dot(q, q), 1.0);
    fragColor = vec4(vec3(1.0 - k * vStrength), 1.0);
}
)";

// Camera-facing round sprites, premultiplied: particles, lamp glows, the sun
// and the stars. A negative diameter asks for a hard-edged disc.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec4 iPos;    // xyz, diameter
layout(location = 1) in vec4 iColor;  // premultiplied rgb, coverage
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform float uGroundSlope;  // how far the far edge of the ground lies below the horizon; < 0: no cut
out vec2 vUv;
out vec4 vColor;
out float vHard;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    float h = abs(iPos.w) * 0.5;
    // A sprite of the sky is hidden wherever it is below the far edge of the
    // ground: its quad stops short of there, so that a software rasteriser
    // does not cover those pixels only to find them behind the ground. The
    // corners move within the quad and vUv with them, so every pixel that
    // stays gets the same value as before.
    if (uGroundSlope >= 0.0 && c.y < 0.0 && uCamUp.y > 0.1) {
        float cutY = -uGroundSlope * sqrt(dot(iPos.xyz, iPos.xyz) + 2.0 * h * h);
        c.y = clamp((cutY - iPos.y - abs(uCamRight.y) * h) / (uCamUp.y * h), -1.0, 1.0);
    }
    vUv = c;
    vHard = iPos.w < 0.0 ? 1.0 : 0.0;
    vec3 p = iPos.xyz + (uCamRight * c.x + uCamUp * c.y) * h;
    vColor = iColor * (1.0 - fogAmount(iPos.xyz));
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vHard;
out vec4 fragColor;
void main() {
    float r = dot(vUv, vUv);
    if (r > 1.0) discard;
    float k = 1.0 - r;
    k = vHard > 0.5 ? smoothstep(0.0, 0.2, k) : k * k;
    fragColor = vColor * k;
}
)";

// Trail ribbons: positions and straight-alpha colours per vertex.
inline constexpr const char* kTrailVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = vec4(mix(aColor.rgb, uFogColor, fogAmount(aPos)), aColor.a);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

}  // namespace eng::shaders
