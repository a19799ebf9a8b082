/*
 * Draws one FrameData with OpenGL: the sun's shadow map first, then the cameras that render into
 * textures, then the screen cameras, and last the post effects or a stretching blit. Init must
 * come before Render, which sets the state of the frame (sun, night, flash). DrawCamera then picks
 * the lights and projectors of its camera, culls and sorts the items, and draws them with shader
 * variants that ProgramFor builds on demand. The order matters, since later passes sample what
 * earlier ones drew. Mesh pointers taken from the cache hold until the collection that ends
 * Render.
 */
#include "app/longhaul/render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "app/longhaul/render/culling.hpp"
#include "app/longhaul/render/instance_batcher.hpp"
#include "app/longhaul/render/light_maths.hpp"
#include "app/longhaul/render/lit_variant.hpp"
#include "app/longhaul/render/shaders.hpp"

namespace lh::app {
namespace {

constexpr int kMaxRainStreaks = 6000;
// A lightning flash lights the clouds less than the ground it falls on.
constexpr float kFlashOnSky = 0.5f;

// The tone curve's GLSL with the knee of the CPU copy, so the two cannot drift apart.
const std::string& ToneMapSource() {
    // Made on the first call and shared after that. std::to_string writes the knee with a decimal
    // point, 0.700000, so GLSL reads it as a float.
    static const std::string source =
        "const float kToneKnee = " + std::to_string(kToneKnee) + ";\n" + shaders::kToneMap;
    return source;
}

}  // namespace

// Looks up the uniforms once per variant, so drawing needs no lookups by name. A variant lacks the
// uniforms of features compiled out of it; GL gives those the location -1 and ignores writes to
// it, which lets the setters below write them without asking which variant is in use.
bool SceneRenderer::LitProgram::Build(const std::string& name, const std::string& defines) {
    if (!program.Build(name, shaders::kLit, defines + ToneMapSource())) return false;
    const auto u = [this](const char* n) { return program.Uniform(n); };
    model = u("uModel"), viewProj = u("uViewProj"), shadowMatrix = u("uShadowMatrix");
    shadowNormalOffset = u("uShadowNormalOffset"), shadowTexel = u("uShadowTexel");
    colour = u("uColour"), specular = u("uSpecular"), emission = u("uEmission");
    smoothness = u("uSmoothness"), metallic = u("uMetallic"), highlights = u("uHighlights");
    detail = u("uDetail"), detailTiling = u("uDetailTiling");
    cameraPos = u("uCameraPos"), skyAmbient = u("uSkyAmbient");
    groundAmbient = u("uGroundAmbient"), toneMap = u("uToneMap"), sky = u("uSky");
    reflection = u("uReflection");
    fogColour = u("uFogColour"), fogParams = u("uFogParams"), sun = u("uSun");
    sunDir = u("uSunDir"), sunColour = u("uSunColour");
    shadowMap = u("uShadowMap"), lightCount = u("uLightCount"), lightPos = u("uLightPos");
    lightDir = u("uLightDir"), lightColour = u("uLightColour");
    mainTexture = u("uMain"), mainST = u("uMainST");
    projectorMask = u("uProjectorMask");
    projector = u("uProjector"), projectorPos = u("uProjectorPos");
    projectorColour = u("uProjectorColour");
    drops = u("uDrops");
    windowGlow = u("uWindowGlow"), windowShare = u("uWindowShare");
    // glUniform writes to the program in use, so Use comes first. The sampler units stay with the
    // program: 1 detail, 2 shadow map, 3 main texture. DrawCamera and SetMaterialUniforms bind to
    // the same numbers, so change them together.
    program.Use();
    glUniform1i(detail, 1);
    glUniform1i(shadowMap, 2);
    glUniform1i(mainTexture, 3);
    return true;
}

bool SceneRenderer::SkyProgram::Build(const char* name, const std::string& defines) {
    if (!program.Build(name, shaders::kSky, defines)) return false;
    invViewProj = program.Uniform("uInvViewProj");
    colour = program.Uniform("uSky");
    horizon = program.Uniform("uHorizon");
    sunDir = program.Uniform("uSunDir");
    sunColour = program.Uniform("uSunColour");
    stars = program.Uniform("uStars");
    toneMap = program.Uniform("uToneMap");
    sunSeen = program.Uniform("uSunSeen");
    return true;
}

// One set of uniforms serves the bright, blur and combine passes, though each shader has just some
// of them. The picture to read is on unit 0 and the bloom on unit 1, as Composite binds them.
bool SceneRenderer::Fullscreen::Build(const char* name, const char* fragment, const char* defines) {
    const std::string text = std::string(shaders::kFullscreenVertex) + fragment;
    if (!program.Build(name, text, defines)) return false;
    source = program.Uniform("uSource");
    threshold = program.Uniform("uThreshold");
    exposure = program.Uniform("uExposure");
    step = program.Uniform("uStep");
    bloom = program.Uniform("uBloom");
    hasBloom = program.Uniform("uHasBloom");
    bloomIntensity = program.Uniform("uBloomIntensity");
    program.Use();
    glUniform1i(source, 0);
    if (bloom >= 0) glUniform1i(bloom, 1);
    return true;
}

// Deletes GL objects by name, so the context they were made in must still be current.
SceneRenderer::~SceneRenderer() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

bool SceneRenderer::Init() {
    // The plainest variant of each kind and the fullest (every feature's code in it) are built
    // now, so a shader that does not build shows at once, and let go again: few surfaces use
    // them, and each holds a megabyte of the driver's. The variants drawn are built as the
    // scene first asks for them.
    const auto builds = [](uint32_t key) {
        return LitProgram{}.Build("lit variant " + std::to_string(key), LitDefines(key));
    };
    // Each build stands left of `&& ok`, so it runs even after an earlier one failed and one start
    // reports all the broken shaders. The result is false if any of them failed.
    bool ok = true;
    for (ShaderKind kind :
         {ShaderKind::Standard, ShaderKind::Specular, ShaderKind::Diffuse, ShaderKind::Unlit}) {
        ok = builds(LitKey(kind, 0)) && ok;
    }
    ok = builds(LitKey(ShaderKind::Standard, kLitProjector | kLitMain | kLitDetail | kLitDrops |
                                                 kLitShadows | kLitLights | kLitFogLinear)) &&
         ok;
    ok = depth_.Build("depth", shaders::kDepth) && ok;
    depthModel_ = depth_.Uniform("uModel");
    depthViewProj_ = depth_.Uniform("uViewProj");
    ok = depthInstanced_.Build("depth, instanced", shaders::kDepth, "#define DEPTH_INSTANCED\n") &&
         ok;
    depthInstancedViewProj_ = depthInstanced_.Uniform("uViewProj");
    glGenBuffers(1, &instanceVbo_);
    instanceModels_.reserve(kMaxInstances);
    ok = sky_.Build("sky", ToneMapSource()) && ok;
    ok = starrySky_.Build("sky with stars", "#define SKY_STARS\n" + ToneMapSource()) && ok;
    ok = rain_.Build("rain", shaders::kRain) && ok;
    rainViewProj_ = rain_.Uniform("uViewProj");
    rainCentre_ = rain_.Uniform("uCentre");
    rainTime_ = rain_.Uniform("uTime");
    rainSpeed_ = rain_.Uniform("uFallSpeed");
    ok = bright_.Build("bloom bright pass", shaders::kBright) && ok;
    ok = blur_.Build("bloom blur", shaders::kBlur) && ok;
    ok = combine_.Build("combine", shaders::kCombine, ToneMapSource().c_str()) && ok;
    // The sky, rain and full-screen passes draw without vertex buffers, but a core-profile context
    // still wants a vertex array bound for a draw.
    glGenVertexArrays(1, &emptyVao_);
    // Bound in place of the bloom picture when bloom is off. A 1×1 image is its own full mipmap
    // chain, so the texture is complete under GL's default filter without further set-up.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return ok;
}

// Gives 0 for a camera that has not rendered yet. DrawCamera then picks a variant without the main
// texture, and the surface shows its plain colour until the picture exists.
GLuint SceneRenderer::TargetTexture(uint64_t id) const {
    auto it = targets_.find(id);
    return it == targets_.end() ? 0 : it->second->colour();
}

// Returns the variant for a key, building it at first use. A failed build is remembered, so a
// broken variant costs one attempt and not one per draw; callers get null and must skip the draw.
SceneRenderer::LitProgram* SceneRenderer::ProgramFor(uint32_t key) {
    if (auto it = lit_.find(key); it != lit_.end()) return it->second.get();
    if (litFailed_.count(key)) return nullptr;
    auto program = std::make_unique<LitProgram>();
    if (!program->Build("lit variant " + std::to_string(key), LitDefines(key))) {
        litFailed_[key] = true;
        return nullptr;
    }
    return lit_.emplace(key, std::move(program)).first->second.get();
}

// A texture cannot be sampled while it is being drawn into: GL leaves the result undefined. A
// surface that shows the current camera's own target therefore falls back to its plain image, or
// to none. For screen cameras `drawingInto_` is 0, so targets are sampled normally.
GLuint SceneRenderer::MainTextureOf(const MaterialParams& m) {
    if (m.mainTarget && m.mainTarget != drawingInto_) return TargetTexture(m.mainTarget);
    return m.mainTexture ? textures_.Get(*m.mainTexture) : 0;
}

GLuint SceneRenderer::DetailTextureOf(const MaterialParams& m) {
    return m.detailTexture ? textures_.Get(*m.detailTexture) : 0;
}

// Draws the mesh once for each matrix in `instanceModels_`, which the caller fills first. The
// matrix slots 3 to 6 are stored in the mesh's own vertex array, after position, normal and uv in
// 0 to 2, and stay enabled there; the programs that take their matrix from a uniform do not read
// them.
void SceneRenderer::DrawInstances(const GpuMesh& mesh) {
    glBindVertexArray(mesh.vao);
    // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer has to
    // be bound before the slots are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instanceModels_.size() * sizeof(glm::mat4)),
                 instanceModels_.data(), GL_STREAM_DRAW);
    // A matrix takes four attribute slots, one column each.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(3 + c);
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(c * sizeof(glm::vec4)));
        // A divisor of 1 moves the matrix on once per instance instead of once per vertex.
        glVertexAttribDivisor(3 + c, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instanceModels_.size()));
}

