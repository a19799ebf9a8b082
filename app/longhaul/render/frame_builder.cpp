/*
 * Turns the live scene into the plain data a renderer draws from, once a frame. Build walks the
 * object tree and turns the enabled components of active objects into draw items, lights,
 * projectors and weather; cameras are merely collected on the way, then sorted and made into views
 * once the walk is done. Material parameters are kept between frames and read again when the
 * material's version moves. Build also remembers which cameras got a view, and FinishFrame settles
 * their render counters, so the calls come in pairs with Build first.
 */
#include "app/longhaul/render/frame_builder.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "app/longhaul/render/light_maths.hpp"
#include "app/longhaul/render/wet_surface.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/projector.hpp"
#include "engine/render/quality_settings.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "platform/effects/post_processing.hpp"
#include "platform/effects/rain_effect.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/spline/spline.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh::app {
namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The first match wins, so a shader whose family holds both "unlit" and "diffuse" is Unlit. The
// search is case-sensitive: families are matched in lower case, names with their capital. No
// shader, or no match, gives Standard.
ShaderKind KindOf(const Shader* shader) {
    if (!shader) return ShaderKind::Standard;
    const std::string& family = shader->family();
    const std::string& name = shader->name();
    const auto has = [](const std::string& s, const char* word) {
        return s.find(word) != std::string::npos;
    };
    if (has(family, "unlit") || has(name, "Unlit")) return ShaderKind::Unlit;
    if (has(family, "diffuse") || has(name, "Diffuse")) return ShaderKind::Diffuse;
    if (has(family, "specular") || has(name, "Specular setup")) return ShaderKind::Specular;
    return ShaderKind::Standard;
}

// A stable key for a mesh's GL copy: the object and what it holds now, so a new mesh at a
// freed one's address, or an edited one, is uploaded again.
uint64_t MeshVersion(const Mesh& mesh) {
    // Only the version, the vertex array's address and the two counts go in, not the contents. An
    // edit in place that keeps the counts, or one to normals or uvs alone, is noticed only if it
    // moves the mesh's version.
    uint64_t h = mesh.version() * 0x9E3779B97F4A7C15ull;
    h ^= reinterpret_cast<uintptr_t>(mesh.vertices.data()) + (h << 6) + (h >> 2);
    h ^= mesh.vertices.size() + (h << 6) + (h >> 2);
    h ^= mesh.indices.size() + (h << 6) + (h >> 2);
    return h;
}

// The sky behind the scene: a skybox's "_SkyTint" when it has one, else the tint over a
// clear daytime blue (a grey tint of 0.5 leaves the blue as it is).
glm::vec3 SkyColour() {
    if (const Material* sky = RenderSettings::skybox.get(); sky && sky->HasProperty("_SkyTint")) {
        return Rgb(sky->GetColor("_SkyTint"));
    }
    const glm::vec3 blue(0.45f, 0.62f, 0.86f);
    // The cap matters for bright tints: white doubles the blue to (0.9, 1.24, 1.72), which is cut
    // to (0.9, 1, 1).
    return glm::min(blue * Rgb(RenderSettings::skyboxTint) * 2.0f, glm::vec3(1));
}

Environment CurrentEnvironment() {
    Environment env;
    env.ambient = Rgb(RenderSettings::ambientLight) * RenderSettings::ambientIntensity;
    env.sky = SkyColour();
    env.fog = RenderSettings::fog;
    env.fogColour = Rgb(RenderSettings::fogColor);
    env.fogMode = static_cast<int>(RenderSettings::fogMode);
    env.fogDensity = RenderSettings::fogDensity;
    env.fogStart = RenderSettings::fogStartDistance;
    env.fogEnd = RenderSettings::fogEndDistance;
    env.reflectionIntensity = RenderSettings::reflectionIntensity;
    return env;
}

