/*
 * Draws a frame on the GPU: kDepth writes bare depth, kLit, kSky and kRain draw a camera's view,
 * and kBright, kBlur and kCombine turn that picture into the final one. Uniform names and
 * attribute locations are shared with the C++ side, so the two change together. kLit, kSky and
 * kCombine call ToneMap, so kToneMap must stand before them; uToneMap stays off when kCombine
 * follows, or the curve would apply twice. kSky and kFullscreenVertex need no vertex data: vertex
 * ids 0, 1 and 2 give clip corners (-1,-1), (3,-1) and (-1,3), one triangle over the whole view.
 */
#pragma once
// GLSL sources of the scene renderer. Each holds both stages split by "#pragma stage fragment";
// variants are made with defines (see gl::Program).
namespace lh::app::shaders {

// The same 8 is written out as MAX_LIGHTS in kLit and as the size of SceneRenderer's light arrays,
// so a change has to reach all of them. The loop in kLit trusts uLightCount, which must not exceed
// this, or it would index past the uniform arrays. Every light sent costs each fragment of the
// draw one pass of that loop, even beyond the light's range, where the falloff is zero and only
// the shading is skipped. The falloff is squared: at 10 from a light of range 40 it is (1 - 0.25)
// squared, about 0.56, and it reaches exactly zero at the range.
inline constexpr int kMaxLocalLights = 8;

// The tone curve of light_maths.hpp (ToneMap), put before the shaders that end a colour on the
// screen, after the knee's constant kToneKnee.
inline constexpr const char* kToneMap = R"(
vec3 ToneMap(vec3 c) {
    c = max(c, vec3(0.0));
    float peak = max(c.r, max(c.g, c.b));
    if (peak <= kToneKnee) return c;
    float room = 1.0 - kToneKnee;
    return c * ((kToneKnee + room * (1.0 - exp(-(peak - kToneKnee) / room))) / peak);
}
)";
// One is the player's headlights; each more costs every fragment in its reach.
inline constexpr int kMaxProjectors = 1;

// Lit meshes. Defines: LIT_DIFFUSE_ONLY for the cheap diffuse variants, LIT_SPECULAR_SETUP for
// a specular colour instead of metalness, LIT_UNLIT for unlit colour; and the features of
// lit_variant.hpp (LIT_PROJECTOR, LIT_MAIN, LIT_DETAIL, LIT_DROPS, LIT_SHADOWS, LIT_LIGHTS,
// LIT_FOG_*), each compiled in only where a surface uses it.
inline constexpr const char* kLit = R"(
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // metres along the normal: keeps the filtered taps off acne
#define MAX_PROJECTORS 1
uniform int uProjectorMask;  // bit i: projector i lights this surface
uniform mat4 uProjector[MAX_PROJECTORS];
#ifdef VERTEX
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifdef LIT_INSTANCED
layout(location = 3) in mat4 aModel;  // one per instance
#define MODEL aModel
#else
#define MODEL uModel
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
flat out uint vSeed;  // the wall's own pattern of lit windows
#ifdef LIT_PROJECTOR
out vec4 vProjected[MAX_PROJECTORS];  // clip space of each projector, divided per fragment
#endif
void main() {
    vec4 world = MODEL * vec4(aPos, 1.0);
    // WallSeed of light_maths.hpp
    vSeed = uint(int(floor(MODEL[3].x))) * 73856093u ^ uint(int(floor(MODEL[3].z))) * 19349663u;
    vWorld = world.xyz;
    vNormal = mat3(MODEL) * aNormal;  // scale is near uniform in the game's scenes
    vUv = aUv;
#ifdef LIT_SHADOWS
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
#else
    vShadow = vec4(0.0);
#endif
#ifdef LIT_PROJECTOR
    for (int i = 0; i < MAX_PROJECTORS; ++i) vProjected[i] = uProjector[i] * world;
#endif
    gl_Position = uViewProj * world;
}
#endif
#pragma stage fragment
#define MAX_LIGHTS 8
uniform vec4 uColour;
uniform vec3 uSpecular;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform float uMetallic;
uniform bool uHighlights;
uniform sampler2D uDetail;
uniform vec2 uDetailTiling;
uniform sampler2D uMain;
uniform vec4 uMainST;  // uv scale, offset
uniform vec3 uCameraPos;
uniform vec3 uSkyAmbient;     // ambient light from above
uniform vec3 uGroundAmbient;  // and from below
uniform bool uToneMap;        // drawn straight to the screen: tone mapped here
uniform vec3 uSky;
uniform float uReflection;
uniform vec3 uFogColour;
uniform vec3 uFogParams;  // density, start, end
uniform bool uSun;
uniform vec3 uSunDir;     // towards the light
uniform vec3 uSunColour;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the map, in its uv
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];     // xyz, range
uniform vec4 uLightDir[MAX_LIGHTS];     // xyz towards where it shines, cos of half cone (or -2)
uniform vec3 uLightColour[MAX_LIGHTS];
#define MAX_PROJECTORS 1
uniform int uProjectorMask;
uniform vec4 uProjectorPos[MAX_PROJECTORS];  // xyz, far clip
uniform vec3 uProjectorColour[MAX_PROJECTORS];
uniform float uDrops;  // rain drops a unit of uv, 0 for none
uniform vec3 uWindowGlow;     // the lit windows' light, black by day
uniform float uWindowShare;   // the share of windows lit, 0 for a surface without windows
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
flat in uint vSeed;
#ifdef LIT_PROJECTOR
in vec4 vProjected[MAX_PROJECTORS];
#endif
out vec4 fragColour;