// Packs the lights named by the mask to the front of the arrays, so the shader loops over those
// alone. With three lights and mask 101 in binary, lights 0 and 2 go to slots 0 and 1 and the
// count is 2.
void SceneRenderer::SetLightUniforms(LitProgram& p, uint32_t mask) {
    int n = 0;
    for (int i = 0; i < lightCount_; ++i) {
        if (!((mask >> i) & 1u)) continue;
        const auto from = static_cast<size_t>(i), to = static_cast<size_t>(n++);
        drawLightPos_[to] = lightPos_[from];
        drawLightDir_[to] = lightDir_[from];
        drawLightColour_[to] = lightColour_[from];
    }
    glUniform1i(p.lightCount, n);
    if (n == 0) return;
    glUniform4fv(p.lightPos, n, glm::value_ptr(drawLightPos_[0]));
    glUniform4fv(p.lightDir, n, glm::value_ptr(drawLightDir_[0]));
    glUniform3fv(p.lightColour, n, glm::value_ptr(drawLightColour_[0]));
}

void SceneRenderer::Render(const FrameData& frame, GLuint outputFramebuffer, int width,
                           int height) {
    ++frameNumber_;
    stats_ = {};
    // Count stands for no pass, so the time between two frames is not charged to any of them.
    pass_ = Pass::Count;
    flash_ = frame.flash;
    night_ = std::clamp(frame.night, 0.0f, 1.0f);
    cloudCover_ = std::clamp(frame.cloudCover, 0.0f, 1.0f);
    sun_ = nullptr;
    // The first directional light is the sun. The pointer goes into the frame's own list, so the
    // frame must stay unchanged while it is drawn.
    for (const auto& light : frame.lights) {
        if (light.kind == LightKind::Directional) {
            sun_ = &light;
            break;
        }
    }
    shadowReady_ = false;
    // There is one shadow map for all cameras, placed for the last screen camera in the list, or
    // for the first target camera when there is no screen camera.
    const CameraView* main = frame.screenCameras.empty() ? nullptr : &frame.screenCameras.back();
    if (sun_ && sun_->shadows && frame.shadowsEnabled && (main || !frame.targetCameras.empty())) {
        BeginPass(Pass::Shadow);
        RenderShadowMap(frame, main ? *main : frame.targetCameras.front());
    }

    BeginPass(Pass::Targets);
    for (const auto& camera : frame.targetCameras) {
        // The target is kept by its id from frame to frame, so TargetTexture can still find the
        // last picture of a camera that does not render this frame.
        auto& target = targets_[camera.target.id];
        if (!target) target = std::make_unique<gl::RenderTarget>();
        target->Ensure(camera.target.width, camera.target.height, true);
        target->Bind();
        drawingInto_ = camera.target.id;
        DrawCamera(frame, camera, 0, 0, target->width(), target->height(), false);
    }
    drawingInto_ = 0;

    // Without post effects at full resolution the cameras draw straight into the output
    // (which then needs a depth buffer): one full-screen pass less. Without post effects at a
    // lower resolution they draw into an 8-bit buffer, already tone mapped, stretched onto the
    // output by a blit: cheaper than the combine pass on a 16-bit one.
    const bool hdrPost = frame.post.bloom || frame.post.colourGrading;
    const bool direct = OutputNeedsDepth(frame);
    int sw = width, sh = height;
    // With post effects the combine pass applies the tone curve, so the scene shaders must leave
    // it out or it would be applied twice.
    toneMapInShaders_ = !hdrPost;
    if (direct) {
        glBindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer);
        glViewport(0, 0, width, height);
    } else {
        // Rounded, and at least one pixel: at scale 0.5 a width of 1281 gives 641.
        sw = std::max(1, static_cast<int>(std::lround(width * frame.renderScale)));
        sh = std::max(1, static_cast<int>(std::lround(height * frame.renderScale)));
        scene_.Ensure(sw, sh, true, hdrPost ? GL_RGBA16F : GL_RGBA8);
        scene_.Bind();
    }
    BeginPass(Pass::Opaque);
    // The whole buffer is cleared once, because the cameras' viewports need not cover it and a
    // skybox camera clears no colour itself.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const auto& camera : frame.screenCameras) {
        // The viewport is a share of the buffer actually drawn into: in a 1280 wide buffer, x 0.5
        // and width 0.5 give pixels 640 to 1280. Sizes are kept at one pixel or more.
        const int x = static_cast<int>(camera.viewport.x * sw);
        const int y = static_cast<int>(camera.viewport.y * sh);
        const int w = std::max(1, static_cast<int>(camera.viewport.z * sw));
        const int h = std::max(1, static_cast<int>(camera.viewport.w * sh));
        DrawCamera(frame, camera, x, y, w, h, true);
    }
    if (!direct) {
        BeginPass(Pass::Post);
        if (hdrPost) {
            Composite(frame, outputFramebuffer, width, height);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFramebuffer);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            // The blit left two different framebuffers bound for reading and drawing; this makes
            // the output the one for both again.
            glBindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer);
        }
    }
    // Closes the timing of the last pass. Meshes are collected after that, since the caster and
    // draw lists hold pointers into the cache.
    BeginPass(Pass::Count);
    meshes_.Collect(frameNumber_);
}

