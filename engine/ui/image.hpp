#pragma once
#include <memory>
#include <string>

#include "engine/ui/graphic.hpp"

namespace lh {

class RenderTexture;
class Texture;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Horizontal: Left/Right; vertical: Bottom/Top; radial 360: Bottom, Right, Top, Left, the
// point the fill starts from. Stored as the number, read by fill method.
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };
inline constexpr int kFillOriginLeft = 0;   // horizontal
inline constexpr int kFillOriginRight = 1;  // horizontal

// A sprite by name, optionally drawn partly: the gauges are radial fills.
class Image : public Graphic {
  public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped into 0..1; NaN reads as 0.
    void SetFillAmount(float amount);

    void Awake() override;

  private:
    friend void RegisterUiTypes(ComponentRegistry& registry);
    float fillAmount_ = 1;
};

// Shows a texture, usually a camera's render target (the navigation view, the menu map).
class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
    // The part of the texture shown, in 0..1 texture coordinates.
    Vector2 uvMin{0, 0};
    Vector2 uvSize{1, 1};
};

}  // namespace lh
