// What the weather and the navigation map look like on the screen: the map's flat colours,
// the route and the arrow; wet roads darker than dry ones; a flash that lights the scene;
// drops on a windscreen; bolts that show through the fog.
#include <cmath>

#include "engine/core/layers.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/procedural_mesh.hpp"
#include "engine/render/shader.hpp"
#include "platform/spline/spline.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/app/frontend_fixture.hpp"

namespace lh::test {
namespace {

struct Rgb {
    int r, g, b;
    // Overall brightness from 0 to 765, for checks where the hue does not matter.
    int sum() const { return r + g + b; }
};

Rgb At(const app::Pixels& p, int x, int y) {
    const uint8_t* px = p.At(x, y);
    return {px[0], px[1], px[2]};
}

class WeatherRender : public FrontendFixture {
  protected:
    // The position is the centre of the box and the size its full edge lengths, so the top lies at
    // at.y + size.y / 2.
    GameObject* Box(const char* name, Vector3 at, Vector3 size, std::shared_ptr<Material> m,
                    int layer = 0) {
        GameObject* box = Make(name);
        box->layer = layer;
        box->transform().SetPosition(at);
        box->AddComponent<MeshFilter>()->mesh = MakeBox(size);
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        return box;
    }
    // Makes a new material on every call, so changing one object's settings leaves the others
    // alone.
    static std::shared_ptr<Material> Colour(Color c, const char* shader = "Standard") {
        auto m = std::make_shared<Material>(Shader::Find(shader));
        m->SetColor(c);
        return m;
    }
    Camera* LookingAhead() {
        GameObject* cam = Make("Main Camera");
        cam->tag = "MainCamera";
        return cam->AddComponent<Camera>();
    }
};

// From 60 m up, looking straight down: a road across grass, the route along it, the truck.
class NavigationMap : public WeatherRender {
  protected:
    // In a picture 180 pixels high with a 60 degree vertical view, the ground 60 m below shows at
    // about 2.6 pixels per metre. The 15 m road then reaches about 19 pixels to each side of the
    // centre, which is why the tests look for road at 16 and for grass at 60.
    void MakeMap() {
        GameObject* cam = Make("NavigationCamera");
        cam->transform().SetPosition(Vector3(0, 60, 0));
        cam->transform().SetRotation(Euler(90, 0, 0));
        camera = cam->AddComponent<Camera>();
        Box("Grass", {0, -1, 0}, {400, 2, 400}, Colour({0.3f, 0.5f, 0.2f, 1}), Layers::kTerrain);
        // The top of the road is at y = 0.02 and the grass ends at y = 0, so the road wins the
        // depth test without flicker.
        Box("Road", {0, 0.01f, 0}, {15, 0.02f, 400}, Colour({0.8f, 0.1f, 0.1f, 1}), Layers::kRoad);
        GameObject* route = Make("NavigationPath");
        GameObject* piece = Make("BerlinExit", route);
        for (int i = 0; i < 4; ++i) {
            // Four nodes named 0 to 3, at z = 0, 15, 30 and 45, so the route starts at the centre
            // of the picture and runs up.
            Make(std::to_string(i).c_str(), piece)->transform().SetPosition({0, 0, 15.0f * i});
        }
        piece->AddComponent<Spline>();
        // The truck gets no mesh, so a bright green mark near it has to come from the map drawing
        // and not from the vehicle.
        GameObject* truck = Make("Renault");
        truck->tag = "Player";
        truck->AddComponent<Rigidbody>();
        truck->AddComponent<VehicleController>();
        truck->transform().SetPosition({0, 0, -25});
    }
    Camera* camera = nullptr;
};

TEST_F(NavigationMap, RoadsBrightOnDarkGroundTheRouteHighlightedTheTruckAnArrow) {
    MakeMap();
    // Set on the camera and not on the materials, so the same scene without this call keeps its
    // own colours, as the next test checks.
    camera->SetReplacementShader(Shader::Find("Hidden/Navigation Map"), "RenderType");
    const app::Pixels map = Render();
    // Screen up is +z (north): the route runs up from the middle, the truck sits below it.
    const Rgb ground = At(map, kWidth / 2 - 60, kHeight / 2);
    const Rgb road = At(map, kWidth / 2 + 16, kHeight / 2 - 50);  // beside the route ribbon
    const Rgb route = At(map, kWidth / 2, kHeight / 2 - 30);
    EXPECT_LT(ground.sum(), 90) << "dark ground";
    EXPECT_GT(road.sum(), 550) << "bright roads";
    // The road's material has red at 0.8 and blue at 0.1; nearly equal channels show that the
    // map's colour has replaced it.
    EXPECT_NEAR(road.r, road.b, 25) << "in the map's grey, not the road's own red";
    EXPECT_GT(route.b, 200) << "the route in blue";
    EXPECT_LT(route.r, 100);
    // The arrow at the truck, above the road.
    int arrow = 0;
    // Rows count downwards, so this strip of the centre column lies south of the middle, towards
    // the truck at z = -25. Each pixel that is clearly green adds one.
    for (int y = kHeight / 2 + 10; y < kHeight / 2 + 60; ++y) {
        const Rgb c = At(map, kWidth / 2, y);
        arrow += c.g > 200 && c.r < 150 && c.b < 100;
    }
    EXPECT_GT(arrow, 5);
}

TEST_F(NavigationMap, WithoutTheReplacementShaderTheViewKeepsItsMaterials) {
    MakeMap();
    const app::Pixels plain = Render();
    const Rgb road = At(plain, kWidth / 2 + 16, kHeight / 2 - 50);
    const Rgb grass = At(plain, kWidth / 2 - 60, kHeight / 2);
    EXPECT_GT(road.r, road.g + 15) << "the road's own red";
    EXPECT_GT(grass.g, grass.r) << "the grass's own green";
    int arrow = 0;
    // Searches the full height of the column, since here no arrow may appear at any place.
    for (int y = 0; y < kHeight; ++y) {
        const Rgb c = At(plain, kWidth / 2, y);
        arrow += c.g > 200 && c.r < 150 && c.b < 100;
    }
    EXPECT_EQ(arrow, 0) << "the route and the arrow are the map's alone";
}

// The same road lit by the sky only, dry and then with the gloss of full rain.
TEST_F(WeatherRender, AWetRoadIsDarkerThanADryOne) {
    LookingAhead();
    auto asphalt = Colour({0.5f, 0.5f, 0.52f, 1}, "Standard (Specular setup)");
    asphalt->SetFloat("_GlossMapScale", 0.7f);
    asphalt->SetFloat("_OcclusionStrength", 0.5f);
    // The slab's top is at y = -1.45 and runs from z = 3 to 13. In a 180 pixel high picture the
    // row 20 above the bottom meets it at about z = 3.2, just past the near edge, so moving the
    // slab or the row can miss the road.
    Box("Road", {0, -1.5f, 8}, {6, 0.1f, 10}, asphalt);
    RenderSettings::ambientLight = Color{0.8f, 0.8f, 0.8f, 1};
    RenderSettings::fog = false;
    const Rgb dry = At(Render(), kWidth / 2, kHeight - 20);
    // Changes the same material between two renders, so light, camera and shape stay equal and the
    // difference comes from these two values.
    asphalt->SetFloat("_GlossMapScale", 0.9f);
    asphalt->SetFloat("_OcclusionStrength", 0.2f);
    const Rgb wet = At(Render(), kWidth / 2, kHeight - 20);
    // Asks for at least 5 percent less, so a rounding difference of a step or two does not count
    // as wet.
    EXPECT_LT(wet.sum(), dry.sum() * 0.95) << dry.sum() << " dry, " << wet.sum() << " wet";
}

TEST_F(WeatherRender, ALightningFlashLightsTheSceneAndTheSky) {
    LookingAhead();
    Box("Box", {0, 0, 6}, {2, 2, 2}, Colour({0.6f, 0.6f, 0.6f, 1}));
    GameObject* sun = Make("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->GetComponent<Light>()->intensity = 0;  // a dark stormy day
    RenderSettings::ambientLight = Color{0.1f, 0.1f, 0.1f, 1};
    RenderSettings::fog = false;
    const app::Pixels before = Render();
    // A second directional light beside the sun, which stays at intensity 0. The flash has to
    // count even though another light of its type is already there.
    GameObject* bolt = Make("Ligtning");
    auto* flash = bolt->AddComponent<Light>();
    flash->type = LightType::Directional;
    flash->intensity = 0.6f;
    const app::Pixels during = Render();
    EXPECT_GT(At(during, kWidth / 2, kHeight / 2).sum(),
              At(before, kWidth / 2, kHeight / 2).sum() + 90);
    EXPECT_GT(At(during, 5, 5).sum(), At(before, 5, 5).sum() + 40) << "the sky too";
}

TEST_F(WeatherRender, DropsSpeckleTheWindscreenAndTheirAlphaThinsThem) {
    LookingAhead();
    // Large enough to fill the view behind the glass. Shown as given, 0.05 is about 13 per channel
    // or 38 in sum, under the limit of 60 for dark.
    Box("Wall", {0, 0, 10}, {30, 30, 1}, Colour({0.05f, 0.05f, 0.05f, 1}, "Unlit/Color"));
    auto drops = Colour({1, 1, 1, 1}, "Legacy Shaders/Transparent/Diffuse");
    drops->SetFloat("_RainDrops", 12);
    Box("Rain", {0, 0, 1.2f}, {1.6f, 1.0f, 0.01f}, drops);
    RenderSettings::ambientLight = Color{1, 1, 1, 1};
    RenderSettings::fog = false;
    // Returns the dark pixels and hands the lit ones back through the reference, which it clears
    // first. The window of 120 by 60 pixels lies within the pane; pixels with sums from 60 to 300
    // count as neither.
    const auto speckle = [&](const app::Pixels& p, int& lit) {
        lit = 0;
        int dark = 0;
        for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y) {
            for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x) {
                const int s = At(p, x, y).sum();
                lit += s > 300;
                dark += s < 60;
            }
        }
        return dark;
    };
    int litFull = 0, litThin = 0;
    const int darkFull = speckle(Render(), litFull);
    EXPECT_GT(litFull, 300) << "drops";
    EXPECT_GT(darkFull, 2000) << "clear glass between them";
    // With plain blending, white at alpha 0.2 adds at most 0.2 * 765 = 153 to the sum, so most
    // drops should fall below the limit of 300.
    drops->SetColor(Color{1, 1, 1, 0.2f});
    speckle(Render(), litThin);
    EXPECT_LT(litThin, litFull / 2) << "a thin film after the blades have passed";
}

TEST_F(WeatherRender, BoltsShowThroughTheFog) {
    LookingAhead();
    // At 200 m the bolt is four times as far as the end of the fog. An ordinary surface there
    // would take on the fog colour, a sum of about 230, far from the 600 asked for below.
    Box("Bolt", {0, 0, 200}, {10, 60, 1}, Colour({0.85f, 0.9f, 1, 1}, "Particles/Additive"));
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 50;
    RenderSettings::fogColor = Color{0.3f, 0.3f, 0.3f, 1};
    const Rgb bolt = At(Render(), kWidth / 2, kHeight / 2);
    EXPECT_GT(bolt.sum(), 600);
}

}  // namespace
}  // namespace lh::test