// Depends on the frame alone. Render takes its direct path on the same answer, so an output
// prepared according to it has the depth buffer that path relies on.
bool SceneRenderer::OutputNeedsDepth(const FrameData& frame) {
    const bool hdrPost = frame.post.bloom || frame.post.colourGrading;
    return !hdrPost && frame.renderScale >= 0.999f;
}

// Ends the timing of the running pass and starts the next. glFinish waits for the GPU, so a pass's
// time includes its drawing; it also stalls the pipeline, which is why it runs only when timing is
// asked for. Times are added up, as a pass can be entered more than once a frame.
void SceneRenderer::BeginPass(Pass next) {
    if (timePasses) {
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        if (pass_ != Pass::Count) {
            stats_.passSeconds[static_cast<size_t>(pass_)] +=
                std::chrono::duration<double>(now - passStart_).count();
        }
        passStart_ = now;
    }
    pass_ = next;
}

// Draws depth as the sun sees it through an orthographic box near the camera, and leaves the
// matrix, the normal offset and `shadowReady_` for the lit shaders. The caller makes sure that
// `sun_` is set.
void SceneRenderer::RenderShadowMap(const FrameData& frame, const CameraView& camera) {
    shadowMap_.Ensure(shadowMapSize);
    shadowMap_.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces go into the map; the offset keeps lit faces free of acne.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    // Half the side of the box in metres. A shadow distance of 60 gives 30, 20 is raised to 15,
    // and anything from 200 up gives 100.
    const float radius = std::clamp(frame.shadowDistance * 0.5f, 15.0f, 100.0f);

    const glm::vec3 dir = glm::normalize(sun_->direction);
    const glm::vec3 forward = -glm::vec3(glm::inverse(camera.view)[2]);
    glm::vec3 focus = camera.position + forward * (radius * 0.5f);
    // Under a nearly vertical sun the usual up vector would be parallel to the view direction and
    // lookAt would have no sideways axis, so z takes its place.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stands 200 m back towards the sun. With the planes at 1 and 500, the map takes
    // casters from 199 m before the focus to 300 m behind it.
    glm::mat4 view = glm::lookAt(focus - dir * 200.0f, focus, up);
    // Snap to whole texels so the shadow edges do not crawl as the camera moves.
    const float texel = 2 * radius / static_cast<float>(shadowMapSize);
    // The world origin as the light sees it. Taking off the remainder puts it on a whole texel:
    // with texels of 0.05, 1.23 becomes 1.20. While the sun's direction holds, the map then moves
    // in whole texels.
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    view[3].x -= std::fmod(origin.x, texel);
    view[3].y -= std::fmod(origin.y, texel);
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 1.0f, 500.0f);
    const glm::mat4 viewProj = projection * view;
    const Frustum frustum(viewProj);

    casters_.clear();
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!item.castShadows || item.material.transparent) continue;
        if (!Visible(sun_->cullingMask, item.layer)) continue;
        // Asking for the mesh also stamps it as used, so a caster that no camera sees is still
        // kept in the cache.
        const GpuMesh* mesh = meshes_.Get(item.mesh, frameNumber_);
        if (!mesh) continue;
        glm::vec3 c;
        float r;
        WorldSphere(*mesh, item.model, c, r);
        if (!frustum.Sees(c, r)) continue;
        casters_.push_back({i, mesh});
    }
    // The same mesh side by side, so its copies go in one call.
    std::sort(casters_.begin(), casters_.end(),
              [](const Caster& a, const Caster& b) { return a.mesh < b.mesh; });
    // Uniforms belong to a program, so both get the matrix before the runs start switching between
    // them. The plain one is set last and stays in use, which matches `instancing` being false.
    depthInstanced_.Use();
    glUniformMatrix4fv(depthInstancedViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    depth_.Use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    bool instancing = false;
    ForEachRun(
        casters_.size(), [&](size_t a, size_t b) { return casters_[a].mesh == casters_[b].mesh; },
        [&](size_t first, size_t count, bool instanced) {
            const GpuMesh& mesh = *casters_[first].mesh;
            if (instanced != instancing) {
                instancing = instanced;
                (instanced ? depthInstanced_ : depth_).Use();
            }
            if (instanced) {
                instanceModels_.clear();
                for (size_t k = first; k < first + count; ++k) {
                    instanceModels_.push_back(frame.items[casters_[k].index].model);
                }
                DrawInstances(mesh);
            } else {
                const glm::mat4& model = frame.items[casters_[first].index].model;
                glUniformMatrix4fv(depthModel_, 1, GL_FALSE, glm::value_ptr(model));
                glBindVertexArray(mesh.vao);
                glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
            }
            // A run counts as one draw call but with the triangles of all its copies: ten copies
            // of a 300-index mesh are 1000 triangles.
            ++stats_.shadowDrawCalls;
            stats_.shadowTriangles += mesh.indexCount / 3 * static_cast<int>(count);
        });
    stats_.drawCalls += stats_.shadowDrawCalls;
    stats_.triangles += stats_.shadowTriangles;
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Moves clip space from -1..1 to the 0..1 of texture coordinates and stored depth: halved,
    // then 0.5 added. glm fills matrices by column, so the last four numbers are the shift.
    const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    shadowMatrix_ = bias * viewProj;
    // The filtered taps reach a texel and a half around: lift the receiver that far.
    shadowNormalOffset_ = 1.5f * texel;
    shadowReady_ = true;
}