// The shown route is the pieces the driving scene copied under its root "NavigationPath".
bool IsRoutePiece(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    // Only direct children of a root object match; a piece nested one level deeper is not part of
    // the route.
    return parent && !parent->parent() && parent->gameObject().name == "NavigationPath";
}

// The player's truck: the one whose body carries the "Player" tag.
const Transform* PlayerTruck(Scene& scene) {
    GameObject* tagged = scene.FindWithTag("Player");
    auto* truck = tagged ? tagged->GetComponentInParent<VehicleController>() : nullptr;
    return truck ? &truck->transform() : nullptr;
}

// The camera's hooks run around the moment its view of the scene is taken; the draw itself
// comes later, but whatever a hook changes for this camera alone is undone before the next.
void TakeView(Camera& camera, CameraView& view) {
    camera.onPreRender.Invoke(camera);
    view.environment = CurrentEnvironment();
    camera.onPostRender.Invoke(camera);
}

}  // namespace

// Looks the material up by address and refills the entry only when its version differs from the
// cached one, so a change that leaves the version alone does not show. The result refers into the
// cache; Walk copies it into the draw item.
const MaterialParams& FrameBuilder::ParamsOf(const Material& material) {
    CachedMaterial& cached = materials_[&material];
    if (cached.version == material.version()) return cached.params;
    cached.version = material.version();
    MaterialParams& p = cached.params;
    // Starts from defaults so that a texture or property the material has since lost does not
    // linger from its earlier version.
    p = {};
    p.kind = KindOf(material.shader());
    const Color c = material.color();
    p.colour = {c.r, c.g, c.b, c.a};
    if (auto main = material.mainTexture()) {
        if (main->kind() == TextureKind::RenderTexture) {
            // The id is the render texture's address, the same value AddCamera puts in a view's
            // target, so a surface showing a camera's picture can be matched to it.
            p.mainTarget = reinterpret_cast<uintptr_t>(main.get());
        } else if (main->kind() == TextureKind::Texture2D && !main->pixels.empty()) {
            p.mainTexture = main.get();
        } else {
            // A flat-colour texture (the paints) is one texel: it tints the colour.
            p.colour *= glm::vec4(Rgb(main->color), main->color.a);
        }
        if (material.HasProperty("_MainTex_ST")) {
            const Color st = material.GetColor("_MainTex_ST");
            p.mainScaleOffset = {st.r, st.g, st.b, st.a};
        }
    }
    const Shader* shader = material.shader();
    // Only the transparent shaders blend; an opaque one ignores the colour's alpha.
    p.transparent = shader && shader->family().find("transparent") != std::string::npos;
    p.additive = shader && shader->family().find("additive") != std::string::npos;
    // Comes after the flat texture's tint, which multiplies alpha as well: 0.5 times 0.5 stays
    // 0.25 on a transparent shader and becomes 1 on an opaque one.
    if (!p.transparent) p.colour.w = 1;
    p.drops = material.GetFloat("_RainDrops");
    p.nightEmission = material.GetFloat("_NightEmission");
    p.nightWindows = std::clamp(material.GetFloat("_NightWindows"), 0.0f, 1.0f);
    DarkenWhenWet(material, p);
    p.smoothness = material.HasProperty("_Glossiness")      ? material.GetFloat("_Glossiness")
                   : material.HasProperty("_GlossMapScale") ? material.GetFloat("_GlossMapScale")
                                                            : 0.5f;
    p.metallic = material.GetFloat("_Metallic");
    if (material.HasProperty("_SpecColor")) p.specular = Rgb(material.GetColor("_SpecColor"));
    if (material.HasProperty("_EmissionColor"))
        p.emission = Rgb(material.GetColor("_EmissionColor"));
    // The cab interior's tint follows the sky: it lights the surface's own colour.
    if (material.HasProperty("_EmisColor")) {
        // Added rather than assigned, so a material with both properties keeps its own emission. A
        // tint of 0.8 on a surface colour of 0.5 adds 0.8 * 0.5 * 0.5 = 0.2.
        p.emission += Rgb(material.GetColor("_EmisColor")) * glm::vec3(p.colour) * 0.5f;
    }
    // Either switch alone turns highlights off. A material without the float property keeps them,
    // which is why its presence is tested before its value.
    p.specularHighlights = !material.IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF") &&
                           !(material.HasProperty("_SpecularHighlights") &&
                             material.GetFloat("_SpecularHighlights") == 0);
    if (auto detail = material.GetTexture("_DetailAlbedoMap")) {
        p.detailTexture = detail.get();
        if (material.HasProperty("_DetailScale")) {
            const float s = material.GetFloat("_DetailScale");
            p.detailTiling = {s, s};
        }
    }
    return p;
}

