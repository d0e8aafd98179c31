/*
 * Supplies the GLSL text for the mesh, ground, sky, shadow, sprite and trail passes. kLighting is
 * no shader of its own: it holds lighting(), fogAmount() and their uniforms, and has to be put
 * once in front of each stage that calls either. Since positions count from the camera,
 * fogAmount() can take the length of a position as its distance from the eye. The ground, sky,
 * shadow and sprite vertex stages build their corners from gl_VertexID and need no corner buffer.
 * Uniform names and attribute locations must agree with what the renderer sets.
 */
#pragma once
// The renderer's shaders. Each source lacks its version line: the renderer
// puts "#version 330 core" in front; a GLSL ES 3.00 build puts
// "#version 300 es" and default precisions instead, nothing else changes.
// Positions are relative to the camera, so every float stays small.

namespace eng::shaders {

// Sun, sky and ground ambient, up to eight point and spot lights, and fog.
inline constexpr const char* kLighting = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w range (< 0: directional)
uniform vec4 uLightColor[8];  // rgb colour times intensity
uniform vec4 uLightDir[8];    // xyz direction of the beam, w cosine of its half angle (-2: all round)
uniform vec3 uFogColor;
uniform vec3 uFog;            // start, end, strength

vec3 lighting(vec3 p, vec3 n) {
    vec3 l = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, uSunDir), 0.0);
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
    return l;
}

float fogAmount(vec3 p) {
    return clamp((length(p) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) * uFog.z;
}
)";

// The instance transform comes as three rows, each with its translation in w, so one dot product
// with (x, y, z, 1) gives one coordinate. With iRow0 = (2, 0, 0, 5) an aPos.x of 3 lands at 2 * 3
// + 5 = 11. Normals have rows of their own because uneven scale would tilt them; they leave here
// unnormalised, and the fragment stage normalises after interpolation.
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
uniform mat4 uViewProj;
out vec3 vPos;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vPos = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vNormal = vec3(dot(iNrm0, aNormal), dot(iNrm1, aNormal), dot(iNrm2, aNormal));
    vColor = aColor;
    gl_Position = uViewProj * vec4(vPos, 1.0);
}
)";

// Colour above 1 is split off: the part up to 1 is lit, the excess is added unlit like emission. A
// red of 1.5 under half light gives 1.0 * 0.5 + 0.5 = 1.0. Fog is mixed in last, so glowing parts
// fade with distance too. With uBlend at 0 the alpha is 1 whatever the material says.
inline constexpr const char* kMeshFragment = R"(
in vec3 vPos;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uBlend;
void main() {
    vec3 raw = vColor.rgb * uColor.rgb;
    vec3 base = min(raw, vec3(1.0));
    vec3 c = uLit == 1 ? base * lighting(vPos, normalize(vNormal)) : base;
    c += (raw - base) + uEmission;
    fragColor = vec4(mix(c, uFogColor, fogAmount(vPos)), uBlend == 1 ? vColor.a * uColor.a : 1.0);
}
)";

// The endless ground and road: one large quad under the camera.
inline constexpr const char* kGroundVertex = R"(
uniform vec4 uRect;  // x0, z0, x1, z1
uniform float uY;
uniform mat4 uViewProj;
out vec3 vPos;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 0 ? uRect.x : uRect.z, (gl_VertexID & 2) == 0 ? uRect.y : uRect.w);
    vPos = vec3(c.x, uY, c.y);
    gl_Position = uViewProj * vec4(vPos, 1.0);
}
)";

