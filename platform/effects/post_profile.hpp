#pragma once
#include <memory>
#include <string_view>

namespace lh {

struct BloomSettings {
    bool enabled = true;
    float intensity = 1;
    float threshold = 1.1f;  // brightness above which pixels glow
};

struct ColorGradingSettings {
    bool enabled = true;
    float postExposure = 0;  // exposure stops added after tonemapping
};

// The post-effect settings a camera's PostProcessing reads. A profile is a shared resource:
// loading the same path twice gives the same object, so a change made in one scene is seen
// by every camera that uses it for the rest of the run.
struct PostProfile {
    BloomSettings bloom;
    ColorGradingSettings colorGrading;

    // The profile at a resource path ("PostProfile"); an unknown path gives null and an
    // error line.
    static std::shared_ptr<PostProfile> Load(std::string_view path);
    // Puts every known profile back to its defaults (tests).
    static void ResetAll();
};

}  // namespace lh
