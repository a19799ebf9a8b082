/*
 * Builds small scenes, renders them and checks a few pixels of the picture, with one last test
 * that looks at the font atlas directly. Scenes with a box start from MakeStage; a test then
 * changes lights, materials, layers or the global RenderSettings and reads the result of Render
 * through At. Several tests render before and after a single change and compare the two, so the
 * order of the calls is part of the check. A render texture has to be drawn by its camera before a
 * later render can show it. Limits are loose where shading and the tone curve bend the colours.
 */
#include <cmath>

#include "app/longhaul/render/light_maths.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/procedural_mesh.hpp"
#include "engine/render/projector.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/frontend_fixture.hpp"

namespace lh::test {
namespace {

struct Rgb {
    int r, g, b;
};

// Takes the first three bytes of the pixel and leaves out what follows. The channels become ints,
// so sums and products such as dark.g * 2 can pass 255 without wrapping.
Rgb At(const app::Pixels& p, int x, int y) {
    const uint8_t* px = p.At(x, y);
    return {px[0], px[1], px[2]};
}

class RenderTest : public FrontendFixture {
  protected:
    // A camera at the origin looking along +Z, a red box 6 m ahead.
    void MakeStage(const char* shader = "Standard") {
        GameObject* cam = Make("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        GameObject* box = Make("Box");
        box->transform().SetPosition(Vector3(0, 0, 6));
        // A 2 m cube centred at z = 6 has its near face at z = 5. The fog distances and the
        // projector test count on those 5 m.
        box->AddComponent<MeshFilter>()->mesh = MakeBox(Vector3(2, 2, 2));
        auto material = std::make_shared<Material>(Shader::Find(shader));
        material->SetColor(Color{0.8f, 0.1f, 0.1f, 1});
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        // The renderer and the test share this one material, so a later change through boxMaterial
        // shows in the next render.
        boxMaterial = material;
    }
    // The light travels along (0, -0.45, 0.89) once normalised. The face towards the camera has
    // the normal (0, 0, -1), so the cosine there is about 0.89 and the face gets nearly the full
    // intensity.
    Light* AddSun(float intensity) {
        GameObject* sun = Make("Sun");
        // Shining down and forward, onto the face the camera sees.
        sun->transform().SetRotation(LookRotation(Vector3(0, -0.5f, 1)));
        auto* light = sun->AddComponent<Light>();
        light->type = LightType::Directional;
        light->intensity = intensity;
        return light;
    }

    // Belongs to its game object, not to the test. It is null until MakeStage runs and must not be
    // used after that object is destroyed.
    Camera* camera = nullptr;
    std::shared_ptr<Material> boxMaterial;
};

TEST_F(RenderTest, SkyColourFillsWhatNoObjectCovers) {
    MakeStage();
    RenderSettings::fog = false;
    const auto pixels = Render();
    // The top row looks 30 degrees up: clear daytime blue from the default sky tint, through
    // the tone curve.
    const Rgb sky = At(pixels, 5, 2);
    // The tint goes from bytes to the 0 to 1 range for the curve and back again, so the expected
    // colour follows any change to ToneMap.
    const glm::vec3 blue = app::ToneMap(glm::vec3(115, 158, 219) / 255.0f) * 255.0f;
    // Four steps of 255 leave room for the slight gradient and rounding of a real sky pixel.
    EXPECT_NEAR(sky.r, blue.x, 4);
    EXPECT_NEAR(sky.g, blue.y, 4);
    EXPECT_NEAR(sky.b, blue.z, 4);
}

TEST_F(RenderTest, SolidColourCameraClearsToItsBackground) {
    MakeStage();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color{0, 1, 0, 1};
    const Rgb corner = At(Render(), 2, 2);
    // Exact values, unlike the sky: a background of 0 and 1 has to arrive as 0 and 255.
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.g, 255);
    EXPECT_EQ(corner.b, 0);
}

TEST_F(RenderTest, SunLightsTheObjectAboveItsAmbientLook) {
    MakeStage();
    RenderSettings::fog = false;
    // Rendered before AddSun, so this pixel holds the ambient light alone and serves as the base
    // for the comparison below.
    const Rgb dark = At(Render(), kWidth / 2, kHeight / 2);
    AddSun(1.2f);
    const Rgb lit = At(Render(), kWidth / 2, kHeight / 2);
    // The material's red is eight times its green. Asking for a factor of two leaves room for the
    // tone curve, which brings strong channels closer together.
    EXPECT_GT(dark.r, dark.g * 2) << "the box is red under ambient light alone";
    EXPECT_GT(lit.r, dark.r + 40) << "and clearly brighter in the sun";
    EXPECT_GT(lit.r, lit.g * 2);
}

TEST_F(RenderTest, CullingMaskHidesLayersTheCameraDoesNotSee) {
    MakeStage();
    RenderSettings::fog = false;
    GameObject::Find("Box")->layer = 5;
    // Bit n of the mask stands for layer n, so this clears bit 5 and keeps the others. The box
    // alone was moved to that layer.
    camera->cullingMask = ~(1u << 5);
    const Rgb centre = At(Render(), kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.b, centre.r) << "sky where the box would be";
}

TEST_F(RenderTest, FogPullsDistantObjectsToTheFogColour) {
    MakeStage();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // Linear fog from 0 to 5.5 m leaves a surface at 5 m with (5.5 - 5) / 5.5, about 9 percent, of
    // its own colour. The red of the box almost vanishes and the blue of the fog takes over.
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 5.5f;  // the box face at 5 m is almost all fog
    RenderSettings::fogColor = Color{0, 0, 1, 1};
    const Rgb centre = At(Render(), kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.b, 150);
    EXPECT_LT(centre.r, 60);
}

TEST_F(RenderTest, ACamerasOwnLightingStaysWithThatCamera) {
    MakeStage();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 5.5f;
    RenderSettings::fogColor = Color{0, 0, 1, 1};
    // A map camera drawing into its texture without fog, as the menu map does.
    auto* map = Make("Map")->AddComponent<Camera>();
    map->targetTexture = std::make_shared<RenderTexture>("Map", 32, 32);
    // Starts as true so that the check below fails if the post-render listener is never called.
    bool fogDuringMap = true;
    map->onPreRender.AddListener([&](Camera&) { RenderSettings::fog = false; });
    // Reads the flag before putting it back: the other way round it would report true whatever the
    // map was drawn with. Restoring it here is what gives the screen camera its fog.
    map->onPostRender.AddListener([&](Camera&) {
        fogDuringMap = RenderSettings::fog;
        RenderSettings::fog = true;
    });
    camera->depth = 1;  // the map camera's view is taken first
    const Rgb centre = At(Render(), kWidth / 2, kHeight / 2);
    EXPECT_FALSE(fogDuringMap);
    EXPECT_GT(centre.b, 150) << "the screen camera still draws in fog";
    EXPECT_LT(centre.r, 60);
    EXPECT_EQ(map->totalRenders, 1u) << "one render counted once";
}

TEST_F(RenderTest, CheapDiffuseVariantsDrawLikeTheStandardOneWithoutHighlights) {
    for (const char* shader :
         {"Standard", "Mobile/Diffuse", "Legacy Shaders/Diffuse", "Standard (Specular setup)"}) {
        SCOPED_TRACE(shader);
        // ADD_FAILURE does not leave the test, so the loop records the missing shader and goes on
        // to the next name without building a stage from a null shader.
        if (!Shader::Find(shader)) {
            ADD_FAILURE() << "the engine does not know the shader";
            continue;
        }
        MakeStage(shader);
        AddSun(1);
        RenderSettings::fog = false;
        const Rgb centre = At(Render(), kWidth / 2, kHeight / 2);
        EXPECT_GT(centre.r, centre.g * 2);
        EXPECT_GT(centre.r, 60);
        // Walks a copy of the root list, since destroying objects may change the list itself. The
        // step after it lets the old stage go before the next round adds another camera, box and
        // sun; leftovers would add their light to the next picture.
        for (GameObject* root : std::vector<GameObject*>(scene->roots())) Destroy(root);
        Step();
    }
}

TEST_F(RenderTest, ProjectorLaysAPoolOfLightInsideItsFrustumOnly) {
    MakeStage();
    RenderSettings::fog = false;
    // Low ambient light on a nearly white box leaves enough headroom for the pool to add more than
    // 80 to red.
    RenderSettings::ambientLight = Color{0.05f, 0.05f, 0.05f, 1};
    boxMaterial->SetColor(Color{0.9f, 0.9f, 0.9f, 1});
    const int cx = kWidth / 2, cy = kHeight / 2;
    // In a picture 180 pixels high with a 60 degree vertical view, 1 m at 5 m distance is about 31
    // pixels. The offset of 22 is then about 0.7 m from the middle, while the face reaches to 1 m.
    const int edge = cx + 22;  // still on the box face, outside the pool
    const Rgb before = At(Render(), cx, cy);

    // The lamp keeps its default place and direction, the same as the camera's, so its pool falls
    // on the centre of the picture.
    GameObject* lamp = Make("Projector");
    auto* projector = lamp->AddComponent<Projector>();
    projector->material = std::make_shared<Material>(Shader::Find("Projector/Light"));
    projector->material->SetColor(Color{1, 0.9f, 0.6f, 1});
    projector->fieldOfView = 8;  // a pool about 0.35 m wide on the box face 5 m ahead
    projector->farClipPlane = 30;
    // The whole picture is kept because two pixels of the same render are compared.
    const auto lit = Render();
    EXPECT_GT(At(lit, cx, cy).r, before.r + 80) << "the pool lights the middle of the face";
    EXPECT_NEAR(At(lit, edge, cy).r, before.r, 3) << "but not the face beyond the frustum";

    GameObject::Find("Box")->layer = 4;
    projector->ignoreLayers = 1u << 4;
    EXPECT_NEAR(At(Render(), cx, cy).r, before.r, 3) << "an ignored layer stays dark";
    // The projector must reach the box again here. If the layer were still ignored, the last check
    // would pass without the culling mask doing anything.
    projector->ignoreLayers = 0;
    lamp->layer = 5;
    camera->cullingMask = ~(1u << 5);
    EXPECT_NEAR(At(Render(), cx, cy).r, before.r, 3)
        << "a camera that does not see the projector's layer draws no pool";
}

TEST_F(RenderTest, MeshesShowTheirImageAndRenderTextures) {
    MakeStage("Unlit/Texture");
    // White leaves the texture's colours unchanged where the shader multiplies the two.
    boxMaterial->SetColor(Color{1, 1, 1, 1});
    auto image = std::make_shared<Texture>("Blue", 2, 2);
    // Four pixels of four bytes each, red, green, blue and alpha, to match the 2 by 2 size.
    image->pixels = {20, 40, 230, 255, 20, 40, 230, 255, 20, 40, 230, 255, 20, 40, 230, 255};
    boxMaterial->SetMainTexture(image);
    const Rgb blue = At(Render(), kWidth / 2, kHeight / 2);
    EXPECT_LT(blue.r, 40);
    EXPECT_GT(blue.b, 200) << "the image's pixels, not a tint";

    // A second camera paints its target green; the box wears that target.
    GameObject* mirror = Make("Mirror");
    // From 50 m up and looking along +Z, this camera has the box far below its view, so its target
    // holds nothing but the green background.
    mirror->transform().SetPosition(Vector3(0, 50, 0));
    auto* mirrorCamera = mirror->AddComponent<Camera>();
    auto target = std::make_shared<RenderTexture>("Mirror", 64, 64);
    mirrorCamera->targetTexture = target;
    mirrorCamera->clearFlags = CameraClearFlags::SolidColor;
    mirrorCamera->backgroundColor = Color{0, 1, 0, 1};
    boxMaterial->SetMainTexture(target);
    Render();  // the target exists once its camera has drawn
    const Rgb green = At(Render(), kWidth / 2, kHeight / 2);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 40);
    EXPECT_LT(green.b, 40);