// Later layers replace earlier ones: bands, grain, grid glow, shoulder, road, lines; shoulder and
// road also clear the glow. The grid term is the distance to the nearest line: at x = 12 with
// spacing 10, fract(1.2 + 0.5) - 0.5 is 0.2, so 2. A dash period of 10 and length of 4 paint z =
// 13 (dz 3) and leave z = 17 (dz 7) bare. fwidth is about one pixel's size on the ground and
// softens edges by that much, which keeps distant lines from flickering.
inline constexpr const char* kGroundFragment = R"(
in vec3 vPos;
out vec4 fragColor;
uniform vec2 uOrigin;        // world x and z of the camera, z wrapped to the pattern's repeat
uniform vec3 uGround;
uniform vec2 uGroundGrain;   // amount, cell size
uniform int uRoad;
uniform vec4 uRoadSpan;      // left, right, shoulder width, grain
uniform vec3 uRoadColor;
uniform vec3 uShoulderColor;
uniform vec3 uLineColor;
uniform vec3 uLineParams;    // width, dash period, dash length
uniform float uDashed[8];
uniform int uDashedCount;
uniform float uSolid[4];
uniform int uSolidCount;
uniform float uRoadCell;
uniform vec4 uBands[4];      // from, to, unused, unused
uniform vec3 uBandColor[4];
uniform int uBandCount;
uniform vec4 uGrid;          // spacing (0: none), glow rgb

float hash12(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
float valueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = hash12(i), b = hash12(i + vec2(1.0, 0.0));
    float c = hash12(i + vec2(0.0, 1.0)), d = hash12(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
float band(float d, float halfWidth, float aa) {
    return 1.0 - smoothstep(halfWidth - aa, halfWidth + aa, d);
}
void main() {
    vec2 w = vPos.xz + uOrigin;
    vec3 ground = uGround;
    for (int i = 0; i < uBandCount; ++i)
        if (w.x >= uBands[i].x && w.x < uBands[i].y) ground = uBandColor[i];
    vec3 c = ground * (1.0 + uGroundGrain.x * (valueNoise(w / uGroundGrain.y) * 2.0 - 1.0));
    vec3 glowing = vec3(0.0);
    if (uGrid.x > 0.0) {
        vec2 g = abs(fract(w / uGrid.x + 0.5) - 0.5) * uGrid.x;
        vec2 aa = fwidth(w) * 1.5;
        float line = max(1.0 - smoothstep(0.0, 0.08 + aa.x, g.x), 1.0 - smoothstep(0.0, 0.08 + aa.y, g.y));
        glowing += uGrid.yzw * line;
    }
    if (uRoad == 1) {
        float left = uRoadSpan.x, right = uRoadSpan.y;
        if (w.x > left - uRoadSpan.z && w.x < right + uRoadSpan.z) c = uShoulderColor;
        float ax = fwidth(w.x);
        float az = fwidth(w.y);
        if (w.x > left - uRoadSpan.z && w.x < right + uRoadSpan.z) glowing = vec3(0.0);
        if (w.x > left && w.x < right) {
            c = uRoadColor * (1.0 + uRoadSpan.w * (valueNoise(w / uRoadCell) * 2.0 - 1.0));
            float hw = uLineParams.x * 0.5;
            float line = 0.0;
            for (int i = 0; i < uSolidCount; ++i) line = max(line, band(abs(w.x - uSolid[i]), hw, ax));
            float dz = mod(w.y, uLineParams.y);
            float dash = smoothstep(-az, az, dz) * (1.0 - smoothstep(uLineParams.z - az, uLineParams.z + az, dz));
            for (int i = 0; i < uDashedCount; ++i) line = max(line, band(abs(w.x - uDashed[i]), hw, ax) * dash);
            vec3 lineBase = min(uLineColor, vec3(1.0));
            c = mix(c, lineBase, line);
            glowing += (uLineColor - lineBase) * line;
        }
    }
    c = c * lighting(vPos, vec3(0.0, 1.0, 0.0)) + glowing;
    fragColor = vec4(mix(c, uFogColor, fogAmount(vPos)), 1.0);
}
)";

// The sky behind everything: a triangle over the whole screen at the far plane.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A far-plane point taken back through the camera-relative inverse is itself the view direction.
// The gradient reaches uTop at d.y = 0.5, 30 degrees up, and stays uHorizon below the horizon.
// Stars come from hashing the direction in cells of 1/220, so they keep their place in the sky
// while the camera turns; the step at 0.9975 lights roughly one cell in 400, and they fade in
// above the horizon.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirSky;   // where the disc shows
uniform vec3 uSunDisc;
uniform float uSunCos;   // cosine of the disc's radius; > 1: no disc
uniform float uStars;
float hash13(vec3 p3) {
    p3 = fract(p3 * 0.1031);
    p3 += dot(p3, p3.zyx + 31.32);
    return fract((p3.x + p3.y) * p3.z);
}
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(w.xyz / w.w);
    float h = d.y;
    vec3 c = mix(uHorizon, uTop, smoothstep(0.0, 0.5, h));
    if (uSunCos <= 1.0) {
        float s = dot(d, uSunDirSky);
        c += uSunDisc * smoothstep(uSunCos - 0.00015, uSunCos + 0.00015, s);
        c += uSunDisc * 0.22 * pow(max(s, 0.0), 48.0);
    }
    if (uStars > 0.0 && h > 0.02) {
        vec3 cell = floor(d * 220.0);
        float r = hash13(cell + 17.0);
        float star = step(0.9975, r) * (0.5 + 0.5 * hash13(cell * 1.7)) * smoothstep(0.02, 0.25, h);
        c += vec3(star * uStars);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Soft contact shadows: instanced quads on the ground, multiplied into it.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec4 iCentre;  // xyz, strength
layout(location = 1) in vec4 iShape;   // half sizes x and z, sin and cos of the yaw
uniform mat4 uViewProj;
out vec2 vUv;
out float vStrength;
out vec3 vPos;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vUv = c;
    vec2 l = c * iShape.xy * 1.3;
    vec2 r = vec2(l.x * iShape.w + l.y * iShape.z, -l.x * iShape.z + l.y * iShape.w);
    vPos = vec3(iCentre.x + r.x, iCentre.y, iCentre.z + r.y);
    vStrength = iCentre.w;
    gl_Position = uViewProj * vec4(vPos, 1.0);
}
)";

