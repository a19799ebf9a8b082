#include "game/garage/catalogue_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/common/fleet.hpp"
#include "game/garage/display_model.hpp"

namespace lh {
namespace {

// Far below the map and apart from each other, out of every other camera's reach.
constexpr float kStageDepth = -5000;
constexpr float kStageSpacing = 100;
constexpr float kFieldOfView = 30;
const Color kBackdrop{0.19f, 0.22f, 0.29f, 1};  // the cards' own colour

int stagesMade = 0;

// A truck is shown in its showroom colours, on copies of its materials: the model's own are
// shared with the truck being driven.
void PaintAsInShowroom(GameObject& model, const std::string& truck) {
    const fleet::TruckMake* make = fleet::FindTruckMake(truck);
    if (!make) return;
    const auto texture = fleet::PaintTexture(make->paint);
    for (const char* part : {"Chassis/Head", "Chassis/Body"}) {
        Transform* t = model.transform().Find(part);
        auto* renderer = t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
        if (Material* own = renderer ? renderer->material() : nullptr)
            own->SetTexture("_DetailAlbedoMap", texture);
    }
}

void Photograph(GameObject& stage, GameObject& model,
                const std::shared_ptr<RenderTexture>& target) {
    Vector3 centre, extents;
    DrawnBounds(model, centre, extents);
    const float radius = std::max(0.5f, glm::length(extents));
    const float aspect = static_cast<float>(target->width) / static_cast<float>(target->height);
    // Fit the bounding sphere into the narrower of the two view angles.
    const float halfFov = glm::radians(kFieldOfView) * 0.5f;
    const float fit = std::min(halfFov, std::atan(std::tan(halfFov) * aspect));
    // The sphere is looser than the silhouette: come in closer than it.
    const float distance = radius / std::sin(fit) * 0.7f;
    // A three-quarter view from the front left, a little from above.
    const Vector3 direction = glm::normalize(Vector3(-0.72f, 0.32f, 0.62f));

    GameObject* shot = stage.scene().CreateGameObject("Camera", &stage.transform());
    shot->transform().SetPosition(centre + direction * distance);
    shot->transform().SetRotation(LookRotation(-direction));
    auto* camera = shot->AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = distance + radius * 2;
    camera->cullingMask = 1u << Layers::kUpgrade;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackdrop;
    camera->useFog = false;
    camera->targetTexture = target;
    camera->renderOnDemand = true;
    camera->Render();
    stage.AddComponent<PhotoStage>()->camera = camera;
}

}  // namespace

std::shared_ptr<RenderTexture> CataloguePictures::Get(const std::string& image,
                                                      const std::string& name, bool trailer) {
    if (image.empty()) return nullptr;
    if (Textures().Contains(image)) {
        return std::dynamic_pointer_cast<RenderTexture>(Textures().Find(image));
    }
    auto picture = std::make_shared<RenderTexture>(image, kWidth, kHeight);
    Textures().Add(image, picture);

    Scene* scene = Scene::Active();
    const auto prefab =
        Resources::Load(trailer ? fleet::TrailerModel(name) : fleet::TruckModel(name));
    if (!scene || !prefab) return picture;
    GameObject* stage = scene->CreateGameObject("Catalogue Photo " + name);
    stage->transform().SetPosition(
        {kStageSpacing * static_cast<float>(stagesMade++ % 64), kStageDepth, 0});
    GameObject* model =
        BuildDisplayModel(prefab->root(), &stage->transform(), name, Layers::kUpgrade, true);
    if (!model) {
        Destroy(stage);
        return picture;
    }
    if (!trailer) PaintAsInShowroom(*model, name);
    Photograph(*stage, *model, picture);
    return picture;
}

void PhotoStage::Update() {
    // The front-end clears the request once it has drawn it.
    const Camera* shot = camera.Get();
    if (!shot || shot->pendingRenders == 0 || --framesLeft <= 0) Destroy(&gameObject());
}

}  // namespace lh
