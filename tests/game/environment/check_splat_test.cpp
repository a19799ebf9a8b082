/*
 * Checks how a zone swaps the materials of ground tiles as their colliders enter and leave it. The
 * tests call the zone's trigger handlers directly with a tile's collider, then compare the tile's
 * renderer with the material lists kept in the fixture. Entering should show the marker's list and
 * leaving should show the zone's grass, while tiles that don't qualify keep what they had.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/layers.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/environment/check_splat.hpp"
#include "game/environment/splat_change.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {
namespace {

using Materials = std::vector<std::shared_ptr<Material>>;

// Materials are compared through their shared pointers, so two made with the same name are still
// different to these tests.
std::shared_ptr<Material> Named(const char* name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
}

class CheckSplatTest : public SceneFixture {
  protected:
    CheckSplatTest() {
        Time::SetFixedDeltaTime(0);
        zone = Make("SplatCheck")->AddComponent<CheckSplat>();
        zone->grass = Named("Grass");
    }

    struct Tile {
        BoxCollider* collider;
        MeshRenderer* renderer;
    };
    Tile MakeTile(int layer, bool marked) {
        GameObject* go = Make("Tile0_0");
        go->layer = layer;
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(authored);
        // The marker carries the list to show, and leaving it off makes a tile that must stay as
        // authored.
        if (marked) go->AddComponent<SplatChange>()->materials = detail;
        return {go->AddComponent<BoxCollider>(), renderer};
    }

    CheckSplat* zone = nullptr;
    Materials authored{Named("Authored")};
    Materials detail{Named("Rock"), Named("Sand")};
};

TEST_F(CheckSplatTest, AMarkedGroundTileIsDetailedWhileTheTruckIsOnIt) {
    const Tile tile = MakeTile(Layers::kTerrain, true);
    zone->OnTriggerEnter(*tile.collider);
    EXPECT_EQ(tile.renderer->sharedMaterials(), detail);
    zone->OnTriggerExit(*tile.collider);
    // The tile ends with the grass alone, not with the authored list it had before the truck came.
    EXPECT_EQ(tile.renderer->sharedMaterials(), Materials{zone->grass});
}

TEST_F(CheckSplatTest, TilesOnOtherLayersOrWithoutTheMarkerAreNeverChanged) {
    struct Case {
        int layer;
        bool marked;
    };
    // Each case breaks just one condition, the layer or the marker, so neither check can hide a
    // fault in the other.
    for (const Case c :
         {Case{Layers::kDefault, true}, Case{Layers::kRoad, true}, Case{Layers::kTerrain, false}}) {
        SCOPED_TRACE(::testing::Message() << "layer " << c.layer << " marked " << c.marked);
        const Tile tile = MakeTile(c.layer, c.marked);
        zone->OnTriggerEnter(*tile.collider);
        EXPECT_EQ(tile.renderer->sharedMaterials(), authored);
        zone->OnTriggerExit(*tile.collider);
        EXPECT_EQ(tile.renderer->sharedMaterials(), authored);
    }
}

TEST_F(CheckSplatTest, WithoutAGrassMaterialALeftTileKeepsItsSurface) {
    zone->grass.reset();
    const Tile tile = MakeTile(Layers::kTerrain, true);
    zone->OnTriggerEnter(*tile.collider);
    zone->OnTriggerExit(*tile.collider);
    // With no grass to put on, leaving changes nothing: the detail stays, and the authored list
    // doesn't come back.
    EXPECT_EQ(tile.renderer->sharedMaterials(), detail);
}

TEST_F(CheckSplatTest, AMarkedColliderWithoutARendererIsLeftAlone) {
    GameObject* go = Make("Tile1_0");
    go->layer = Layers::kTerrain;
    go->AddComponent<SplatChange>()->materials = detail;
    auto* collider = go->AddComponent<BoxCollider>();
    zone->OnTriggerEnter(*collider);
    zone->OnTriggerExit(*collider);
    // Both handlers must cope with the absent renderer, and must not add one.
    EXPECT_EQ(go->GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace lh::test