// Fills one view and files it under the target cameras or the screen cameras, depending on whether
// the camera has a target texture. Build calls this in depth order, so both lists come out sorted
// by depth.
void FrameBuilder::AddCamera(Camera& camera, FrameData& out) {
    // Reflections come from the sky colour, not a captured cube map: capture requests are
    // dropped (the engine has already counted them as done).
    camera.pendingCubemaps.clear();
    CameraView view;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.position = camera.transform().position();
    view.nearClip = camera.nearClipPlane;
    view.farClip = camera.farClipPlane;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            view.clear = ClearKind::Skybox;
            break;
        case CameraClearFlags::SolidColor:
            view.clear = ClearKind::SolidColour;
            break;
        case CameraClearFlags::Depth:
            view.clear = ClearKind::DepthOnly;
            break;
        case CameraClearFlags::Nothing:
            view.clear = ClearKind::Nothing;
            break;
    }
    const Color bg = camera.backgroundColor;
    view.background = {bg.r, bg.g, bg.b, 1};
    view.cullingMask = static_cast<int>(camera.cullingMask);
    view.depth = camera.depth;
    view.useFog = camera.useFog;
    const Shader* replacement = camera.replacementShader();
    view.mapLook = replacement && replacement->family() == "navigation-map";
    if (RenderTexture* target = camera.targetTexture.get()) {
        // A camera drawn on demand with no request pending is left out entirely: its hooks do not
        // run, it gets no view and FinishFrame does not count it.
        const bool due = !camera.renderOnDemand || camera.pendingRenders > 0;
        if (!due) return;
        // A side of zero is raised to 1, so the target never has an empty area.
        view.target = {reinterpret_cast<uintptr_t>(target), std::max(1, target->width),
                       std::max(1, target->height)};
        TakeView(camera, view);
        drawnCameras_.push_back(&camera);
        out.targetCameras.push_back(view);
        return;
    }
    view.viewport = {camera.viewportMin.x, camera.viewportMin.y, camera.viewportSize.x,
                     camera.viewportSize.y};
    // Reached by screen cameras only. The frame has a single set of post effects, so when several
    // cameras have one active, the last in depth order sets its values.
    if (auto* post = camera.GetComponent<PostProcessing>()) {
        if (post->bloomActive()) {
            out.post.bloom = true;
            out.post.bloomIntensity = post->profile->bloom.intensity;
            out.post.bloomThreshold = post->profile->bloom.threshold;
        }
        if (post->colorGradingActive()) {
            out.post.colourGrading = true;
            out.post.postExposure = post->profile->colorGrading.postExposure;
        }
    }
    // The matrices and position were read before the hooks run, so a pre-render hook can change
    // this view's fog and ambient light but not where it looks from.
    TakeView(camera, view);
    drawnCameras_.push_back(&camera);
    out.screenCameras.push_back(view);
}

