#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/layers.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {
namespace {

// The driving scene as the file builds it, every section shown, with the physics world up
// so that its colliders answer queries.
class WorldContent : public ContentFixture {
  protected:
    WorldContent() {
        loop.AddSystem(SystemSlot::Physics, &world);
        roots = LoadScene("Main");
    }
    static std::string PathOf(const GameObject& go) {
        std::string path = go.name;
        for (const Transform* t = go.transform().parent(); t; t = t->parent())
            path = t->gameObject().name + "/" + path;
        return path;
    }
    PhysicsWorld world;
    std::vector<GameObject*> roots;
};

// A truck that leaves the road and climbs a hill drives on the hill it sees: straight down
// onto any drawn corner of a hill, the first thing hit is that hill, at that height.
TEST_F(WorldContent, HillsAreSolidWhereTheyAreDrawn) {
    GameObject* hills = FindIn(roots, "Areas/Hills");
    ASSERT_NE(hills, nullptr);
    ASSERT_FALSE(hills->transform().children().empty());
    for (Transform* t : hills->transform().children()) {
        GameObject& hill = t->gameObject();
        auto* filter = hill.GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh) << hill.name;
        ASSERT_NE(hill.GetComponent<SphereCollider>(), nullptr) << hill.name;
        const auto& vertices = filter->mesh->vertices;
        float rim = 1e9f;
        for (const Vector3& v : vertices) rim = std::min(rim, t->TransformPoint(v).y);
        // The foot of the hill meets the grass: not floating, not a ditch round it.
        EXPECT_LT(rim, 0.0f) << hill.name;
        EXPECT_GT(rim, -1.0f) << hill.name;
        for (size_t i = 0; i < vertices.size(); i += 13) {
            const Vector3 drawn = t->TransformPoint(vertices[i]);
            if (drawn.y < 0.05f) continue;  // the rim, under the grass
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(drawn + Vector3(0, 100, 0), {0, -1, 0}, hit, 200))
                << hill.name << " vertex " << i;
            EXPECT_EQ(&hit.collider->gameObject(), &hill) << PathOf(hit.collider->gameObject());
            EXPECT_NEAR(hit.point.y, drawn.y, 0.05f) << hill.name << " vertex " << i;
        }
    }
}

// Nothing solid stands in a motorway's lanes or on its hard shoulders, all along every road,
// tunnels and stations included: guardrails, signs, trees, walls and hills keep to the side.
TEST_F(WorldContent, MotorwayLanesAndShouldersAreClear) {
    GameObject* map = FindIn(roots, "Map");
    ASSERT_NE(map, nullptr);
    const uint32_t ground = (1u << Layers::kRoad) | (1u << Layers::kTerrain);
    int pieces = 0;
    for (Transform* section : map->transform().children()) {
        Transform* motorway = section->Find("Motorway");
        if (!motorway) continue;
        for (Transform* piece : motorway->children()) {
            ++pieces;
            const float length = piece->lossyScale().z;
            for (float z = -length / 2 + 2; z < length / 2 - 2; z += 6) {
                for (const float x : {-6.3f, -3.0f, 3.0f, 6.3f}) {
                    // The piece is scaled to its size: step in metres through its rotation.
                    const Vector3 at = piece->position() + piece->rotation() * Vector3(x, 1.6f, z);
                    for (Collider* c : Physics::OverlapSphere(at, 1.2f, ~ground,
                                                              QueryTriggerInteraction::Ignore)) {
                        ADD_FAILURE() << PathOf(c->gameObject()) << " stands on "
                                      << PathOf(piece->gameObject()) << " at x " << x << " z " << z;
                    }
                }
            }
        }
    }
    EXPECT_GT(pieces, 100);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// Every surface of the map that shows one of the world's textures gets its pixels: a missing
// or unreadable image would leave roads, grass and walls flat and grey.
TEST_F(WorldContent, TexturedSurfacesGetTheirImages) {
    int textured = 0;
    std::vector<GameObject*> open(roots.begin(), roots.end());
    while (!open.empty()) {
        GameObject* go = open.back();
        open.pop_back();
        for (Transform* child : go->transform().children()) open.push_back(&child->gameObject());
        auto* renderer = go->GetComponent<MeshRenderer>();
        if (!renderer) continue;
        for (const auto& material : renderer->sharedMaterials()) {
            const auto texture = material ? material->mainTexture() : nullptr;
            if (!texture || texture->name.rfind("World/", 0) != 0) continue;
            ++textured;
            EXPECT_FALSE(texture->pixels.empty()) << PathOf(*go) << ": " << texture->name;
        }
    }
    EXPECT_GT(textured, 0);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace lh::test
