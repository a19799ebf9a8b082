#pragma once
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/longhaul/gl/program.hpp"
#include "app/longhaul/gl/target.hpp"
#include "app/longhaul/render/frame_data.hpp"
#include "app/longhaul/render/mesh_cache.hpp"
#include "app/longhaul/render/shaders.hpp"
#include "app/longhaul/render/texture_cache.hpp"

namespace lh::app {

// Draws a FrameData: cameras with a target texture into their textures, then the screen
// cameras into an offscreen scene buffer at the render scale, then bloom and exposure into the
// output framebuffer.
class SceneRenderer {
  public:
    // The passes of a frame, for the per-pass breakdown of the benchmarks.
    enum class Pass : uint8_t { Shadow, Targets, Opaque, Sky, Transparent, Post, Count };
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int shadowDrawCalls = 0;  // of drawCalls, those into the shadow map
        int shadowTriangles = 0;
        int culled = 0;
        int cameras = 0;
        // Seconds in each pass; only measured while timePasses is on.
        std::array<double, static_cast<size_t>(Pass::Count)> passSeconds{};
    };

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init();
    // The output framebuffer needs a depth attachment when OutputNeedsDepth(frame).
    void Render(const FrameData& frame, GLuint outputFramebuffer, int width, int height);
    // Without post effects at full resolution the cameras draw straight into the output;
    // otherwise they draw offscreen with their own depth and the output takes colour only.
    static bool OutputNeedsDepth(const FrameData& frame);
    // The colour texture of a camera's target (for RawImages); 0 before it was first rendered.
    GLuint TargetTexture(uint64_t id) const;
    // GL copies of the engine's textures, made on first use.
    TextureCache& textures() { return textures_; }
    const Stats& stats() const { return stats_; }
    int shadowMapSize = 2048;
    // Ends each pass with glFinish and times it: what the GPU spends on it, at the cost of the
    // overlap between passes. For benchmarks only.
    bool timePasses = false;

  private:
    struct LitProgram {
        gl::Program program;
        GLint model, viewProj, shadowMatrix, shadowNormalOffset, shadowTexel, colour, specular,
            emission, smoothness, metallic, highlights, detail, detailTiling, cameraPos, skyAmbient,
            groundAmbient, toneMap, sky, reflection, fogColour, fogParams, sun, sunDir, sunColour,
            shadowMap, lightCount, lightPos, lightDir, lightColour, mainTexture, mainST,
            projectorMask, projector, projectorPos, projectorColour, drops, windowGlow, windowShare;
        bool Build(const std::string& name, const std::string& defines);
    };
    struct Fullscreen {
        gl::Program program;
        GLint source = -1, threshold = -1, exposure = -1, step = -1, bloom = -1, hasBloom = -1,
              bloomIntensity = -1;
        bool Build(const char* name, const char* fragment, const char* defines = "");
    };

    void RenderShadowMap(const FrameData& frame, const CameraView& camera);
    void DrawCamera(const FrameData& frame, const CameraView& camera, int x, int y, int w, int h,
                    bool withRain);
    // A camera with the navigation map's replacement shader (scene_renderer_map.cpp).
    void DrawMap(const FrameData& frame, const CameraView& camera, int x, int y, int w, int h);
    void SetCameraUniforms(LitProgram& p, const CameraView& camera);
    void SetMaterialUniforms(LitProgram& p, const MaterialParams& m);
    void DrawSky(const CameraView& camera, const glm::mat4& viewProj);
    void PickLocalLights(const FrameData& frame, const CameraView& camera);
    void PickProjectors(const FrameData& frame, const CameraView& camera);
    int ProjectorMaskFor(int layer, const glm::vec3& centre, float radius) const;
    void DrawRain(const FrameData& frame, const glm::mat4& viewProj, const glm::vec3& centre);
    void Composite(const FrameData& frame, GLuint output, int width, int height);
    // The variant of a LitKey, built the first time it is asked for; null if it does not build.
    LitProgram* ProgramFor(uint32_t key);
    GLuint MainTextureOf(const MaterialParams& m);
    GLuint DetailTextureOf(const MaterialParams& m);
    // Sends the lights of `mask` (bits into the camera's picked lights) to the program.
    void SetLightUniforms(LitProgram& p, uint32_t mask);
    // Draws `mesh` once for each of instanceModels_.
    void DrawInstances(const GpuMesh& mesh);
    // Closes the pass under way (when timing) and opens `next`.
    void BeginPass(Pass next);