// The output is a factor for the ground's colour, so white changes nothing. Strength is full up to
// 0.45 of the quad's half size and fades to none at its edge, with rounded corners. A strength of
// 0.55 leaves 0.45 of the brightness in the middle. Fog weakens the shadow, or dark patches would
// show on ground that is already fog-coloured.
inline constexpr const char* kShadowFragment = R"(
in vec2 vUv;
in float vStrength;
in vec3 vPos;
out vec4 fragColor;
void main() {
    vec2 q = max(abs(vUv) - vec2(0.45), 0.0) / 0.55;
    float k = 1.0 - smoothstep(0.0, 1.0, length(q));
    float dark = k * vStrength * (1.0 - fogAmount(vPos));
    fragColor = vec4(vec3(1.0 - dark), 1.0);
}
)";

// Camera-facing round sprites: particles and lamp glows, premultiplied.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec4 iPos;    // xyz, diameter
layout(location = 1) in vec4 iColor;  // premultiplied rgb, coverage
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vUv = c;
    vec3 p = iPos.xyz + (uCamRight * c.x + uCamUp * c.y) * (iPos.w * 0.5);
    vColor = iColor * (1.0 - fogAmount(iPos.xyz));
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// vUv runs from -1 to 1, so r is the squared distance from the middle, and dropping r above 1
// makes the quad a disc. Halfway out r is 0.25 and the falloff 0.75 squared, 0.5625. Colour and
// coverage are scaled together, as premultiplied blending needs.
inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = dot(vUv, vUv);
    if (r > 1.0) discard;
    float k = 1.0 - r;
    fragColor = vColor * (k * k);
}
)";

// Trail ribbons: positions and straight-alpha colours per vertex.
inline constexpr const char* kTrailVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vPos;
void main() {
    vPos = aPos;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog changes the colour and leaves alpha alone, because trails blend with straight alpha;
// sprites, being premultiplied, are scaled down instead. No lighting is applied.
inline constexpr const char* kTrailFragment = R"(
in vec4 vColor;
in vec3 vPos;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vColor.rgb, uFogColor, fogAmount(vPos)), vColor.a);
}
)";

}  // namespace eng::shaders
