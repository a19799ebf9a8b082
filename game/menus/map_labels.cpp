/*
 * Keeps the city names in place over the map picture by projecting each city's pin through the map
 * camera every frame. A label's object name is the key to its pin, so the two must match.
 */
#include "game/menus/map_labels.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"

namespace lh {

void MapLabels::LateUpdate() {
    const Camera* camera = mapCamera.Get();
    if (!camera || !camera->targetTexture) return;
    const auto w = static_cast<float>(camera->targetTexture->width);
    const auto h = static_cast<float>(camera->targetTexture->height);
    if (w <= 0 || h <= 0) return;
    for (Transform* child : transform().children()) {
        GameObject& label = child->gameObject();
        const GameObject* pin = FindIncludingHidden(scene_paths::MenuMapPin(label.name));
        auto* rect = label.GetComponent<RectTransform>();
        // A label without a pin or a RectTransform is left as it stands, neither moved nor hidden.
        if (!pin || !rect) continue;
        const Vector3 at = camera->WorldToScreenPoint(pin->transform().position());
        // Dividing by the texture size gives a share of the picture: x 256 of 1024 is 0.25.
        const Vector2 uv(at.x / w, at.y / h);
        // A point behind the camera can still project into the picture, hence the depth test.
        const bool inside = at.z > 0 && uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
        if (label.activeSelf() != inside) label.SetActive(inside);
        if (!inside) continue;
        // With both anchors on one point the label stays on its pin whatever size the picture is
        // drawn at.
        rect->anchorMin = rect->anchorMax = uv;
        rect->SetAnchoredPosition({0, lift});
    }
}

}  // namespace lh