    std::unordered_map<uint32_t, std::unique_ptr<LitProgram>> lit_;
    std::unordered_map<uint32_t, bool> litFailed_;  // variants that did not build: not retried
    gl::Program depth_, depthInstanced_;
    GLint depthModel_ = -1, depthViewProj_ = -1, depthInstancedViewProj_ = -1;
    GLuint instanceVbo_ = 0;
    std::vector<glm::mat4> instanceModels_;  // the model matrices of one instanced call
    // The sky in two builds: with the stars (after dusk) and without, since a software
    // rasteriser pays for their maths on every sky pixel even where none shows.
    struct SkyProgram {
        gl::Program program;
        GLint invViewProj = -1, colour = -1, horizon = -1, sunDir = -1, sunColour = -1, stars = -1,
              toneMap = -1, sunSeen = -1;
        bool Build(const char* name, const std::string& defines);
    };
    SkyProgram sky_, starrySky_;
    gl::Program rain_;
    GLint rainViewProj_ = -1, rainCentre_ = -1, rainTime_ = -1, rainSpeed_ = -1;
    Fullscreen bright_, blur_, combine_;
    TextureCache textures_;
    GLuint emptyVao_ = 0;
    GLuint whiteTexture_ = 0;

    MeshCache meshes_;
    gl::DepthTarget shadowMap_;
    glm::mat4 shadowMatrix_{1};
    float shadowNormalOffset_ = 0;
    bool shadowReady_ = false;
    const LightData* sun_ = nullptr;
    gl::RenderTarget scene_, bloomA_, bloomB_;
    std::unordered_map<uint64_t, std::unique_ptr<gl::RenderTarget>> targets_;

    // Reused every frame.
    struct Drawn {
        uint32_t index;  // into the frame's items
        const GpuMesh* mesh;
        int projectors;        // bit i: projector i reaches it
        float depth;           // of its bounding sphere's centre, along the view
        uint32_t program = 0;  // its LitKey
        uint32_t lights = 0;   // bit i: picked light i reaches it
    };
    std::vector<Drawn> drawn_;
    struct Caster {
        uint32_t index;
        const GpuMesh* mesh;
    };
    std::vector<Caster> casters_;
    struct LocalLight {
        float score;
        const LightData* light;
    };
    std::vector<LocalLight> localCandidates_;
    std::array<glm::vec4, 8> lightPos_{}, lightDir_{};
    std::array<glm::vec3, 8> lightColour_{};
    int lightCount_ = 0;
    // The lights of one draw, gathered from the picked ones by its mask.
    std::array<glm::vec4, 8> drawLightPos_{}, drawLightDir_{};
    std::array<glm::vec3, 8> drawLightColour_{};
    std::array<glm::mat4, shaders::kMaxProjectors> projectorMatrix_{};
    std::array<glm::vec4, shaders::kMaxProjectors> projectorPos_{};
    std::array<glm::vec3, shaders::kMaxProjectors> projectorColour_{};
    std::array<uint32_t, shaders::kMaxProjectors> projectorIgnore_{};
    std::array<std::array<glm::vec4, 6>, shaders::kMaxProjectors> projectorPlanes_{};
    int projectorCount_ = 0;
    bool cameraFog_ = false;  // the camera being drawn sees the fog
    glm::vec3 flash_{0};      // a lightning flash, on everything this frame
    float night_ = 0;         // 0 by day, 1 at full night
    float cloudCover_ = 0;
    bool toneMapInShaders_ = false;  // drawn straight to the screen, without the combine pass
    uint64_t drawingInto_ = 0;       // the target being drawn: never sampled while it is bound
    uint64_t frameNumber_ = 0;
    Stats stats_;
    Pass pass_ = Pass::Count;  // Count: none under way
    std::chrono::steady_clock::time_point passStart_;
};

}  // namespace lh::app
