#pragma once
#include <span>

namespace lh::app {

struct FrameData;

// What each of the engine's quality levels 0..6 means to this renderer. The game's presets
// pick 0 (Low), 3 (Medium) and 6 (High).
struct RenderQuality {
    int shadowMapSize;      // texels a side
    float shadowDistance;   // metres of shadow in front of the camera; 0 draws none
    float drawDistance;     // metres: screen cameras see no farther
    float sceneryDistance;  // metres: small scenery (lamps, boards, trees) drawn no farther
    int pixelLights;        // point and spot lights per camera
    // Times the player's render resolution. Above 1 the scene is drawn larger and filtered
    // down on the way to the screen: the anti-aliasing of a software-rendered GPU, where
    // multisampling costs as much and smooths only edges.
    float renderScale;
};

std::span<const RenderQuality> RenderQualityLevels();
// Out-of-range levels read as the nearest one.
const RenderQuality& RenderQualityFor(int level);

// Lays the current engine level over a built frame, before it is drawn; `shadowMapSize` is
// the renderer's.
void ApplyRenderQuality(FrameData& frame, int& shadowMapSize);

}  // namespace lh::app