// Two filtered taps (each a 2x2 comparison) on a rotated grid, spread over about 3x3 texels:
// soft edges instead of stair steps, at half the cost of four; faded out towards the edge of
// the map so its end draws no line.
float Shadow() {
#ifndef LIT_SHADOWS
    return 1.0;
#else
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 t = uShadowTexel * vec2(0.75, 0.35);
    float z = p.z - 0.0015;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-t.x, t.y), z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(t.x, -t.y), z));
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, lit * 0.5, smoothstep(0.0, 0.06, min(edge.x, edge.y)));
#endif
}

vec3 Light(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 albedo, vec3 specColour, float gloss) {
    float nl = max(dot(n, l), 0.0);
    vec3 result = albedo * radiance * nl;
#if !defined(LIT_DIFFUSE_ONLY)
    if (uHighlights && nl > 0.0) {
        vec3 h = normalize(l + v);
        float power = exp2(10.0 * gloss + 1.0);
        // Normalised softly: a glossy road or trailer side shows a sheen, not a white blot.
        result += specColour * radiance * pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 80.0;
    }
#endif
    return result;
}

#ifdef LIT_PROJECTOR
// Projected pools of light: brightest in the middle of the frustum, soft at its edges, fading
// towards the far plane, only on surfaces that face the projector.
vec3 ProjectedLight(vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < MAX_PROJECTORS; ++i) {
        vec4 p = vProjected[i];
        if (((uProjectorMask >> i) & 1) == 0 || p.w <= 0.0) continue;
        vec3 q = p.xyz / p.w;
        if (max(max(abs(q.x), abs(q.y)), abs(q.z)) >= 1.0) continue;
        // p.w is the distance along the projector's axis (perspective); the far clip is in w.
        float fade = 1.0 - smoothstep(0.3, 1.0, p.w / uProjectorPos[i].w);
        float pool = 1.0 - smoothstep(0.35, 1.0, length(q.xy));
        // The road ahead is met at a grazing angle: it takes the pool almost fully all the
        // same, as a driver's eye sees it at night.
        float facing = smoothstep(-0.02, 0.2, dot(n, normalize(uProjectorPos[i].xyz - vWorld)));
        sum += uProjectorColour[i] * (pool * fade * facing);
    }
    return sum;
}
#endif

// Round drops, one in each cell of a grid, of random size and place.
float Drops(vec2 uv) {
    vec2 cell = floor(uv);
    float h = fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453);
    float g = fract(sin(dot(cell, vec2(269.5, 183.3))) * 43758.5453);
    float r = 0.1 + 0.2 * fract(h * 7.13);
    float d = length(fract(uv) - 0.5 - (vec2(h, g) - 0.5) * (0.8 - 2.0 * r));
    return 1.0 - smoothstep(r * 0.5, r, d);
}

// WindowLit of light_maths.hpp: whether the window in this cell of the wall is lit.
float WindowLit(vec2 cell) {
    uint h = uint(int(cell.x)) * 374761393u + uint(int(cell.y)) * 668265263u + vSeed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFu) / 65535.0 < uWindowShare ? 1.0 : 0.0;
}

void main() {
    vec4 base = uColour;
#ifdef LIT_DROPS
    base.a *= max(Drops(vUv * uDrops), Drops(vUv * uDrops * 1.9 + 0.37));
#endif
#ifdef LIT_MAIN
    vec2 tiled = vUv * uMainST.xy + uMainST.zw;
    vec4 texel = texture(uMain, tiled);
    base *= texel;
    // A facade's alpha marks its panes: it says where the windows are, not how opaque.
    float pane = 0.0;
    if (uWindowShare > 0.0) {
        pane = 1.0 - texel.a;
        base.a = uColour.a;
    }
#endif
#ifdef LIT_DETAIL
    base.rgb *= texture(uDetail, vUv * uDetailTiling).rgb * 2.0;
#endif
#ifdef LIT_UNLIT
    vec3 colour = base.rgb;
#else
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
#if defined(LIT_SPECULAR_SETUP)
    vec3 albedo = base.rgb;
    vec3 specColour = uSpecular;
#else
    vec3 albedo = base.rgb * (1.0 - uMetallic * 0.96);
    vec3 specColour = mix(vec3(0.04), base.rgb, uMetallic);
#endif
    vec3 colour = albedo * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    if (uSun) colour += Light(n, v, uSunDir, uSunColour, albedo, specColour, uSmoothness) * Shadow();
#ifdef LIT_LIGHTS
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPos[i].xyz - vWorld;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
        fall *= fall;
        if (uLightDir[i].w > -1.5) {
            float c = dot(-l, uLightDir[i].xyz);
            fall *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.2), c);
        }
        if (fall > 0.0) colour += Light(n, v, l, uLightColour[i] * fall, albedo, specColour, uSmoothness);
    }
