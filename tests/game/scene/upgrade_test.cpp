/*
 * Checks how Init dresses the truck from the saved preferences: cab and body paint, accessories in
 * their holders, and which truck object it stays bound to. The usual path is to write Prefs, call
 * AddInit, and read the result from the objects under the truck. Tests of a later change edit
 * Prefs again and call SetUpgrade, because writing a preference does not itself touch the scene.
 * Expected values come from the texture registry, the Custom placement tables or the accessory's
 * own model.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/instantiate.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/garage/custom.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {
namespace {

class Upgrade : public DrivingFixture {
  protected:
    Upgrade() {
        BuildScene();
        Prefs::SetFirstRun(false);
        // Registered under the same prefix that ColourTexture searches, so the expected textures
        // are ones the fixture supplied.
        for (const char* colour : {"SceneTestRed", "SceneTestBlue"}) {
            Textures().Add(std::string("Truck/Colors/") + colour,
                           std::make_shared<Texture>(colour, 1, 1));
        }
    }
    // "Grey" means no detail texture at all, so a grey part is expected to hold null in that slot.
    static std::shared_ptr<Texture> ColourTexture(const std::string& colour) {
        return colour == "Grey" ? nullptr : Textures().Find("Truck/Colors/" + colour);
    }
    MeshRenderer* Renderer(std::string_view path) {
        return ComponentUnderPath<MeshRenderer>(TruckObject(), path);
    }
};

struct PaintCase {
    const char* name;
    const char* cab;
    const char* body;
    // True when both renderers must hold the very same material object, not merely equal colours.
    bool shared;
};

class Paint : public Upgrade, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(Paint, TheBodySharesTheCabMaterialOnlyWhenBothColoursAreEqual) {
    const PaintCase& c = GetParam();
    Prefs::SetTruckTopColor(c.cab);
    Prefs::SetTruckBottomColor(c.body);
    AddInit();

    MeshRenderer* head = Renderer("Chassis/Head");
    MeshRenderer* body = Renderer("Chassis/Body");
    // Identity matters in both directions: with a red cab and a blue body, one shared material
    // could not carry both textures.
    EXPECT_EQ(body->sharedMaterial() == head->sharedMaterial(), c.shared);
    EXPECT_EQ(head->sharedMaterial()->GetTexture("_DetailAlbedoMap"), ColourTexture(c.cab));
    EXPECT_EQ(body->sharedMaterial()->GetTexture("_DetailAlbedoMap"), ColourTexture(c.body));
}

INSTANTIATE_TEST_SUITE_P(Cases, Paint,
                         ::testing::Values(PaintCase{"Equal", "SceneTestRed", "SceneTestRed", true},
                                           PaintCase{"Different", "SceneTestRed", "SceneTestBlue",
                                                     false},
                                           PaintCase{"GreyCab", "Grey", "SceneTestBlue", false},
                                           PaintCase{"GreyBody", "SceneTestRed", "Grey", false},
                                           PaintCase{"BothGrey", "Grey", "Grey", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Upgrade, RepaintingToEqualColoursAfterDifferentOnesSharesAgain) {
    Prefs::SetTruckTopColor("SceneTestRed");
    Prefs::SetTruckBottomColor("SceneTestBlue");
    Init* init = AddInit();
    // The first pass left the body with a material of its own. Recolouring that one red would look
    // right but still fail, since the body must return to the cab's material.
    Prefs::SetTruckBottomColor("SceneTestRed");
    init->SetUpgrade();
    EXPECT_EQ(Renderer("Chassis/Body")->sharedMaterial(),
              Renderer("Chassis/Head")->sharedMaterial());
}

TEST_F(Upgrade, AccessoriesWithAPlacementRowAreFittedByIt) {
    Prefs::SetTruckMiddleItem(1);
    Prefs::SetTruckTopItem(2);
    AddInit();

    // The rows are looked up under "Renault", so these expectations depend on that being the
    // current truck.
    const auto* middleRow = Custom::FindPlacement(Custom::MiddleItemsPos, "Renault", 1);
    const auto* topRow = Custom::FindPlacement(Custom::TopItemsPos, "Renault", 2);
    ASSERT_NE(middleRow, nullptr);
    ASSERT_NE(topRow, nullptr);
    struct Fitted {
        const char* container;
        const Custom::UpgradePos* row;
    };
    for (const Fitted& f : {Fitted{"Chassis/Upgrade/Middle", middleRow},
                            Fitted{"Chassis/Head/Upgrade/Top", topRow}}) {
        GameObject* holder = DescendantByPath(TruckObject(), f.container);
        ASSERT_NE(holder, nullptr) << f.container;
        ASSERT_EQ(holder->transform().childCount(), 1u) << f.container;
        const Transform& t = *holder->transform().GetChild(0);
        EXPECT_EQ(t.localPosition(), f.row->pos) << f.container;
        EXPECT_EQ(t.localScale(), f.row->scale) << f.container;
        // A quaternion and its negative describe the same rotation, hence the absolute value. For
        // unit quaternions the dot product is the cosine of half the angle between them, so 1e-5
        // allows about half a degree.
        EXPECT_NEAR(std::fabs(glm::dot(t.localRotation(), Euler(f.row->rot))), 1.0f, 1e-5f);
    }
    EXPECT_EQ(DescendantByPath(TruckObject(), "Chassis/Upgrade/Bottom")->transform().childCount(),
              0u);
}

TEST_F(Upgrade, AnAccessoryWithoutAPlacementRowKeepsItsModelsTransform) {
    // A truck name no table knows: every accessory of it lacks a row.
    Init* init = AddInit();
    // The name changes after AddInit, so a real truck is already bound and only the SetUpgrade
    // below works with the unknown name.
    Prefs::SetCurrentTruck("Prototype");
    Prefs::SetTruckBottomItem(2);
    // Guards the premise: with a row in the table, the test would no longer exercise the fallback
    // to the model's transform.
    ASSERT_EQ(Custom::FindPlacement(Custom::BottomItemsPos, "Prototype", 2), nullptr);
    init->SetUpgrade();

    GameObject* holder = DescendantByPath(init->truck.Get(), "Chassis/Upgrade/Bottom");
    ASSERT_EQ(holder->transform().childCount(), 1u);
    const Transform& fitted = *holder->transform().GetChild(0);
    const GameObject& model = Resources::Load("Truck/Upgrade/Bottom/2")->root();
    EXPECT_EQ(fitted.localPosition(), model.transform().localPosition());
    EXPECT_EQ(fitted.localScale(), model.transform().localScale());
}

TEST_F(Upgrade, AccessoryZeroEmptiesTheSlot) {
    Prefs::SetTruckMiddleItem(3);
    Init* init = AddInit();
    GameObject* holder = DescendantByPath(init->truck.Get(), "Chassis/Upgrade/Middle");
    // Proves the slot was filled first; otherwise the final zero could come from an accessory that
    // was never fitted.
    ASSERT_EQ(holder->transform().childCount(), 1u);
    Prefs::SetTruckMiddleItem(0);
    init->SetUpgrade();
    // The count is read after a frame has run, so a removal deferred to the end of the frame has
    // taken effect.
    Step(0.02f);
    EXPECT_EQ(holder->transform().childCount(), 0u);
}

TEST_F(Upgrade, SetTruckBindsTheTruckThatStays) {
    Init* init = AddInit();
    GameObject* old = init->truck.Get();
    GameObject* next =
        Instantiate(Resources::Load("Truck/Daf"), &FindIncludingHidden("Truck")->transform());
    // No frame runs between Destroy and SetTruck, so SetTruck must pick the new truck even if the
    // old one has not yet left the hierarchy.
    Destroy(old);
    init->SetTruck();
    EXPECT_EQ(init->truck.Get(), next);
}

}  // namespace
}  // namespace lh::test
