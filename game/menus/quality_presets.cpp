// The three graphics presets: an engine quality level, and cheaper or richer shaders on the
// player's truck and trailer, the traffic and the road.
#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/quality_settings.hpp"
#include "engine/render/shader.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/menus/setting_menu_buttons.hpp"
#include "game/save/prefs.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

struct Preset {
    std::string_view name;   // the menu's argument
    std::string_view saved;  // the Quality value
    int level;
    bool specularHighlights;
    std::string_view trafficCar, trafficTruck, trafficTrailer, playerTrailer, road;
};

constexpr std::string_view kStandard = "Standard";
constexpr std::string_view kSpecular = "Standard (Specular setup)";
constexpr std::string_view kLegacy = "Legacy Shaders/Diffuse";
constexpr std::string_view kMobile = "Mobile/Diffuse";

constexpr Preset kPresets[] = {
    {"QualityLow", "Low", 0, false, kLegacy, kStandard, kLegacy, kMobile, kMobile},
    {"QualityMedium", "Medium", 3, true, kStandard, kStandard, kStandard, kStandard, kSpecular},
    {"QualityHigh", "High", 6, true, kStandard, kStandard, kStandard, kStandard, kSpecular},
};

// On the shared material, so everything drawn with it changes too. A shader the renderer does
// not know leaves the material as it was.
void SetShader(Material* material, std::string_view shader) {
    if (!material) return;
    if (const Shader* found = Shader::Find(shader)) material->SetShader(found);
}

void SetShader(const MeshRenderer* renderer, std::string_view shader) {
    if (renderer) SetShader(renderer->sharedMaterial(), shader);
}

// The object's renderer and those of its children.
void SetShaderWithChildren(const GameObject* object, std::string_view shader) {
    if (!object) return;
    SetShader(object->GetComponent<MeshRenderer>(), shader);
    for (const Transform* child : object->transform().children()) {
        SetShader(child->gameObject().GetComponent<MeshRenderer>(), shader);
    }
}

void SetTruckBody(const GameObject& truck, const Preset& p) {
    for (const char* part : {"Chassis/Body", "Chassis/Head"}) {
        auto* renderer = ComponentUnderPath<MeshRenderer>(&truck, part);
        Material* material = renderer ? renderer->sharedMaterial() : nullptr;
        if (!material) continue;
        SetShader(material, kSpecular);
        if (p.specularHighlights)
            material->DisableKeyword("_SPECULARHIGHLIGHTS_OFF");
        else
            material->EnableKeyword("_SPECULARHIGHLIGHTS_OFF");
        material->SetFloat("_SpecularHighlights", p.specularHighlights ? 1.0f : 0.0f);
    }
}

void SetTraffic(const Preset& p) {
    for (TrafficCar* car : Scene::Active()->FindObjectsOfType<TrafficCar>(true)) {
        SetShader(car->chassis.Get(), car->isTruck ? p.trafficTruck : p.trafficCar);
        if (car->hasTrailer && car->trailer) {
            SetShaderWithChildren(DescendantByPath(car->trailer.Get(), "Chassis"),
                                  p.trafficTrailer);
        }
    }
}

}  // namespace

void SettingMenuButtons::SetQuality(std::string_view quality) {
    const Preset* preset = nullptr;
    for (const Preset& p : kPresets) {
        if (p.name == quality) preset = &p;
    }
    if (!preset || !Scene::Active()) return;
    VehicleController* truck = FindPlayerTruck();
    if (!truck) return;

    QualitySettings::SetQualityLevel(preset->level);
    SetTruckBody(truck->gameObject(), *preset);
    SetTraffic(*preset);
    if (GameObject* trailer = GameObject::FindWithTag("Trailer")) {
        SetShaderWithChildren(DescendantByPath(trailer, "Chassis/Body"), preset->playerTrailer);
    }
    if (auto* weather = FindLinkOn<RoadSurfacesLink>(FindIncludingHidden(scene_paths::kWeather))) {
        weather->SetRoadShader(preset->road);  // an unknown shader leaves the road as it is
    }
    Prefs::SetQuality(preset->saved);
}

}  // namespace lh
