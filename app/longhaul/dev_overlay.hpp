#pragma once
#include <array>
#include <functional>

namespace lh {
class Scene;
class Transform;
}  // namespace lh

namespace lh::app {

// Frame figures the overlay shows, in seconds.
struct FrameTimes {
    double frame = 0;    // whole frame, wall clock
    double logic = 0;    // the game loop's step, physics included
    double physics = 0;  // physics steps only
    double render = 0;   // scene and UI drawing
    int drawCalls = 0;
    int uiGraphics = 0;
};

// The developer overlay (F1): the scene tree with active flags, and the frame times with a
// short history. Drawn with ImGui's own widgets inside the current ImGui frame.
class DevOverlay {
  public:
    bool visible = false;
    // More windows of the game's own, drawn while the overlay is shown.
    std::function<void()> extraPanels;
    void Record(const FrameTimes& times);
    void Draw(Scene& scene);

  private:
    void DrawNode(Transform& node);
    static constexpr int kHistory = 120;
    std::array<float, kHistory> frameMs_{}, logicMs_{}, physicsMs_{};
    int cursor_ = 0;
    FrameTimes last_;
};

}  // namespace lh::app
