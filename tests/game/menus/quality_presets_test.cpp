/*
 * Checks what a graphics preset does to a scene: the quality level, the shaders on each kind of
 * vehicle and on the road, and the saved name. The fixture gives each part its own material, so a
 * change to one cannot pass for a change to another. A table runs the three presets, and further
 * tests cover switching back, unknown names, missing objects and the registered handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/registry.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/quality_settings.hpp"
#include "engine/render/shader.hpp"
#include "game/menus/menus_types.hpp"
#include "game/save/prefs.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/game/menus/menu_fixture.hpp"

namespace lh::test {
namespace {

// The weather's road surfaces, as the weather sets their shader.
class Road : public Component, public RoadSurfacesLink {
  public:
    bool SetRoadShader(std::string_view shaderName) override {
        const Shader* shader = Shader::Find(shaderName);
        // An unknown shader name is reported with false before any material is touched, so the
        // road never ends up half changed.
        if (!shader) return false;
        for (const auto& m : materials) m->SetShader(shader);
        return true;
    }
    std::vector<std::shared_ptr<Material>> materials;
};

// The player's truck and trailer, a traffic car, a traffic truck with its trailer, and the
// weather's road, each with its own material on a renderer at the path the presets use.
class QualityPresets : public MenuFixture {
  protected:
    // Player objects are marked by tag, traffic vehicles by their TrafficCar component. Materials
    // start with the Standard shader, which the tests use as the sign that nothing was changed.
    QualityPresets() {
        truck = Make("Truck");
        truck->tag = "Player";
        truck->AddComponent<VehicleController>();
        body = Part(truck, "Chassis/Body");
        head = Part(truck, "Chassis/Head");
        GameObject* trailer = Make("Trailer");
        trailer->tag = "Trailer";
        trailerBody = Part(trailer, "Chassis/Body");
        trailerDoor = Part(trailer, "Chassis/Body/Door");

        auto* car = Make("Car")->AddComponent<TrafficCar>();
        carChassis = Part(&car->gameObject(), "Chassis");
        // A traffic car holds a direct pointer to its chassis renderer, so the part has to be
        // built before the pointer is looked up.
        car->chassis = car->gameObject()
                           .transform()
                           .Find("Chassis")
                           ->gameObject()
                           .GetComponent<MeshRenderer>();
        auto* lorry = Make("Lorry")->AddComponent<TrafficCar>();
        lorry->isTruck = true;
        lorry->hasTrailer = true;
        lorryChassis = Part(&lorry->gameObject(), "Chassis");
        lorry->chassis = lorry->gameObject()
                             .transform()
                             .Find("Chassis")
                             ->gameObject()
                             .GetComponent<MeshRenderer>();
        GameObject* towed = Make("Towed");
        // The towed trailer is a separate root object without the Trailer tag. This pointer is its
        // only tie to the lorry.
        lorry->trailer = towed;
        towedChassis = Part(towed, "Chassis");
        towedPanel = Part(towed, "Chassis/Panel");

        auto* road = Make("Weather", Make("Assets"))->AddComponent<Road>();
        asphalt = std::make_shared<Material>();
        road->materials = {asphalt};
    }
    // A renderer with a material of its own at `path` under `root`, made as needed.
    Material* Part(GameObject* root, const std::string& path) {
        // Walks the path one name at a time, using a child that exists and creating one that does
        // not. For Chassis/Body/Door on the trailer, Chassis and Body are there from the call
        // before, so only Door is new.
        GameObject* at = root;
        size_t from = 0;
        while (from <= path.size()) {
            const size_t slash = path.find('/', from);
            const std::string name =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            Transform* found = at->transform().Find(name);
            at = found ? &found->gameObject() : Make(name.c_str(), at);
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        auto material = std::make_shared<Material>();
        at->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        // The renderer keeps the material alive once the local pointer is gone. The raw pointer is
        // therefore good only as long as its object is, and must not be used after the object is
        // destroyed.
        return material.get();
    }
    static std::string ShaderOf(const Material* m) { return m->shader()->name(); }

    GameObject* truck = nullptr;
    Material *body, *head, *trailerBody, *trailerDoor, *carChassis, *lorryChassis, *towedChassis,
        *towedPanel;
    std::shared_ptr<Material> asphalt;
};

// One row of expected results: the preset passed in, the quality level, whether highlights are
// off, the shader for each kind of object and the name that is saved.
struct PresetCase {
    const char* preset;
    int level;
    bool highlightsOff;
    const char *car, *lorry, *towed, *trailer, *road, *saved;
};

class EveryPreset : public QualityPresets, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(EveryPreset, SetsTheLevelTheShadersAndSavesItsName) {
    const PresetCase& p = GetParam();
    SettingMenuButtons::SetQuality(p.preset);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), p.level);
    for (const Material* m : {body, head}) {
        EXPECT_EQ(ShaderOf(m), "Standard (Specular setup)");
        // Keyword and number say the same thing in opposite senses: with highlights off the
        // keyword is enabled and the number is 0, otherwise the keyword is disabled and the number
        // is 1.
        EXPECT_EQ(m->IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF"), p.highlightsOff);
        EXPECT_EQ(m->GetFloat("_SpecularHighlights"), p.highlightsOff ? 0 : 1);
    }
    EXPECT_EQ(ShaderOf(carChassis), p.car);
    EXPECT_EQ(ShaderOf(lorryChassis), p.lorry);
    EXPECT_EQ(ShaderOf(towedChassis), p.towed);
    EXPECT_EQ(ShaderOf(towedPanel), p.towed);
    EXPECT_EQ(ShaderOf(trailerBody), p.trailer);
    EXPECT_EQ(ShaderOf(trailerDoor), p.trailer);
    EXPECT_EQ(ShaderOf(asphalt.get()), p.road);
    EXPECT_EQ(Prefs::Quality(), p.saved);
}

// Low is the row where the objects differ: the lorry keeps Standard while its trailer drops to the
// legacy shader, and the player's trailer and the road use the mobile one. Medium and High differ
// only in level and saved name.
INSTANTIATE_TEST_SUITE_P(
    Presets, EveryPreset,
    ::testing::Values(PresetCase{"QualityLow", 0, true, "Legacy Shaders/Diffuse", "Standard",
                                 "Legacy Shaders/Diffuse", "Mobile/Diffuse", "Mobile/Diffuse",
                                 "Low"},
                      PresetCase{"QualityMedium", 3, false, "Standard", "Standard", "Standard",
                                 "Standard", "Standard (Specular setup)", "Medium"},
                      PresetCase{"QualityHigh", 6, false, "Standard", "Standard", "Standard",
                                 "Standard", "Standard (Specular setup)", "High"}),
    [](const auto& param) { return std::string(param.param.preset); });

// Low enables a keyword on the material, and a change of shader alone need not undo it. High has
// to clear the keyword and restore the number itself.
TEST_F(QualityPresets, LowThenHighTurnsTheHighlightsAndTheRoadBack) {
    SettingMenuButtons::SetQuality("QualityLow");
    SettingMenuButtons::SetQuality("QualityHigh");
    EXPECT_FALSE(body->IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF"));
    EXPECT_EQ(body->GetFloat("_SpecularHighlights"), 1);
    EXPECT_EQ(ShaderOf(asphalt.get()), "Standard (Specular setup)");
}

// Level and saved name are set to Medium's values first, so any effect of Low would be visible.
// Without the truck the preset must stop before its first change, or the saved name and the scene
// would disagree.
TEST_F(QualityPresets, WithoutThePlayersTruckNothingChangesAndNothingIsSaved) {
    Prefs::SetQuality("Medium");
    QualitySettings::SetQualityLevel(3);
    Destroy(truck);
    // The frame lets the destruction finish before the preset looks for the truck. Only the road's
    // material is read afterwards, because the truck's own may be gone with it.
    Step();
    SettingMenuButtons::SetQuality("QualityLow");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(ShaderOf(asphalt.get()), "Standard");
    EXPECT_EQ(Prefs::Quality(), "Medium");
}

// Here the truck is present, so the unknown name alone must stop the preset before it saves or
// changes a shader.
TEST_F(QualityPresets, AnUnknownPresetLeavesEverything) {
    Prefs::SetQuality("Medium");
    SettingMenuButtons::SetQuality("QualityUltra");
    EXPECT_EQ(Prefs::Quality(), "Medium");
    EXPECT_EQ(ShaderOf(body), "Standard");
}

// Unlike the truck, the player's trailer is optional. Its absence must not end the preset early,
// so the road, the traffic and the saved name are checked as well.
TEST_F(QualityPresets, WithoutAPlayerTrailerTheRestStillApplies) {
    Destroy(GameObject::FindWithTag("Trailer"));
    Step();
    SettingMenuButtons::SetQuality("QualityLow");
    EXPECT_EQ(ShaderOf(asphalt.get()), "Mobile/Diffuse");
    EXPECT_EQ(ShaderOf(carChassis), "Legacy Shaders/Diffuse");
    EXPECT_EQ(Prefs::Quality(), "Low");
}

// Registering the menu types also installs the preset handler. The driving scene can then apply a
// preset through that pointer without depending on the menu class.
TEST_F(QualityPresets, IsTheHandlerTheDrivingSceneCalls) {
    ComponentRegistry registry;
    RegisterMenusTypes(registry);
    QualityPresetHandler apply = GetQualityPresetHandler();
    ASSERT_NE(apply, nullptr);
    apply("QualityMedium");
    EXPECT_EQ(Prefs::Quality(), "Medium");
}

}  // namespace
}  // namespace lh::test