// Fills the light arrays for one camera. DrawCamera calls it before going through the items, whose
// light masks index these arrays.
void SceneRenderer::PickLocalLights(const FrameData& frame, const CameraView& camera) {
    localCandidates_.clear();
    const float night = std::clamp(frame.night, 0.0f, 1.0f);
    for (const auto& light : frame.lights) {
        if (light.kind == LightKind::Directional) continue;
        if (light.nightOnly && night <= kLampsOffBelow) continue;  // a street lamp by day
        // Distance to the edge of the light's reach, negative inside it. A light of range 50 at 60
        // m scores 10 and goes before one of range 5 at 20 m, which scores 15.
        const float d = glm::length(light.position - camera.position) - light.range;
        localCandidates_.push_back({d, &light});
    }
    const size_t limit =
        static_cast<size_t>(std::clamp(frame.pixelLightCount, 0, shaders::kMaxLocalLights));
    std::sort(localCandidates_.begin(), localCandidates_.end(),
              [](const LocalLight& a, const LocalLight& b) { return a.score < b.score; });
    // The nearest first, but street lamps only up to half of them (at least one): a lit town
    // costs every fragment under it a light each, and the truck's own lights keep their place.
    size_t keep = 0, lamps = 0;
    // A limit of 8 allows 4 lamps, 2 allows 1, and 1 still allows 1. Kept entries are moved to the
    // front of the same list; `keep` cannot pass the entry being read, so nothing unread is
    // overwritten.
    const size_t lampShare = std::max<size_t>(1, limit / 2);
    for (const LocalLight& candidate : localCandidates_) {
        if (keep == limit) break;
        if (candidate.light->nightOnly && lamps++ >= lampShare) continue;
        localCandidates_[keep++] = candidate;
    }
    lightCount_ = static_cast<int>(keep);
    for (size_t i = 0; i < keep; ++i) {
        const LightData& l = *localCandidates_[i].light;
        // The range goes in w, where LightsReaching reads it.
        lightPos_[i] = glm::vec4(l.position, std::max(l.range, 0.01f));
        // The cosine of half the cone: 60 degrees give cos 30, about 0.87. Other lights get -2,
        // lower than any cosine, so no direction can lie outside their cone.
        const float cosHalf =
            l.kind == LightKind::Spot ? std::cos(glm::radians(l.spotAngle * 0.5f)) : -2.0f;
        lightDir_[i] = glm::vec4(glm::normalize(l.direction), cosHalf);
        lightColour_[i] = l.nightOnly ? LampLight(l.colour, night) : l.colour;
    }
}

