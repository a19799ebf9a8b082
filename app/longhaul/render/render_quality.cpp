#include "app/longhaul/render/render_quality.hpp"

#include <algorithm>

#include "app/longhaul/render/frame_data.hpp"
#include "engine/render/quality_settings.hpp"

namespace lh::app {
namespace {

// Cheapest first. Low keeps a short view and a smaller picture so that a phone-class GPU (or
// llvmpipe) holds 60 frames a second; High draws shadows far, the whole valley and a supersampled
// picture.
constexpr RenderQuality kLevels[] = {
    {1024, 0, 600, 300, 2, 0.75f},      // 0 Lowest: the Low preset
    {1024, 0, 800, 400, 2, 0.85f},      // 1
    {1024, 40, 1000, 500, 2, 1.0f},     // 2
    {2048, 60, 1500, 700, 4, 1.0f},     // 3 the Medium preset
    {2048, 100, 2000, 900, 4, 1.0f},    // 4
    {2048, 150, 2500, 1100, 6, 1.0f},   // 5
    {2048, 200, 3000, 1400, 8, 1.25f},  // 6 the High preset
};

// Moves a left-handed perspective projection's far plane (depth -1..1), leaving the rest.
void SetFarPlane(CameraView& view, float farClip) {
    const float n = view.nearClip, f = farClip;
    view.projection[2][2] = (f + n) / (f - n);
    view.projection[3][2] = -2 * f * n / (f - n);
    view.farClip = f;
}

bool IsPerspective(const CameraView& view) { return view.projection[2][3] != 0; }

}  // namespace

std::span<const RenderQuality> RenderQualityLevels() { return kLevels; }

const RenderQuality& RenderQualityFor(int level) {
    return kLevels[static_cast<size_t>(
        std::clamp(level, 0, static_cast<int>(std::size(kLevels)) - 1))];
}

void ApplyRenderQuality(FrameData& frame, int& shadowMapSize) {
    const RenderQuality& q = RenderQualityFor(QualitySettings::GetQualityLevel());
    shadowMapSize = q.shadowMapSize;
    frame.shadowsEnabled = frame.shadowsEnabled && q.shadowDistance > 0;
    frame.shadowDistance = q.shadowDistance;
    frame.pixelLightCount = q.pixelLights;
    frame.sceneryDistance = q.sceneryDistance;
    frame.renderScale *= q.renderScale;
    for (CameraView& view : frame.screenCameras) {
        if (IsPerspective(view) && view.farClip > q.drawDistance &&
            q.drawDistance > view.nearClip) {
            SetFarPlane(view, q.drawDistance);
        }
    }
}

}  // namespace lh::app