    // The camera that draws into the target sees the box too: it must not sample its own
    // target while drawing it, and the screen still shows the target.
    mirror->transform().SetPosition(Vector3(0, 0, 0));
    // Renders twice again: the second picture shows the target after the camera has drawn it at
    // least once from its new place.
    Render();
    EXPECT_GT(At(Render(), kWidth / 2, kHeight / 2).g, 200);
}

TEST_F(RenderTest, UiPanelShowsAEuroAmount) {
    ASSERT_TRUE(frontend) << "fixture";
    GameObject* ui = Make("UI");
    ui->AddComponent<RectTransform>();
    ui->AddComponent<Canvas>();
    GameObject* panel = Make("Panel", ui);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->sizeDelta = Vector2(640, 360);  // the left half of the 1280x720 canvas, at the centre
    rt->SetAnchoredPosition(Vector2(-320, 0));
    panel->AddComponent<Image>()->color = Color{0.1f, 0.1f, 0.15f, 1};
    GameObject* label = Make("Balance", panel);
    auto* lrt = label->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the label over the whole panel, so
    // the text is centred in it.
    lrt->anchorMin = Vector2(0, 0);
    lrt->anchorMax = Vector2(1, 1);
    lrt->sizeDelta = Vector2(0, 0);
    auto* text = label->AddComponent<Text>();
    text->text = "<color=yellow>€</color> 1,250";
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color{1, 1, 1, 1};

    const auto pixels = Render();
    int dark = 0, yellow = 0, white = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth / 2; ++x) {
            const Rgb c = At(pixels, x, y);
            // The panel's 0.1, 0.1, 0.15 comes to about 26, 26, 38 and counts as dark. Yellow and
            // white differ by blue alone, and blended glyph edges can fall into none of the three
            // groups.
            if (c.r < 40 && c.g < 40 && c.b < 50) ++dark;
            if (c.r > 200 && c.g > 200 && c.b < 80) ++yellow;
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
        }
    }
    EXPECT_GT(dark, kWidth * kHeight / 4) << "the panel covers the left half";
    EXPECT_GT(yellow, 20) << "the euro sign in its rich-text colour";
    EXPECT_GT(white, 20) << "the amount";
    // The right half is untouched by the panel: the camera-less scene is black.
    EXPECT_EQ(At(pixels, kWidth - 5, kHeight / 2).r, 0);
}