#endif
#ifdef LIT_PROJECTOR
    colour += albedo * ProjectedLight(n);
#endif
#if !defined(LIT_DIFFUSE_ONLY)
    // A simple reflection of the sky, stronger at grazing angles and on smooth surfaces. What
    // is reflected is not also diffused, so a pale side turning edge-on takes on the sky's
    // colour instead of flashing brighter.
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 reflected =
        (specColour + (1.0 - specColour) * fresnel * uSmoothness) * (uSmoothness * 0.5 * uReflection);
    // Glass and the drops on it reflect over what shows through them.
    colour = base.a < 0.999 ? colour + uSky * reflected : colour * (1.0 - reflected) + uSky * reflected;
#endif
#endif
    colour += uEmission;
#ifdef LIT_MAIN
    if (pane > 0.0) colour += uWindowGlow * pane * WindowLit(floor(tiled));
#endif
#if defined(LIT_FOG_LINEAR) || defined(LIT_FOG_EXP) || defined(LIT_FOG_EXP2)
    float d = length(uCameraPos - vWorld);
#if defined(LIT_FOG_LINEAR)
    float f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);
#elif defined(LIT_FOG_EXP)
    float f = exp(-uFogParams.x * d);
#else
    float f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
#endif
    colour = mix(uFogColour, colour, f);
#endif
    if (uToneMap) colour = ToneMap(colour);
    fragColour = vec4(colour, base.a);
}
)";

// The empty fragment stage is enough because the rasteriser writes depth by itself, so no colour
// output is needed. No texture or alpha is read either: a see-through surface drawn with this
// fills depth over its whole triangles. With DEPTH_INSTANCED the model matrix comes from the
// vertex stream; a mat4 attribute takes four locations, here 3 to 6, each of which must advance
// once per instance. Locations 0 and 3 match those of kLit, so one mesh and instance layout serves
// both. uModel goes unread in that variant, so setting it there has no effect.
inline constexpr const char* kDepth = R"(
uniform mat4 uModel;
uniform mat4 uViewProj;
#ifdef VERTEX
layout(location = 0) in vec3 aPos;
#ifdef DEPTH_INSTANCED
layout(location = 3) in mat4 aModel;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); }
#else
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
#endif
#endif
#pragma stage fragment
void main() {}
)";

// The sky behind everything: a gradient from the horizon (fog colour) up to the sky colour.
inline constexpr const char* kSky = R"(
uniform mat4 uInvViewProj;
#ifdef VERTEX
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
#endif
#pragma stage fragment
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColour;  // black when no sun is seen
uniform float uStars;     // 0 by day, 1 at full night
uniform float uSunSeen;   // how much of the sun the clouds let through, 0..1
uniform bool uToneMap;
in vec3 vDir;
out vec4 fragColour;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
    vec3 d = normalize(vDir);
    vec3 colour = mix(uHorizon, uSky, smoothstep(-0.05, 0.35, d.y));
    // The sun: a glow around it, warmest low in the sky, and its disc.
    float s = max(dot(d, uSunDir), 0.0);
    colour += uSunColour * uSunSeen *
              (0.12 * pow(s, 12.0) + 0.35 * pow(s, 200.0) + 3.0 * smoothstep(0.9994, 0.9997, s));
    // Stars: one in some cells of a grid over the sky, of random place and brightness.
#ifdef SKY_STARS
    if (d.y > 0.0) {
        vec2 g = vec2(atan(d.z, d.x), asin(d.y)) * 110.0;
        vec2 cell = floor(g);
        float h = Hash(cell);
        if (h > 0.985) {
            vec2 at = vec2(Hash(cell + 3.1), Hash(cell + 7.7)) * 0.6 + 0.2;
            float star = 1.0 - smoothstep(0.05, 0.22, length(fract(g) - at));
            colour += vec3(0.9, 0.92, 1.0) * star * (0.4 + 0.6 * fract(h * 91.0)) * uStars *
                      smoothstep(0.0, 0.1, d.y);
        }
    }