// Takes the projectors this camera sees, in the frame's order, until the shader's arrays are full;
// later ones are left out. The frustum planes are worked out here once, as ProjectorMaskFor tests
// them for each mesh.
void SceneRenderer::PickProjectors(const FrameData& frame, const CameraView& camera) {
    projectorCount_ = 0;
    for (const auto& p : frame.projectors) {
        if (projectorCount_ == shaders::kMaxProjectors) break;
        if (!Visible(camera.cullingMask, p.layer)) continue;
        const auto i = static_cast<size_t>(projectorCount_++);
        projectorMatrix_[i] = p.viewProj;
        projectorPos_[i] = glm::vec4(p.position, p.farClip);
        // In daylight a headlight's pool hardly shows on the road; after dark it is all there is.
        projectorColour_[i] = p.colour * (1 - 0.85f * std::clamp(frame.daylight, 0.0f, 1.0f));
        projectorIgnore_[i] = p.ignoreLayers;
        projectorPlanes_[i] = FrustumPlanes(p.viewProj);
    }
}

// Which projectors light a mesh: those whose frustum it reaches and that do not ignore its
// layer. Most meshes get none, and their fragments skip the projector loop altogether.
int SceneRenderer::ProjectorMaskFor(int layer, const glm::vec3& centre, float radius) const {
    int mask = 0;
    for (int i = 0; i < projectorCount_; ++i) {
        const auto n = static_cast<size_t>(i);
        // The layer is checked before the shift, because shifting a 32-bit value by 32 or more, or
        // by a negative amount, is undefined. A layer outside 0 to 31 cannot be ignored.
        const bool ignored = layer >= 0 && layer < 32 && (projectorIgnore_[n] >> layer) & 1u;
        if (!ignored && SphereInside(projectorPlanes_[n], centre, radius)) mask |= 1 << i;
    }
    return mask;
}

// Sends what stays the same for a whole camera. Since uniforms belong to a program, DrawCamera
// calls this each time it switches to another variant, after the lights, projectors and shadow map
// are settled.
void SceneRenderer::SetCameraUniforms(LitProgram& p, const CameraView& camera) {
    const Environment& env = camera.environment;
    const glm::mat4 viewProj = camera.projection * camera.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glUniform1f(p.shadowNormalOffset, shadowNormalOffset_);
    // The size of a shadow texel in texture coordinates. The floor of 1 avoids dividing by zero
    // while no shadow map has been made.
    glUniform1f(p.shadowTexel, 1.0f / static_cast<float>(std::max(shadowMap_.size(), 1)));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(camera.position));
    // The flash is added in full to the ambient light and at half strength to the sky, as DrawSky
    // also does, so reflections and the sky behind them match.
    const glm::vec3 sky = env.sky + flash_ * kFlashOnSky;
    const Hemisphere ambient = HemisphereAmbient(env.ambient + flash_, sky);
    glUniform3fv(p.skyAmbient, 1, glm::value_ptr(ambient.sky));
    glUniform3fv(p.groundAmbient, 1, glm::value_ptr(ambient.ground));
    glUniform1i(p.toneMap, toneMapInShaders_ ? 1 : 0);
    glUniform3fv(p.sky, 1, glm::value_ptr(sky));
    glUniform1f(p.reflection, env.reflectionIntensity);
    glUniform3fv(p.fogColour, 1, glm::value_ptr(env.fogColour));
    glUniform3f(p.fogParams, env.fogDensity, env.fogStart, env.fogEnd);
    // A sun whose mask holds no layers counts as no sun, here and in DrawSky.
    const bool sunSeen = sun_ && sun_->cullingMask != 0;
    glUniform1i(p.sun, sunSeen ? 1 : 0);
    if (sunSeen) {
        // The light's direction is where it shines; the shader is given the way back to the sun.
        const glm::vec3 towards = -glm::normalize(sun_->direction);
        glUniform3fv(p.sunDir, 1, glm::value_ptr(towards));
        glUniform3fv(p.sunColour, 1, glm::value_ptr(sun_->colour));
    }
    if (projectorCount_ > 0) {
        glUniformMatrix4fv(p.projector, projectorCount_, GL_FALSE,
                           glm::value_ptr(projectorMatrix_[0]));
        glUniform4fv(p.projectorPos, projectorCount_, glm::value_ptr(projectorPos_[0]));
        glUniform3fv(p.projectorColour, projectorCount_, glm::value_ptr(projectorColour_[0]));
    }
}