TEST_F(RenderTest, ARoundMaskShowsItsRenderTextureAsACircle) {
    auto* view = Make("NavCam")->AddComponent<Camera>();
    view->targetTexture = std::make_shared<RenderTexture>("Nav", 32, 32);
    view->clearFlags = CameraClearFlags::SolidColor;
    view->backgroundColor = Color{0, 1, 0, 1};
    GameObject* ui = Make("UI");
    ui->AddComponent<RectTransform>();
    ui->AddComponent<Canvas>();
    GameObject* mask = Make("NavMask", ui);
    mask->AddComponent<RectTransform>()->sizeDelta = Vector2(400, 400);  // 100 px on screen
    auto* round = mask->AddComponent<Image>();
    round->sprite = "Nav/Round";
    // Almost transparent, so the mask's own image adds next to nothing to the picture while its
    // round shape still has to clip the child.
    round->color = Color{0, 0, 0, 0.01f};
    mask->AddComponent<Mask>();
    GameObject* masked = Make("Masked", mask);
    auto* mrt = masked->AddComponent<RectTransform>();
    mrt->anchorMin = Vector2(0, 0);
    mrt->anchorMax = Vector2(1, 1);
    mrt->sizeDelta = Vector2(0, 0);
    masked->AddComponent<RawImage>()->texture = view->targetTexture;

    Render();  // the texture exists once its camera has drawn
    const auto pixels = Render();
    // The mask is 100 pixels wide, so its circle has a radius of 50. A point 45 to the right is
    // inside; one at (47, 47) is about 66 from the centre, outside the circle though still within
    // the square.
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_GT(At(pixels, cx, cy).g, 200) << "the view in the middle";
    EXPECT_GT(At(pixels, cx + 45, cy).g, 200) << "and out to the rim";
    EXPECT_LT(At(pixels, cx + 47, cy + 47).g, 40) << "but not in the mask's corners";
}

TEST_F(RenderTest, FontHasTheEuroSignAndKeepsNoCopyOfItsAtlasOrFile) {
    ImGuiIO& io = ImGui::GetIO();
    // Must stop the test when no font is loaded, as the next line reads the first entry.
    ASSERT_GT(io.Fonts->Fonts.Size, 0);
    // 0x20AC is the code point of the euro sign. The lookup without fallback gives null for a
    // missing glyph, where the ordinary one would return a substitute and hide the gap.
    EXPECT_NE(io.Fonts->Fonts[0]->FindGlyphNoFallback(0x20AC), nullptr);
    // The atlas lives in GL alone (UiPanelShowsAEuroAmount sees it drawn), the font file is
    // let go once built: together some ten megabytes.
    EXPECT_EQ(io.Fonts->TexPixelsAlpha8, nullptr);
    EXPECT_EQ(io.Fonts->TexPixelsRGBA32, nullptr);
    for (const ImFontConfig& c : io.Fonts->ConfigData) EXPECT_EQ(c.FontData, nullptr);
}

}  // namespace
}  // namespace lh::test
