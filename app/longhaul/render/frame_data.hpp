#pragma once
// What one frame draws, gathered from the scene into plain values before any GL call, so the
// draw code knows nothing of components and the gathering knows nothing of GL. Every vector
// here is kept between frames and cleared, not freed. Textures are the engine's own: the
// renderer finds their GL copies when it draws.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace lh {
class Texture;
}

namespace lh::app {

// Triangle mesh arrays as the engine holds them; the GL copy is cached by `id` and redone
// when `version` changes.
struct MeshArrays {
    uint64_t id = 0;
    uint64_t version = 0;
    std::span<const glm::vec3> positions;
    std::span<const glm::vec3> normals;  // may be empty: flat normals are made
    std::span<const glm::vec2> uvs;      // may be empty
    std::span<const uint32_t> indices;   // may be empty: positions are a triangle list
};

enum class ShaderKind : uint8_t {
    Standard,  // metallic set-up, specular highlights and reflections
    Specular,  // specular set-up: a specular colour instead of metalness
    Diffuse,   // the cheap variants: diffuse lighting only
    Unlit,
};

struct MaterialParams {
    ShaderKind kind = ShaderKind::Standard;
    glm::vec4 colour{1, 1, 1, 1};
    glm::vec3 specular{0.2f, 0.2f, 0.2f};
    glm::vec3 emission{0, 0, 0};
    float smoothness = 0.5f;
    float metallic = 0;
    bool specularHighlights = true;
    const Texture* detailTexture = nullptr;  // "_DetailAlbedoMap"
    glm::vec2 detailTiling{1, 1};
    // "_MainTex": an image, or a camera's render texture (looked up when drawn, since its GL
    // copy exists only once that camera has rendered). Flat-colour textures tint `colour`.
    const Texture* mainTexture = nullptr;
    uint64_t mainTarget = 0;
    glm::vec4 mainScaleOffset{1, 1, 0, 0};  // "_MainTex_ST": uv × scale + offset
    bool transparent = false;
    bool additive = false;  // adds its light (the lightning bolts), drawn over the fog
    float drops = 0;        // "_RainDrops": rain drops across the surface, this many a unit
    // "_NightEmission": glows in its own colour at night, this strong (lit windows, lamps).
    float nightEmission = 0;
    // "_NightWindows": the glow goes to the texture's window panes (where its alpha is 0)
    // instead of the whole surface, and only this share of the windows is lit.
    float nightWindows = 0;
};

// What a navigation map draws beside the scene: the route on the roads and the truck as an
// arrow. Other cameras leave them out.
enum class MapMark : uint8_t { None, Route, Arrow };

struct DrawItem {
    MeshArrays mesh;
    glm::mat4 model{1};
    MaterialParams material;
    const void* materialKey = nullptr;  // items with the same key share their material
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    MapMark mapMark = MapMark::None;
};

enum class LightKind : uint8_t { Directional, Point, Spot };

struct LightData {
    LightKind kind = LightKind::Point;
    glm::vec3 position{0};
    glm::vec3 direction{0, -1, 0};  // where the light shines
    glm::vec3 colour{1, 1, 1};      // already times intensity
    float range = 10;
    float spotAngle = 30;  // full cone, degrees
    bool shadows = false;
    int cullingMask = -1;
    bool nightOnly = false;  // a street lamp: its colour is scaled by the night
};

// A projector lays its material's colour on the lit surfaces inside its frustum (the
// headlight pool on the road): a soft pool, fading with distance.
struct ProjectorData {
    glm::mat4 viewProj{1};
    glm::vec3 position{0};
    glm::vec3 colour{1, 1, 1};
    float farClip = 100;        // where the pool has faded out
    int layer = 0;              // the projector is drawn by cameras that see its layer
    uint32_t ignoreLayers = 0;  // surfaces on these layers are left dark
};

struct Environment {
    glm::vec3 ambient{0.35f, 0.38f, 0.42f};
    glm::vec3 sky{0.47f, 0.65f, 0.86f};
    bool fog = false;
    glm::vec3 fogColour{0.6f, 0.65f, 0.7f};
    int fogMode = 0;  // 0 linear, 1 exponential, 2 exponential squared
    float fogDensity = 0.01f;
    float fogStart = 0;
    float fogEnd = 300;
    float reflectionIntensity = 1;
};

enum class ClearKind : uint8_t { Skybox, SolidColour, DepthOnly, Nothing };

struct CameraView {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 position{0};
    float nearClip = 0.3f, farClip = 1000;
    ClearKind clear = ClearKind::Skybox;
    glm::vec4 background{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;
    glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y, w, h
    float depth = 0;                 // draw order among screen cameras
    struct TargetRef {
        uint64_t id = 0;  // the target texture's identity, 0 = the screen
        int width = 0, height = 0;
    } target;
    bool useFog = true;
    // Drawn as a map (the navigation view's replacement shader): flat colours by layer.
    bool mapLook = false;
    // The scene's lighting as this camera sees it: taken right after its pre-render hook,
    // which may change it for this camera alone (the menu map has no fog).
    Environment environment;
};

struct PostEffects {
    bool bloom = false;
    float bloomIntensity = 1;
    float bloomThreshold = 1;
    bool colourGrading = false;
    float postExposure = 0;  // stops: colour times 2^exposure
};

struct FrameData {
    std::vector<DrawItem> items;
    std::vector<LightData> lights;
    std::vector<ProjectorData> projectors;
    std::vector<CameraView> screenCameras;  // by depth
    std::vector<CameraView> targetCameras;  // rendered into their texture this frame
    PostEffects post;
    int rainParticles = 0;
    float rainFallSpeed = 9;
    // Directional lights beside the sun (a lightning flash) light everything evenly.
    glm::vec3 flash{0};
    float night = 0;        // 0 by day, 1 at full night: the stars, the lit windows
    float cloudCover = 0;   // 0 clear to 1 overcast: hides the sun's disc
    float daylight = 0;     // the sky clock's day (0 without one): washes out headlight pools
    float renderScale = 1;  // 1 / the render-resolution divisor
    bool shadowsEnabled = true;
    float shadowDistance = 100;  // metres of shadow in front of the camera
    int pixelLightCount = 8;     // point and spot lights per camera
    float sceneryDistance = 0;   // small scenery beyond this is not drawn; 0 for no limit
    double time = 0;

    void Clear() {
        items.clear();
        lights.clear();
        projectors.clear();
        screenCameras.clear();
        targetCameras.clear();
        post = {};
        rainParticles = 0;
        flash = glm::vec3(0);
        night = 0;
        cloudCover = 0;
        daylight = 0;
        renderScale = 1;
    }
};

}  // namespace lh::app
