#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/material.hpp"
#include "engine/render/material_loader.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/texture_loader.hpp"
#include "tests/engine/assets/asset_fixture.hpp"
#include "tests/support/case_name.hpp"

namespace lh::test {
namespace {

// The wall texture the towns use: a window with a sill under it, on plaster.
const std::filesystem::path kFacade =
    std::filesystem::path(LONGHAUL_SOURCE_DIR) / "content/textures/World/Facade.png";

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextureImage : public AssetFixture {
  protected:
    TextureImage() { InstallTextureLoader(); }
    ~TextureImage() override {
        Textures().Remove("Wall");
        Textures().SetLoader(nullptr);
    }
};

// The image's rows arrive lower row first, as the renderer takes them: the sill, low on the
// wall, is in the lower half, the glass above it.
TEST_F(TextureImage, ADescriptionGetsThePixelsOfItsImage) {
    WriteContent("textures/Wall.png", Bytes(kFacade));
    WriteContent("textures/Wall.json", R"({"image": "Wall.png", "color": [0.5, 0.5, 0.5]})");
    const auto wall = Textures().Find("Wall");
    ASSERT_TRUE(wall);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    ASSERT_EQ(wall->width, 64);
    ASSERT_EQ(wall->height, 64);
    ASSERT_EQ(wall->pixels.size(), 64u * 64u * 4u);
    const auto at = [&](float u, float v, int channel) {
        const int x = static_cast<int>(u * 64), y = static_cast<int>(v * 64);
        return static_cast<int>(wall->pixels[static_cast<size_t>((y * 64 + x) * 4 + channel)]);
    };
    // The sill is grey; the glass above it is blue.
    EXPECT_NEAR(at(0.35f, 0.28f, 0), at(0.35f, 0.28f, 2), 12) << "sill";
    EXPECT_GT(at(0.35f, 0.7f, 2), at(0.35f, 0.7f, 0) + 30) << "glass";
    EXPECT_EQ(at(0.1f, 0.1f, 3), 255);
}

struct BadImage {
    const char* name;
    const char* image;     // the description's "image"
    const char* contents;  // written as textures/<image> unless null
    const char* says;      // part of the one error line
};

class BadImages : public TextureImage, public ::testing::WithParamInterface<BadImage> {};

// A broken image costs the surface its pixels, not the game: one line, the flat colour.
TEST_P(BadImages, KeepTheFlatColourWithOneErrorLine) {
    const BadImage& c = GetParam();
    std::string contents = c.contents ? c.contents : "";
    if (contents == "truncated") contents = Bytes(kFacade).substr(0, 60);
    if (c.contents) WriteContent(std::string("textures/") + c.image, contents);
    WriteContent("textures/Wall.json",
                 std::string(R"({"image": ")") + c.image + R"(", "color": [0.25, 0.5, 0.75]})");
    const auto wall = Textures().Find("Wall");
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->pixels.empty());
    EXPECT_EQ(wall->color, (Color{0.25f, 0.5f, 0.75f, 1}));
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("textures/Wall.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadImages,
    ::testing::Values(BadImage{"missing", "Gone.png", nullptr, "Gone.png"},
                      BadImage{"not a png", "Wall.png", "GIF89a and then some", "Wall.png"},
                      BadImage{"truncated", "Wall.png", "truncated", "Wall.png"},
                      BadImage{"outside the folder", "../../secret.png", nullptr,
                               "must name a PNG file"}),
    [](const auto& c) { return CaseName(c.param.name); });

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

class SharedMaterialFile : public TextureImage {
  protected:
    SharedMaterialFile() { InstallMaterialLoader(); }
    ~SharedMaterialFile() override {
        Materials().Remove("Wall");
        Materials().SetLoader(nullptr);
    }
};

// A shared material names its textures and their tiling; one it cannot find costs that slot
// and one error line, and the rest of the material stands.
TEST_F(SharedMaterialFile, NamesItsTexturesAndTiling) {
    WriteContent("textures/Wall.png", Bytes(kFacade));
    WriteContent("textures/Wall.json", R"({"image": "Wall.png"})");
    WriteContent("materials/Wall.json", R"({"color": [0.5, 0.5, 0.5],
        "colors": {"_MainTex_ST": [4, 2, 0, 0]},
        "textures": {"_MainTex": "Wall", "_DetailAlbedoMap": "Nowhere"}})");
    const auto wall = Materials().Find("Wall");
    ASSERT_TRUE(wall);
    ASSERT_TRUE(wall->mainTexture());
    EXPECT_EQ(wall->mainTexture(), Textures().Find("Wall")) << "shared with everything naming it";
    EXPECT_FALSE(wall->mainTexture()->pixels.empty());
    EXPECT_EQ(wall->GetColor("_MainTex_ST"), (Color{4, 2, 0, 0}));
    EXPECT_EQ(wall->GetTexture("_DetailAlbedoMap"), nullptr);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("_DetailAlbedoMap"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace lh::test
