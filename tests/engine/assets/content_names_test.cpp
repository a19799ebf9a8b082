/*
 * Checks that names used to look up content cannot point outside the content folder, and that
 * textures are built from JSON descriptions. The name rule is first tested directly as a table,
 * then through Resources::Load and Textures().Find. The texture tests install a loader, write
 * descriptions, look them up, and finish by taking their textures and the loader out again.
 */
#include <gtest/gtest.h>

#include "engine/assets/scene_manager.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/texture_loader.hpp"
#include "tests/engine/assets/asset_fixture.hpp"

namespace lh::test {
namespace {

// A good name is one or more non-empty parts joined by single forward slashes. Parts "." and ".."
// are refused wherever they stand, as are a leading slash, a backslash and a line break.
TEST(ContentNameTest, KeepsNamesInsideTheContentFolder) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"Truck/Volvo", true},
                 {"Trailer/CurtainSide", true},
                 {"Truck/Colors/Red", true},
                 {"Navigation", true},
                 {"", false},
                 {"/etc/passwd", false},
                 {"Truck/../../secret", false},
                 {"..", false},
                 {"Truck/./Volvo", false},
                 {"Truck//Volvo", false},
                 {"Truck\\Volvo", false},
                 {"Truck/Vol\nvo", false}};
    for (const auto& c : cases) EXPECT_EQ(IsContentName(c.name), c.ok) << c.name;
}

using ContentLoadTest = AssetFixture;

TEST_F(ContentLoadTest, SavedNamesCannotLeaveTheContentFolder) {
    // Written beside the resources folder, exactly where "../secret" would lead, so a null result
    // means the name was refused and not that the file was absent.
    WriteContent("secret.json", R"({"objects": [{"name": "Secret"}]})");
    EXPECT_EQ(Resources::Load("../secret"), nullptr);
    EXPECT_EQ(Resources::Load("Truck/../../secret"), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("is not a resource name"), std::string::npos);
}

TEST_F(ContentLoadTest, TexturesComeFromTheirDescriptions) {
    InstallTextureLoader();
    WriteContent("textures/Truck/Colors/Red.json",
                 R"({"width": 2, "height": 4, "color": [0.5, 0.25, 0, 1]})");
    WriteContent("textures/Bad.json", R"({"color": "red"})");
    WriteContent("textures/escape.json", R"({"color": [1, 1, 1]})");
    const auto red = Textures().Find("Truck/Colors/Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->width, 2);
    EXPECT_EQ(red->height, 4);
    EXPECT_EQ(red->color, (Color{0.5f, 0.25f, 0, 1}));
    // Compares the handles, not the contents, so a second read of the file would fail here.
    EXPECT_EQ(Textures().Find("Truck/Colors/Red"), red) << "loaded once, then shared";
    EXPECT_EQ(Textures().Find("Truck/Colors/Grey"), nullptr) << "no paint, no texture";
    EXPECT_EQ(Textures().Find("Truck/Colors/../../../escape"), nullptr);
    // Checked before Bad is looked up, because that lookup logs. Up to here a missing description
    // and a refused name both give null without an error line.
    EXPECT_TRUE(errors.empty());
    const auto bad = Textures().Find("Bad");
    ASSERT_TRUE(bad) << "a bad colour keeps the default";
    EXPECT_EQ(errors.size(), 1u);
    // Grey and the refused name gave null, so just these two textures need removing.
    Textures().Remove("Truck/Colors/Red");
    Textures().Remove("Bad");
    Textures().SetLoader(nullptr);
}

TEST_F(ContentLoadTest, RenderTexturesAreDescribedByKind) {
    InstallTextureLoader();
    WriteContent("textures/Mirror.json",
                 R"({"kind": "RenderTexture", "width": 320, "height": 200})");
    WriteContent("textures/Huge.json", R"({"kind": "RenderTexture", "width": 100000})");
    WriteContent("textures/Odd.json", R"({"kind": "Cube"})");
    const auto mirror = Textures().Find("Mirror");
    ASSERT_TRUE(mirror);
    ASSERT_EQ(mirror->kind(), TextureKind::RenderTexture);
    EXPECT_EQ(mirror->width, 320);
    EXPECT_EQ(mirror->height, 200);
    const auto huge = Textures().Find("Huge");
    ASSERT_TRUE(huge);
    // The bad width is replaced without an error line, whereas the unknown kind below logs one and
    // falls back to a plain texture.
    EXPECT_EQ(huge->width, 256) << "an absurd size falls back to the default";
    EXPECT_TRUE(errors.empty());
    const auto odd = Textures().Find("Odd");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->kind(), TextureKind::Texture2D);
    EXPECT_EQ(errors.size(), 1u);
    for (const char* name : {"Mirror", "Huge", "Odd"}) Textures().Remove(name);
    Textures().SetLoader(nullptr);
}

}  // namespace
}  // namespace lh::test