void FrameBuilder::AddProjector(const Projector& projector, FrameData& out) {
    if (!projector.material) return;
    const Transform& t = projector.transform();
    const glm::vec3 position = t.position();
    const glm::vec3 forward = t.rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 up = t.rotation() * glm::vec3(0, 1, 0);
    // These limits keep the projection from dividing by zero: near and far both at 0 become 0.01
    // and 0.02, and the aspect ratio stays positive.
    const float nearClip = std::max(projector.nearClipPlane, 0.01f);
    const float farClip = std::max(projector.farClipPlane, nearClip + 0.01f);
    const float aspect = std::max(projector.aspectRatio, 0.01f);
    glm::mat4 projection;
    if (projector.orthographic) {
        const float h = std::max(projector.orthographicSize, 0.01f);
        // The orthographic size is half the height: size 5 with aspect 2 covers 20 units across
        // and 10 up.
        projection = glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    } else {
        // The tangent of half the angle is 0 at 0 degrees and runs off to infinity at 180, so both
        // ends are kept out.
        const float fov = glm::radians(std::clamp(projector.fieldOfView, 1.0f, 179.0f));
        projection = glm::perspective(fov, aspect, nearClip, farClip);
    }
    ProjectorData& data = out.projectors.emplace_back();
    // The object faces along its +Z while a glm view looks down -Z; giving lookAt a point ahead of
    // the projector takes care of the turn.
    data.viewProj = projection * glm::lookAt(position, position + forward, up);
    data.position = position;
    data.farClip = farClip;
    data.colour = Rgb(projector.material->color());
    data.layer = projector.gameObject().layer;
    data.ignoreLayers = projector.ignoreLayers;
}

void FrameBuilder::Walk(GameObject& object, FrameData& out) {
    // Returning here skips the whole subtree, as the children of an inactive object are inactive
    // too.
    if (!object.activeInHierarchy()) return;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (!c->enabled()) continue;
        if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
            const auto* filter = object.GetComponent<MeshFilter>();
            const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
            const Material* material = renderer->sharedMaterial();
            // Skips just this component; the object's other components and its children are still
            // walked.
            if (!mesh || mesh->vertices.empty()) continue;
            DrawItem& item = out.items.emplace_back();
            item.mesh.id = reinterpret_cast<uintptr_t>(mesh);
            item.mesh.version = MeshVersion(*mesh);
            item.mesh.positions = mesh->vertices;
            item.mesh.normals = mesh->normals;
            item.mesh.uvs = mesh->uvs;
            item.mesh.indices = mesh->indices;
            item.model = object.transform().localToWorldMatrix();
            // Without a material the item is still drawn, with the default parameters and key.
            if (material) {
                item.material = ParamsOf(*material);
                item.materialKey = material;
            }
            item.layer = object.layer;
            item.castShadows = renderer->shadowCasting == ShadowCasting::On;
            item.receiveShadows = renderer->receiveShadows;
            // Set for each item gathered, before any view is considered, so it means the mesh was
            // handed to the renderer and not that a camera sees it.
            renderer->isVisible = true;
        } else if (auto* light = dynamic_cast<Light*>(c)) {
            LightData& l = out.lights.emplace_back();
            // Any type other than directional or spot is treated as a point light.
            l.kind = light->type == LightType::Directional ? LightKind::Directional
                     : light->type == LightType::Spot      ? LightKind::Spot
                                                           : LightKind::Point;
            l.position = object.transform().position();
            l.direction = object.transform().rotation() * glm::vec3(0, 0, 1);
            // Intensity is folded into the colour, so a channel may exceed 1: 0.8 at intensity 2
            // gives 1.6.
            l.colour = Rgb(light->color) * light->intensity;
            l.range = light->range;
            l.spotAngle = light->spotAngle;
            l.shadows = light->shadows != LightShadows::None;
            l.cullingMask = static_cast<int>(light->cullingMask);
            l.nightOnly = light->nightOnly;
        } else if (auto* projector = dynamic_cast<Projector*>(c)) {
            AddProjector(*projector, out);
        } else if (auto* camera = dynamic_cast<Camera*>(c)) {
            // Only noted here, because views must be made in depth order while the walk meets
            // cameras in scene order.
            cameras_.push_back(camera);
        } else if (auto* rain = dynamic_cast<RainEffect*>(c)) {
            out.rainParticles = std::max(out.rainParticles, rain->particleCount());
            out.rainFallSpeed = rain->fallSpeed;
        } else if (auto* sky = dynamic_cast<SkyDome*>(c)) {
            out.night = NightAmount(sky->dayNightValue());
            out.daylight = 1 - out.night;
            // The stronger of the two counts, not their sum: coverage 0.3 with fogginess 0.6 gives
            // 0.6.
            out.cloudCover = std::max(sky->clouds.coverage, sky->atmosphere.fogginess);
        } else if (auto* spline = dynamic_cast<Spline*>(c); spline && IsRoutePiece(object)) {
            mapMarks_.NoteRoute(*spline);
        }
    }
    for (Transform* child : object.transform().children()) Walk(child->gameObject(), out);
}

