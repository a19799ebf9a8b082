// The gathering of a frame, tested without a window or GL context: the frame holds the
// engine's own textures, and the renderer makes their GL copies when it draws.
#include "app/longhaul/render/frame_builder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/procedural_mesh.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "support/scene_fixture.hpp"

// Nothing on the gathering's side may bring GL in.
#ifdef EPOXY_GL_H
#error "the frame gathering includes GL"
#endif

namespace lh::test {
namespace {

struct TextureCase {
    std::string name;
    // Gives the box's material its textures; returns the one expected as "_MainTex".
    std::function<std::shared_ptr<Texture>(Material&)> dress;
    bool mainIsImage;   // held as the main texture
    bool mainIsTarget;  // held as a camera target, by identity
    bool hasDetail;
};

std::shared_ptr<Texture> Image(const char* name) {
    auto image = std::make_shared<Texture>(name, 1, 1);
    image->pixels = {20, 40, 230, 255};
    return image;
}

class FrameBuilderTest : public SceneFixture {
  protected:
    FrameBuilderTest() {
        Make("Main Camera")->AddComponent<Camera>();
        GameObject* box = Make("Box");
        box->transform().SetPosition(Vector3(0, 0, 6));
        box->AddComponent<MeshFilter>()->mesh = MakeBox(Vector3(2, 2, 2));
        material = std::make_shared<Material>(Shader::Find("Standard"));
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }

    const app::MaterialParams& BoxMaterial() {
        builder.Build(*scene, frame, 320, 0);
        EXPECT_EQ(frame.items.size(), 1u);
        EXPECT_EQ(frame.screenCameras.size(), 1u);
        static const app::MaterialParams none;
        return frame.items.empty() ? none : frame.items.front().material;
    }

    std::shared_ptr<Material> material;
    app::FrameBuilder builder;
    app::FrameData frame;
};

class FrameTextures : public FrameBuilderTest, public ::testing::WithParamInterface<TextureCase> {};

TEST_P(FrameTextures, HoldsTheEngineTexturesWithoutGl) {
    const TextureCase& c = GetParam();
    const std::shared_ptr<Texture> main = c.dress(*material);
    const app::MaterialParams& params = BoxMaterial();
    EXPECT_EQ(params.mainTexture, c.mainIsImage ? main.get() : nullptr);
    EXPECT_EQ(params.mainTarget, c.mainIsTarget ? reinterpret_cast<uintptr_t>(main.get()) : 0u);
    EXPECT_EQ(params.detailTexture,
              c.hasDetail ? material->GetTexture("_DetailAlbedoMap").get() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FrameTextures,
    ::testing::Values(
        TextureCase{"Untextured", [](Material&) { return nullptr; }, false, false, false},
        TextureCase{"Image",
                    [](Material& m) {
                        auto image = Image("Blue");
                        m.SetMainTexture(image);
                        return image;
                    },
                    true, false, false},
        TextureCase{"ImageAndDetail",
                    [](Material& m) {
                        auto image = Image("Blue");
                        m.SetMainTexture(image);
                        m.SetTexture("_DetailAlbedoMap", Image("Grain"));
                        return image;
                    },
                    true, false, true},
        TextureCase{"CameraTarget",
                    [](Material& m) {
                        auto target = std::make_shared<RenderTexture>("Mirror", 64, 64);
                        m.SetMainTexture(target);
                        return std::static_pointer_cast<Texture>(target);
                    },
                    false, true, false},
        // A paint is one colour: it tints the material and is no texture at draw time.
        TextureCase{"FlatPaint",
                    [](Material& m) {
                        auto paint = std::make_shared<Texture>("Red", 1, 1);
                        paint->color = Color{1, 0, 0, 1};
                        m.SetMainTexture(paint);
                        return paint;
                    },
                    false, false, false}),
    [](const ::testing::TestParamInfo<TextureCase>& p) { return p.param.name; });

// A new texture on the material reaches the next frame: the gathered values follow the
// material's version, not a copy taken once.
TEST_F(FrameBuilderTest, FollowsATextureChangedBetweenFrames) {
    auto first = Image("First");
    material->SetMainTexture(first);
    EXPECT_EQ(BoxMaterial().mainTexture, first.get());
    auto second = Image("Second");
    material->SetMainTexture(second);
    EXPECT_EQ(BoxMaterial().mainTexture, second.get());
}

}  // namespace
}  // namespace lh::test