// Draws one camera into the bound framebuffer: clear, choose and sort the items, opaque runs, sky,
// transparent runs, rain. It sets the depth, culling and blending state it needs itself, because
// the passes before it leave them in different states.
void SceneRenderer::DrawCamera(const FrameData& frame, const CameraView& camera, int x, int y,
                               int w, int h, bool withRain) {
    ++stats_.cameras;
    // Screen cameras (the ones with rain) are timed by pass; those into textures as one.
    const bool screen = withRain;
    if (screen) BeginPass(Pass::Opaque);
    glViewport(x, y, w, h);
    if (camera.mapLook) {
        DrawMap(frame, camera, x, y, w, h);
        return;
    }
    // glClear ignores the viewport, so the scissor keeps a camera from wiping the picture of
    // another one beside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const glm::mat4 viewProj = camera.projection * camera.view;
    switch (camera.clear) {
        case ClearKind::SolidColour:
            glClearColor(camera.background.x, camera.background.y, camera.background.z,
                         camera.background.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearKind::Skybox:
            // The sky is drawn after the opaque meshes, only where none of them is.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearKind::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearKind::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Less or equal, not less: the sky lies at the far plane, where the cleared depth has the same
    // value.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's meshes wind so that cross(b - a, c - a) points out: clockwise on screen.
    glFrontFace(GL_CW);

    PickLocalLights(frame, camera);
    PickProjectors(frame, camera);
    cameraFog_ = camera.environment.fog && camera.useFog;
    const Frustum frustum(viewProj);
    // What this camera draws: seen, inside its frustum, and which projectors reach it.
    drawn_.clear();
    const glm::vec3 forward = -glm::vec3(glm::inverse(camera.view)[2]);
    // Pixels a metre covers at a metre's depth (0 for an orthographic camera: nothing is small).
    const bool perspective = camera.projection[2][3] != 0;
    // For a 60 degree view 1080 pixels high, 1.732 × 0.5 × 1080 is about 935, so a metre seen from
    // 10 m covers some 93 pixels.
    const float pixelsPerMetre =
        perspective ? camera.projection[1][1] * 0.5f * static_cast<float>(h) : 0;
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (item.mapMark != MapMark::None || !Visible(camera.cullingMask, item.layer)) continue;
        // The bounding sphere comes with the GPU copy, so the mesh is fetched before culling.
        // Meshes out of view therefore stay in the cache and need no new upload when the camera
        // turns.
        const GpuMesh* mesh = meshes_.Get(item.mesh, frameNumber_);
        if (!mesh) continue;
        glm::vec3 c;
        float r;
        WorldSphere(*mesh, item.model, c, r);
        const float depth = glm::dot(c - camera.position, forward);
        if (!frustum.Sees(c, r) || TooSmallToSee(r, depth, pixelsPerMetre) ||
            BeyondSceneryDistance(item.layer, camera.position, c, r, frame.sceneryDistance)) {
            ++stats_.culled;
            continue;
        }
        const MaterialParams& m = item.material;
        const int projectors = ProjectorMaskFor(item.layer, c, r);
        const uint32_t lights = LightsReaching(lightPos_, lightCount_, c, r);
        // Collects what this item really needs in this view. A Standard surface with an image and
        // shadows, without fog, has features 2 + 16 = 18 and the key 18 × 256 = 4608.
        uint32_t features = FogFeature(cameraFog_ && !m.additive, camera.environment.fogMode);
        if (projectors) features |= kLitProjector;
        if (lights) features |= kLitLights;
        if (shadowReady_ && item.receiveShadows) features |= kLitShadows;
        // Tests the GL texture and not the material's pointer, so a target without a picture yet
        // gives a variant that does not sample it. SetMaterialUniforms asks the same question for
        // the same camera, so the two agree.
        if (MainTextureOf(m)) features |= kLitMain;
        if (DetailTextureOf(m)) features |= kLitDetail;
        if (m.drops > 0) features |= kLitDrops;
        drawn_.push_back({i, mesh, projectors, depth, LitKey(m.kind, features), lights});
    }
    // Opaque first, grouped by program and material (a state change costs more than the
    // overdraw it would save), near to far within a material so hidden fragments fail the
    // depth test early; transparent ones last, far to near, so they blend right.
    std::sort(drawn_.begin(), drawn_.end(), [&](const Drawn& a, const Drawn& b) {
        const auto& ma = frame.items[a.index].material;
        const auto& mb = frame.items[b.index].material;
        if (ma.transparent != mb.transparent) return !ma.transparent;
        if (ma.transparent) return a.depth > b.depth;
        if (a.program != b.program) return a.program < b.program;
        if (frame.items[a.index].materialKey != frame.items[b.index].materialKey) {
            return frame.items[a.index].materialKey < frame.items[b.index].materialKey;
        }
        // Lights and mesh rank above depth so that copies which can share an instanced call end up
        // side by side; ForEachRun joins neighbours only.
        if (a.lights != b.lights) return a.lights < b.lights;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });

    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowReady_ ? shadowMap_.texture() : 0);
    LitProgram* current = nullptr;
    // This value and the ones below stand for nothing set yet. No real key has all bits set, so
    // the first draw chooses its program.
    uint32_t currentKey = ~0u;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const void* lastMaterial = nullptr;
    uint32_t lightMask = ~0u;
    bool blending = false;
    bool additiveBlending = false;
    int projectorMask = -1;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    bool skyDue = camera.clear == ClearKind::Skybox;
    // Neighbours with the same mesh, material, variant and lights go in one instanced call.
    const auto same = [&](size_t a, size_t b) {
        const Drawn& da = drawn_[a];
        const Drawn& db = drawn_[b];
        const DrawItem& ia = frame.items[da.index];
        const DrawItem& ib = frame.items[db.index];
        // The shared call has one set of uniforms, so everything but the model matrix must agree.
        // Items reached by a projector go one by one, items without a material key cannot be
        // matched, and transparent ones must keep their sorted order.
        return da.mesh == db.mesh && da.program == db.program && da.lights == db.lights &&
               da.projectors == 0 && db.projectors == 0 && ia.materialKey &&
               ia.materialKey == ib.materialKey && !ia.material.transparent;
    };
    ForEachRun(drawn_.size(), same, [&](size_t first, size_t count, bool instanced) {
        const Drawn& drawn = drawn_[first];
        const DrawItem& item = frame.items[drawn.index];
        // The first transparent item is the last moment for the sky: blending needs it behind the
        // surface. DrawSky turns blending off, which does no harm here, as no transparent item has
        // turned it on yet.
        if (skyDue && item.material.transparent) {
            if (screen) BeginPass(Pass::Sky);
            DrawSky(camera, viewProj);
            skyDue = false;
            currentKey = ~0u;  // the sky's program is in use now
        }
        if (screen && item.material.transparent && pass_ != Pass::Transparent) {
            BeginPass(Pass::Transparent);
        }
        // Features sit above the kind's byte, hence the shift by 8, as in LitKey.
        const uint32_t key = instanced ? drawn.program | (kLitInstanced << 8) : drawn.program;
        if (key != currentKey) {
            currentKey = key;
            current = ProgramFor(key);
            if (current) {
                current->program.Use();
                SetCameraUniforms(*current, camera);
            }
            // The new program holds its own uniform values, so what was sent to the last one no
            // longer counts and material, projectors and lights are sent again.
            lastMaterial = nullptr;
            projectorMask = -1;
            lightMask = ~0u;
        }
        // The variant did not build, so its items are left out. The key is still remembered, and
        // neighbours with the same key skip at once.
        if (!current) return;
        LitProgram& p = *current;
        const bool sameMaterial = item.materialKey && item.materialKey == lastMaterial;
        // A mask of 0 needs no upload: such a variant was built without local lights.
        if (drawn.lights != lightMask) {
            lightMask = drawn.lights;
            if (lightMask) SetLightUniforms(p, lightMask);
        }
        if (drawn.projectors != 0 && drawn.projectors != projectorMask) {
            projectorMask = drawn.projectors;
            glUniform1i(p.projectorMask, projectorMask);
        }
        lastMaterial = item.materialKey;
        // Opaque items come first, so blending goes on once and stays on; after that just the
        // blend function changes between additive and ordinary surfaces. Depth writes are off so
        // that a transparent surface does not hide what is drawn after it.
        if (item.material.transparent &&
            (!blending || item.material.additive != additiveBlending)) {
            blending = true;
            additiveBlending = item.material.additive;
            glEnable(GL_BLEND);
            if (additiveBlending) {
                glBlendFunc(GL_ONE, GL_ONE);
            } else {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            glDepthMask(GL_FALSE);
        }
        if (!sameMaterial) SetMaterialUniforms(p, item.material);
        if (instanced) {
            instanceModels_.clear();
            for (size_t k = first; k < first + count; ++k) {
                instanceModels_.push_back(frame.items[drawn_[k].index].model);
            }
            DrawInstances(*drawn.mesh);
        } else {
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
            glBindVertexArray(drawn.mesh->vao);
            glDrawElements(GL_TRIANGLES, drawn.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        }
        ++stats_.drawCalls;
        stats_.triangles += drawn.mesh->indexCount / 3 * static_cast<int>(count);
    });
    // No transparent item came up, so the sky has not been drawn yet.
    if (skyDue) {
        if (screen) BeginPass(Pass::Sky);
        DrawSky(camera, viewProj);
    }
    // glClear obeys the depth mask. Left off, it would keep the next camera's depth clear from
    // doing anything.
    glDepthMask(GL_TRUE);
    if (withRain && frame.rainParticles > 0) {
        BeginPass(Pass::Transparent);
        DrawRain(frame, viewProj, camera.position);
    }
    glDisable(GL_BLEND);
}

// A gradient from the horizon up, at the far plane: it passes the depth test only where no
// mesh was drawn.
void SceneRenderer::DrawSky(const CameraView& camera, const glm::mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The variant with stars is used only once the night passes 1%, so by day no fragment pays for
    // them.
    SkyProgram& p = night_ > 0.01f ? starrySky_ : sky_;
    p.program.Use();
    // Takes points on the screen back into the world, which gives the shader the direction of each
    // pixel.
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    const glm::vec3 sky = camera.environment.sky + flash_ * kFlashOnSky;
    glUniform3fv(p.colour, 1, glm::value_ptr(sky));
    // In fog the horizon takes the fog's colour, so distant ground fades into the sky without a
    // seam; otherwise it is the sky made 15% brighter.
    const glm::vec3 horizon =
        (camera.environment.fog ? camera.environment.fogColour : camera.environment.sky * 1.15f) +
        flash_ * kFlashOnSky;
    glUniform3fv(p.horizon, 1, glm::value_ptr(horizon));
    const bool sunSeen = sun_ && sun_->cullingMask != 0;
    // Without a sun the direction is a harmless unit vector, and black as the sun's colour keeps
    // it from showing.
    const glm::vec3 towardsSun = sunSeen ? -glm::normalize(sun_->direction) : glm::vec3(0, 1, 0);
    const glm::vec3 sunColour = sunSeen ? sun_->colour : glm::vec3(0);
    glUniform3fv(p.sunDir, 1, glm::value_ptr(towardsSun));
    glUniform3fv(p.sunColour, 1, glm::value_ptr(sunColour));
    glUniform1f(p.stars, camera.environment.fog ? night_ * 0.6f : night_);
    glUniform1i(p.toneMap, toneMapInShaders_ ? 1 : 0);
    // A thin veil leaves the sun's disc; a shower's clouds hide it.
    glUniform1f(p.sunSeen, 1 - glm::smoothstep(0.32f, 0.5f, cloudCover_));
    // Three vertices without any attributes: one triangle large enough to cover the viewport,
    // placed by the vertex number.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
}

// Sends one material to the program in use. DrawCamera skips the call while neighbours share a
// material key, so whatever differs between items with the same key must not be set here.
void SceneRenderer::SetMaterialUniforms(LitProgram& p, const MaterialParams& m) {
    glUniform4fv(p.colour, 1, glm::value_ptr(m.colour));
    glUniform3fv(p.specular, 1, glm::value_ptr(m.specular));
    // A facade's night glow lights its windows only, in their own warm light.
    const bool windows = m.nightWindows > 0;
    // At strength 2 and half the night, windows glow at 2 × 0.5 = 1 times the warm window light.
    // Other surfaces use their own colour.
    const glm::vec3 glow =
        NightGlow(windows ? kWindowLight : glm::vec3(m.colour), m.nightEmission, night_);
    const glm::vec3 emission = windows ? m.emission : m.emission + glow;
    glUniform3fv(p.emission, 1, glm::value_ptr(emission));
    glUniform3fv(p.windowGlow, 1, glm::value_ptr(windows ? glow : glm::vec3(0)));
    glUniform1f(p.windowShare, windows ? m.nightWindows : 0.0f);
    glUniform1f(p.smoothness, m.smoothness);
    glUniform1f(p.metallic, m.metallic);
    glUniform1i(p.highlights, m.specularHighlights ? 1 : 0);
    glUniform1f(p.drops, m.drops);
    // Bound only when there is a texture to show; otherwise the variant has no code that samples
    // it, and what is left on the unit does not matter.
    if (const GLuint main = MainTextureOf(m)) {
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, main);
        glUniform4fv(p.mainST, 1, glm::value_ptr(m.mainScaleOffset));
    }
    if (const GLuint detail = DetailTextureOf(m)) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, detail);
        glUniform2fv(p.detailTiling, 1, glm::value_ptr(m.detailTiling));
    }
}