void FrameBuilder::Build(Scene& scene, FrameData& out, int drawableWidth, double time) {
    out.Clear();
    cameras_.clear();
    drawnCameras_.clear();
    for (GameObject* root : scene.roots()) Walk(*root, out);
    // The sun first, so the renderer finds it at once.
    std::stable_partition(out.lights.begin(), out.lights.end(),
                          [](const LightData& l) { return l.kind == LightKind::Directional; });
    // The partition keeps scene order, so the first directional light met in the walk is the sun
    // at index 0. The colours of further directional lights are added up as the flash; with one
    // such light, or none, the loop adds nothing.
    for (size_t i = 1; i < out.lights.size() && out.lights[i].kind == LightKind::Directional; ++i) {
        out.flash += out.lights[i].colour;
    }
    // A stable sort, so cameras of equal depth keep their scene order from frame to frame instead
    // of swapping.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras_) AddCamera(*camera, out);
    const auto isMap = [](const CameraView& v) { return v.mapLook; };
    // Looks at the views made this frame, not at the cameras: an on-demand map that is not due has
    // no view and needs no marks. Walk has noted the route either way, so without a map the marks
    // are cleared.
    if (std::any_of(out.targetCameras.begin(), out.targetCameras.end(), isMap) ||
        std::any_of(out.screenCameras.begin(), out.screenCameras.end(), isMap)) {
        mapMarks_.AddTo(out, PlayerTruck(scene));
    } else {
        mapMarks_.Clear();
    }

    const QualityLevel& quality = QualitySettings::current();
    out.shadowsEnabled = quality.shadows;
    // A level's count of 0 still gives 2 lights, and a count of 4 gives 8.
    out.shadowDistance = quality.shadowDistance;
    // The headlights and lamps matter even on the cheapest level.
    out.pixelLightCount = std::max(2, quality.pixelLightCount * 2);
    // The share of the drawable's width the game asked for: 1280 on a 2560 wide drawable gives
    // 0.5. A request wider than the drawable stays at 1, and a width of 0 gives 1 instead of a
    // division by zero.
    out.renderScale =
        drawableWidth > 0
            ? std::clamp(static_cast<float>(Screen::width()) / static_cast<float>(drawableWidth),
                         0.1f, 1.0f)
            : 1.0f;
    out.time = time;
}

// Call it once the frame from Build is done and before the next Build, which empties the list. The
// list holds plain pointers, so the cameras drawn must still exist here.
void FrameBuilder::FinishFrame() {
    for (Camera* camera : drawnCameras_) {
        // A render asked for was counted when it was asked; one drawn every frame is counted
        // here.
        if (camera->pendingRenders > 0) {
            // One draw answers all requests made so far: three pending go to 0 together, and
            // totalRenders is left alone.
            camera->pendingRenders = 0;
        } else {
            ++camera->totalRenders;
        }
        // Counts pictures actually made, so it goes up by one per draw however many requests that
        // draw answered.
        if (RenderTexture* target = camera->targetTexture.get()) ++target->renderCount;
    }
    // Emptied so that a second call without a new Build counts nothing twice.
    drawnCameras_.clear();
}

}  // namespace lh::app
