/*
 * Small helpers that the garage panels use to bind buttons and fill labels and pictures. Each
 * looks up the widget component first and does nothing if it is absent, so callers can pass on the
 * result of a path lookup unchecked.
 */
#include "game/garage/garage_ui.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace lh::garage_ui {

void OnClick(GameObject* button, std::function<void()> action) {
    auto* b = button ? button->GetComponent<Button>() : nullptr;
    if (!b) return;
    // Panels are bound again for each item they show; without this, a click would also run the
    // actions of items shown earlier.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(action));
}

void ClearClicks(GameObject* button) {
    if (auto* b = button ? button->GetComponent<Button>() : nullptr)
        b->onClick.RemoveAllListeners();
}

void SetText(GameObject* label, std::string_view text) {
    auto* t = label ? label->GetComponent<Text>() : nullptr;
    if (t && t->text != text) t->text = std::string(text);
}

void Tint(GameObject* picture, const Color& colour) {
    if (!picture) return;
    if (auto* raw = picture->GetComponent<RawImage>()) raw->color = colour;
    if (auto* image = picture->GetComponent<Image>()) image->color = colour;
}

void ShowPicture(GameObject* picture, std::shared_ptr<RenderTexture> texture) {
    if (auto* raw = picture ? picture->GetComponent<RawImage>() : nullptr)
        raw->texture = std::move(texture);
}

}  // namespace lh::garage_ui
