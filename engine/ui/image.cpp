#include "engine/ui/image.hpp"

#include <cmath>

namespace lh {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) amount = 0;
    fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

void Image::Awake() {
    Graphic::Awake();
    SetFillAmount(fillAmount_);  // an authored value may lie outside 0..1
}

}  // namespace lh
