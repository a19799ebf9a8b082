/*
 * Checks when renderers share a material and when they get their own, and how materials, shaders
 * and shared assets are looked up and changed. A renderer holds shared pointers: material() and
 * materials() replace them with copies, while sharedMaterial() returns what is there. The
 * remaining tests use a Material, the shader lookup and an AssetLibrary without a scene.
 */
#include "engine/render/material.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh {
namespace {

using Materials = test::SceneFixture;

TEST_F(Materials, OwnCopyOnFirstAccessLeavesTheSharedOneAlone) {
    auto paint = std::make_shared<Material>();
    paint->name = "Paint";
    paint->SetColor({1, 0, 0, 1});
    auto* body = Make("Body")->AddComponent<MeshRenderer>();
    auto* head = Make("Head")->AddComponent<MeshRenderer>();
    body->SetSharedMaterial(paint);
    head->SetSharedMaterial(paint);

    // The copy takes the shared one's place in the renderer, so sharedMaterial() returns it too
    // from here on. `own` is a raw pointer into what the renderer holds and must not be used after
    // SetSharedMaterial() below lets the copy go.
    Material* own = body->material();
    ASSERT_NE(own, paint.get());
    EXPECT_EQ(own->name, "Paint (Instance)");
    EXPECT_EQ(own->color(), (Color{1, 0, 0, 1}));
    own->SetColor({0, 0, 1, 1});
    EXPECT_EQ(paint->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(head->sharedMaterial(), paint.get());
    EXPECT_EQ(body->material(), own);  // made once
    EXPECT_EQ(body->sharedMaterial(), own);

    // A change to the shared material shows on every renderer still using it.
    paint->SetShader(Shader::Find("Mobile/Diffuse"));
    EXPECT_EQ(head->sharedMaterial()->shader()->name(), "Mobile/Diffuse");
    // The copy took its shader when it was made, so a later change to the shared material does not
    // reach it.
    EXPECT_EQ(own->shader()->name(), "Standard");

    // Sharing again drops the copy.
    body->SetSharedMaterial(head->sharedMaterialPtr());
    EXPECT_FALSE(body->hasOwnMaterial());
    EXPECT_EQ(body->sharedMaterial(), paint.get());
}

TEST_F(Materials, RendererWithoutMaterialGivesNull) {
    auto* r = Make("Empty")->AddComponent<MeshRenderer>();
    // With nothing to copy, asking for an own material does not create one.
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_TRUE(r->materials().empty());
}

TEST_F(Materials, EveryMaterialSlotGetsItsOwnCopy) {
    auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
    auto* r = Make("Tile")->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({a, b});
    // One call copies both slots. The comparisons below are of pointers, not of contents.
    const auto& own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], a);
    EXPECT_NE(own[1], b);
}

TEST(Material, PropertiesKeywordsAndTextures) {
    Material m;
    EXPECT_EQ(m.shader(), Shader::Default());
    // A property that was never set reads as zero, not as an error.
    EXPECT_EQ(m.GetFloat("_GlossMapScale"), 0);
    EXPECT_EQ(m.GetColor("_EmisColor"), Color{});
    m.SetFloat("_GlossMapScale", 0.7f);
    m.SetColor("_EmisColor", {0.2f, 0.2f, 0.2f, 1});
    auto red = std::make_shared<Texture>("Truck/Colors/Red", 4, 4);
    m.SetTexture("_DetailAlbedoMap", red);
    EXPECT_EQ(m.GetFloat("_GlossMapScale"), 0.7f);
    EXPECT_EQ(m.GetTexture("_DetailAlbedoMap"), red);
    m.SetTexture("_DetailAlbedoMap", nullptr);  // "Grey": no detail map
    EXPECT_FALSE(m.HasProperty("_DetailAlbedoMap"));

    // Switching a keyword on and off ends in the state it began with, yet the version must have
    // grown: it tells of changes, not of a different state.
    const uint64_t before = m.version();
    m.EnableKeyword("_SPECULARHIGHLIGHTS_OFF");
    EXPECT_TRUE(m.IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF"));
    m.DisableKeyword("_SPECULARHIGHLIGHTS_OFF");
    EXPECT_FALSE(m.IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF"));
    EXPECT_GT(m.version(), before);
}

TEST(Shader, FindsTheGameShadersAndRefusesOthers) {
    for (const char* name :
         {"Standard", "Standard (Specular setup)", "Mobile/Diffuse", "Legacy Shaders/Diffuse"}) {
        ASSERT_NE(Shader::Find(name), nullptr) << name;
        EXPECT_EQ(Shader::Find(name)->name(), name);
    }
    // Names must match exactly, case included.
    EXPECT_EQ(Shader::Find("standard"), nullptr);
    EXPECT_EQ(Shader::Find(""), nullptr);

    std::vector<std::string> errors;
    // SetSink returns the sink it replaces. That one is put back before the checks, since this
    // lambda refers to the local `errors` and must not outlive it.
    auto old = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    Material m;
    // The misspelt name finds no shader, so null is passed in: the material stays on Standard and
    // one error is logged.
    m.SetShader(Shader::Find("Mobile/Difuse"));
    Log::SetSink(old);
    EXPECT_EQ(m.shader()->name(), "Standard");
    EXPECT_EQ(errors.size(), 1u);
}

TEST(AssetLibrary, SharesByNameAndUnloadsWhatNothingHolds) {
    AssetLibrary<Material> lib;
    int made = 0;
    lib.SetLoader([&](std::string_view name) {
        // Counts each run of the loader, so a second Find("Road") that leaves it at 1 was answered
        // from the library.
        ++made;
        auto m = std::make_shared<Material>();
        m->name = std::string(name);
        return name == "Missing" ? nullptr : m;
    });
    auto road = lib.Find("Road");
    EXPECT_EQ(lib.Find("Road"), road);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(lib.Find("Missing"), nullptr);
    EXPECT_EQ(lib.NameOf(road.get()), "Road");
    // The result is thrown away, which leaves the library as the only holder.
    lib.Find("Grass");
    EXPECT_EQ(lib.UnloadUnused(), 1u);  // Grass; Road is still held here
    EXPECT_TRUE(lib.Contains("Road"));
}

}  // namespace
}  // namespace lh
