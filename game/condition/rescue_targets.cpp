/*
 * Picks the place a rescued truck is put down and makes room there. The two searches walk scene
 * objects by straight-line distance and return pointers into the live scene, so the caller uses
 * them at once and does not keep them. ClearTraffic and StandOnGround then query the physics world
 * around the chosen point.
 */
#include "game/condition/rescue_targets.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "platform/spline/spline.hpp"

namespace lh::rescue_targets {
namespace {

constexpr float kFarBound = 1500000;  // any real point is nearer than this
constexpr float kStandHeight = 0.2f;  // a truck spot's height over the ground under it
constexpr float kGroundProbeAbove = 5;
constexpr float kGroundProbeDepth = 20;

bool NamedAsEntry(const std::string& name) {
    std::string lower = name;
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char outside ASCII can have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("enter") != std::string::npos;
}

// The live route: a replaced one may wait for the end of the frame to go.
GameObject* Route() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    for (GameObject* root : scene->roots()) {
        if (root->name == "NavigationPath" && !root->destroyRequested()) return root;
    }
    return nullptr;
}

}  // namespace

GameObject* NearestSpawnPoint(const Vector3& from) {
    GameObject* points = FindIncludingHidden("Areas/SpawnPoints");
    if (!points) return nullptr;
    GameObject* best = nullptr;
    float bestDistance = kFarBound;
    for (Transform* child : points->transform().children()) {
        GameObject* trailerSpot = DescendantByPath(&child->gameObject(), "TrailerSpawn");
        // A child without a trailer spot cannot be measured and is no candidate, even if it has a
        // truck spot.
        if (!trailerSpot) continue;
        const float d = glm::distance(trailerSpot->transform().position(), from);
        // The strict comparison keeps the earlier child on a tie: distances 400, 250, 250 give the
        // second child.
        if (d < bestDistance) {
            bestDistance = d;
            best = &child->gameObject();
        }
    }
    return best;
}

RoutePoint NearestRoutePoint(const Vector3& from) {
    RoutePoint best;
    GameObject* route = Route();
    if (!route) return best;
    float bestDistance = kFarBound;
    for (Transform* piece : route->transform().children()) {
        GameObject& path = piece->gameObject();
        auto* spline = path.GetComponent<Spline>();
        if (!spline) continue;
        for (Transform* point : piece->children()) {
            const float d = glm::distance(point->position(), from);
            if (d >= bestDistance) continue;
            bestDistance = d;
            // The link sits on the piece, not on the point. A piece without one counts as running
            // as drawn unless its name contains "enter" in whatever case.
            const auto* direction = FindLinkOn<RoutePieceLink>(&path);
            best = {point, spline,
                    (direction && !direction->RunsAsDrawn()) || NamedAsEntry(path.name)};
        }
    }
    return best;
}

void ClearTraffic(const Vector3& at, float radius) {
    for (Collider* c :
         Physics::OverlapSphere(at, radius, kAllLayers, QueryTriggerInteraction::Collide)) {
        // One vehicle can have several colliders in the sphere; only its sensor counts, and the
        // sensor's parent is what gets hidden. Triggers are included in the query for this.
        if (c->gameObject().name != "Player Sensor") continue;
        if (Transform* vehicle = c->transform().parent()) vehicle->gameObject().SetActive(false);
    }
}

Vector3 StandOnGround(const Vector3& above, float fallbackDrop) {
    const uint32_t ground =
        (1u << Layers::NameToLayer("Road")) | (1u << Layers::NameToLayer("Terrain"));
    RaycastHit hit;
    // The ray starts 5 above the point and is 25 long, so it reaches 20 below it. With the point
    // at height 3 over a road at 0 it starts at 8, hits 0 and gives 0.2; x and z stay as they
    // came.
    if (Physics::Raycast(above + Vector3(0, kGroundProbeAbove, 0), Vector3(0, -1, 0), hit,
                         kGroundProbeAbove + kGroundProbeDepth, ground,
                         QueryTriggerInteraction::Ignore)) {
        return {above.x, hit.point.y + kStandHeight, above.z};
    }
    return above - Vector3(0, fallbackDrop, 0);
}

}  // namespace lh::rescue_targets
