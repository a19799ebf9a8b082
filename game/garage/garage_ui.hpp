#pragma once
// The few widget chores of the garage's panels, each doing nothing on a missing object.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/math.hpp"

namespace lh {

class GameObject;
class RenderTexture;

namespace garage_ui {

// The button's one action: earlier handlers are removed first.
void OnClick(GameObject* button, std::function<void()> action);
void ClearClicks(GameObject* button);
void SetText(GameObject* label, std::string_view text);
// The colour of the object's picture (or image).
void Tint(GameObject* picture, const Color& colour);
void ShowPicture(GameObject* picture, std::shared_ptr<RenderTexture> texture);

}  // namespace garage_ui
}  // namespace lh