void SceneRenderer::DrawRain(const FrameData& frame, const glm::mat4& viewProj,
                             const glm::vec3& centre) {
    const int streaks = std::min(frame.rainParticles, kMaxRainStreaks);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The rain is still tested against the scene's depth, so streaks behind a mesh stay hidden,
    // but it writes none and streaks do not cut into each other.
    glDepthMask(GL_FALSE);
    rain_.Use();
    glUniformMatrix4fv(rainViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(rainCentre_, 1, glm::value_ptr(centre));
    // Wrapped while still a double. Under 1000 a float can tell times about 0.00006 s apart; after
    // a day of running the steps would be near 0.008 s and the fall would stutter.
    glUniform1f(rainTime_, static_cast<float>(std::fmod(frame.time, 1000.0)));
    glUniform1f(rainSpeed_, frame.rainFallSpeed);
    glBindVertexArray(emptyVao_);
    // Two vertices a streak, so 6000 streaks are 12000 vertices.
    glDrawArrays(GL_LINES, 0, streaks * 2);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Turns the 16-bit scene into the final picture: bright parts at a quarter of the size, blurred,
// then added in the combine pass with exposure and the tone curve. Depth test and culling are
// switched off because the cameras left them on and could lose the full-screen triangle to them.
void SceneRenderer::Composite(const FrameData& frame, GLuint output, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // Exposure counts in stops: 1 doubles the light, -1 halves it, and 0 or no colour grading
    // leaves it alone.
    const float exposure = frame.post.colourGrading ? std::exp2(frame.post.postExposure) : 1.0f;
    const bool bloom = frame.post.bloom && frame.post.bloomIntensity > 0;
    if (bloom) {
        // A 1920×1080 scene gives 480×270 here, a sixteenth of the pixels for each blur step, and
        // never less than one pixel.
        const int bw = std::max(1, scene_.width() / 4), bh = std::max(1, scene_.height() / 4);
        bloomA_.Ensure(bw, bh, false, GL_RGBA16F);
        bloomB_.Ensure(bw, bh, false, GL_RGBA16F);
        bloomA_.Bind();
        bright_.program.Use();
        glUniform1f(bright_.threshold, frame.post.bloomThreshold);
        glUniform1f(bright_.exposure, exposure);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene_.colour());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        blur_.program.Use();
        // Each round blurs sideways from A into B and then upwards from B into A, so no texture is
        // read while it is written. The result ends in A, which the combine pass reads.
        for (int pass = 0; pass < 2; ++pass) {
            bloomB_.Bind();
            glUniform2f(blur_.step, 1.0f / static_cast<float>(bw), 0);
            glBindTexture(GL_TEXTURE_2D, bloomA_.colour());
            glDrawArrays(GL_TRIANGLES, 0, 3);
            bloomA_.Bind();
            glUniform2f(blur_.step, 0, 1.0f / static_cast<float>(bh));
            glBindTexture(GL_TEXTURE_2D, bloomB_.colour());
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, width, height);
    combine_.program.Use();
    glUniform1f(combine_.exposure, exposure);
    glUniform1i(combine_.hasBloom, bloom ? 1 : 0);
    glUniform1f(combine_.bloomIntensity, frame.post.bloomIntensity);
    glActiveTexture(GL_TEXTURE1);
    // The sampler gets a valid texture even without bloom; `hasBloom` tells the shader not to use
    // it.
    glBindTexture(GL_TEXTURE_2D, bloom ? bloomA_.colour() : whiteTexture_);
    // Back to unit 0 for the scene, the unit the bright and blur passes also read from.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.colour());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace lh::app