#endif
    if (uToneMap) colour = ToneMap(colour);
    fragColour = vec4(colour, 1.0);
}
)";

// Rain: streaks in a box that travels with the camera; each streak falls on its own clock, so
// the buffer is made once and nothing is updated per frame.
inline constexpr const char* kRain = R"(
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform float uTime;
uniform float uFallSpeed;
#ifdef VERTEX
out float vAlpha;
float Hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    float id = float(gl_VertexID / 2);
    float tail = float(gl_VertexID % 2);
    const float box = 24.0;
    const float height = 18.0;
    vec3 offset = vec3(Hash(id), Hash(id + 17.0), Hash(id + 41.0));
    float fall = fract(offset.y + uTime * uFallSpeed / height * (0.85 + 0.3 * Hash(id + 7.0)));
    vec3 p = uCentre + vec3((offset.x - 0.5) * box, height * (0.5 - fall), (offset.z - 0.5) * box);
    // wrap the streak around the camera so the box seems endless
    p.xz = uCentre.xz + mod(p.xz - uCentre.xz + box * 0.5, box) - box * 0.5;
    p += vec3(0.05, 0.6, 0.0) * tail;
    vAlpha = 0.55 - 0.35 * tail;
    gl_Position = uViewProj * vec4(p, 1.0);
}
#endif
#pragma stage fragment
in float vAlpha;
out vec4 fragColour;
void main() { fragColour = vec4(0.75, 0.8, 0.9, vAlpha); }
)";

// Full-screen passes: bright part, blur, and the final combine with exposure.
inline constexpr const char* kFullscreenVertex = R"(
#ifdef VERTEX
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#endif
)";

// Keeps only what exceeds the threshold, as the source of the bloom. Brightness is the largest
// channel, and the whole colour is scaled by one factor, so the hue stays. With exposure 1 and
// threshold 1, (2, 1, 0.5) has brightness 2 and factor 0.5, giving (1, 0.5, 0.25); at or below the
// threshold the result is black. The floor of 1e-4 avoids dividing by zero on black pixels.
// Exposure comes before the threshold, so the threshold is in exposed units and the result is
// already exposed. There is no vertex stage here: kFullscreenVertex has to supply it and vUv.
inline constexpr const char* kBright = R"(
#pragma stage fragment
uniform sampler2D uSource;
uniform float uThreshold;
uniform float uExposure;
in vec2 vUv;
out vec4 fragColour;
void main() {
    vec3 c = texture(uSource, vUv).rgb * uExposure;
    float lum = max(c.r, max(c.g, c.b));
    fragColour = vec4(c * max(lum - uThreshold, 0.0) / max(lum, 1e-4), 1.0);
}
)";

// Blurs along the direction of uStep only, so a round blur takes two runs at right angles, each
// reading a texture other than the one it writes. Five fetches cover nine texels, provided uStep
// is one texel and the source is filtered linearly: the offset 1.385 lands between texels 1 and 2
// and blends about 61% of the first with 39% of the second, and 3.231 does the same for texels 3
// and 4. With nearest filtering the texels between would be lost. The weights add up to 0.227 + 2
// * 0.316 + 2 * 0.070 = 0.999, so repeated runs barely darken the picture.
inline constexpr const char* kBlur = R"(
#pragma stage fragment
uniform sampler2D uSource;
uniform vec2 uStep;
in vec2 vUv;
out vec4 fragColour;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227;
    c += (texture(uSource, vUv + uStep * 1.385).rgb + texture(uSource, vUv - uStep * 1.385).rgb) * 0.316;
    c += (texture(uSource, vUv + uStep * 3.231).rgb + texture(uSource, vUv - uStep * 3.231).rgb) * 0.070;
    fragColour = vec4(c, 1.0);
}
)";

// Exposure multiplies the scene alone, because kBright has already applied it to the bloom; doing
// so again would make the glow grow with the square of the exposure. The bloom is added before
// ToneMap so that the sum is rolled off below 1 instead of clipping. For instance, if the knee
// were 0.8, a peak of 1.2 would become 0.8 + 0.2 * (1 - exp(-2)), about 0.97, with the other
// channels scaled alike to keep the hue. With uHasBloom false, uBloom adds nothing to the result.
// The two samplers need separate texture units, and the output is opaque whatever the scene's
// alpha.
inline constexpr const char* kCombine = R"(
#pragma stage fragment
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform bool uHasBloom;
uniform float uBloomIntensity;
uniform float uExposure;
in vec2 vUv;
out vec4 fragColour;
void main() {
    vec3 c = texture(uSource, vUv).rgb * uExposure;
    if (uHasBloom) c += texture(uBloom, vUv).rgb * uBloomIntensity;
    fragColour = vec4(ToneMap(c), 1.0);
}
)";

}  // namespace lh::app::shaders
