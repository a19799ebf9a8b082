#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// One rendering quality level of the project.
struct QualityLevel {
    std::string name;
    bool shadows = true;
    float shadowDistance = 150;
    int pixelLightCount = 4;
    int textureLimit = 0;  // 0 full size, 1 half, 2 quarter
    int antiAliasing = 0;
};

// The project's quality levels, 0 the cheapest; the presets select one by index.
class QualitySettings {
  public:
    static const std::vector<QualityLevel>& levels();
    static int GetQualityLevel() { return current_; }
    // Out-of-range indices are clamped (an error line).
    static void SetQualityLevel(int index);
    // -1 for an unknown name.
    static int IndexOf(std::string_view name);
    static const QualityLevel& current();

  private:
    static inline int current_ = 6;
};

}  // namespace lh
