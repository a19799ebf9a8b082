#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/gltf_loader.hpp"
#include "engine/render/material.hpp"
#include "engine/render/material_loader.hpp"
#include "engine/render/mesh.hpp"
#include "tests/engine/assets/asset_fixture.hpp"
#include "tests/support/case_name.hpp"

namespace lh::test {
namespace {

// A .glb of one triangle per node: the JSON and the binary chunk, as a modelling tool writes
// them. `edit` may spoil the JSON before it is written.
template <class T, size_t N>
std::string Bytes(const T (&values)[N]) {
    // Taking the array by reference keeps its size, so sizeof covers the whole array: nine floats
    // give 36 bytes. The bytes are in the host's order while glTF is little-endian, so these tests
    // need a little-endian host.
    return std::string(reinterpret_cast<const char*>(values), sizeof values);
}

// 36 bytes of positions, then 8 of indices, 44 in all. The offsets and lengths in Glb() depend on
// this layout.
std::string OneTriangle() {
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t indices[] = {0, 1, 2, 0};  // padded to four bytes
    return Bytes(positions) + Bytes(indices);
}

// The default JSON describes OneTriangle(), so a different `bin` needs an `edit` that rewrites the
// accessors and buffer views to match. `bin` is written without padding and must already be a
// multiple of four bytes long.
std::string Glb(const std::function<void(nlohmann::json&)>& edit = {},
                const std::string& bin = OneTriangle()) {
    // The JSON library reads a braced list as an object when every element is a pair starting with
    // a string, and as an array otherwise; hence the extra braces round an array of one object.
    // Both nodes use mesh 0, so their vertices differ only by the nodes' transforms.
    nlohmann::json j = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes",
         {{{"name", "Body"}, {"mesh", 0}, {"translation", {1, 2, 3}}, {"children", {1}}},
          {{"name", "Door"}, {"mesh", 0}, {"scale", {2, 2, 2}}}}},
        {"meshes",
         {{{"primitives",
            {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
        {"materials",
         {{{"name", "Paint"},
           {"pbrMetallicRoughness",
            {{"baseColorFactor", {0.5, 0.25, 1, 1}},
             {"metallicFactor", 0.2},
             {"roughnessFactor", 0.3}}},
           {"emissiveFactor", {1, 0.5, 0}}}}},
        {"accessors",
         {{{"bufferView", 0},
           {"componentType", 5126},
           {"count", 3},
           {"type", "VEC3"},
           {"min", {0, 0, 0}},
           {"max", {1, 1, 0}}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
        {"buffers", {{{"byteLength", bin.size()}}}}};
    // Runs before the text is measured, so the lengths in the header stay right whatever the edit
    // changes.
    if (edit) edit(j);
    std::string text = j.dump();
    // Chunks are aligned to four bytes, and JSON is padded with spaces. The outer % 4 turns a pad
    // of 4 into none: 10 characters get 2 spaces, 12 get 0.
    text.append((4 - text.size() % 4) % 4, ' ');
    const auto u32 = [](uint32_t v) {
        std::string s(4, '\0');
        std::memcpy(s.data(), &v, 4);
        return s;
    };
    // 12 bytes of file header, then 8 bytes of length and type before each chunk. With the 44-byte
    // binary chunk that is 72 plus the JSON text.
    const uint32_t total = static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size());
    // The explicit length 4 keeps the zero byte at the end of the chunk type, which a string made
    // from the plain literal would lose.
    return "glTF" + u32(2) + u32(total) + u32(static_cast<uint32_t>(text.size())) + "JSON" + text +
           u32(static_cast<uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
}

class GltfLoaderTest : public AssetFixture {
  protected:
    GltfLoaderTest() {
        InstallMaterialLoader();
        InstallGltfLoader();
    }
    // The libraries outlive a test. The test's own pointers are gone by now, so its models can be
    // dropped; otherwise a later case that writes models/Bad.glb again could be given an earlier
    // case's mesh.
    ~GltfLoaderTest() override {
        Meshes().UnloadUnused();
        Materials().UnloadUnused();
    }

  public:
    // Public because the `plant` functions below are lambdas outside the class. The stream is a
    // temporary, so the file is closed by the end of the statement, before any lookup.
    void WriteBytes(const std::string& relative, const std::string& bytes) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(GltfLoaderTest, NodesBecomeMeshesInTheFilesSpaceAndMaterialsKeepTheirLook) {
    WriteBytes("models/Test/Tri.glb", Glb());
    const auto body = Meshes().Find("models/Test/Tri.glb#Body");
    const auto door = Meshes().Find("models/Test/Tri.glb#Door");
    ASSERT_TRUE(body && door);
    ASSERT_TRUE(body->IsValid());
    EXPECT_EQ(body->triangleCount(), 1u);
    EXPECT_EQ(body->vertices[1], Vector3(2, 2, 3)) << "the node's translation is applied";
    // Vertex 1 is (1, 0, 0). Scaled by 2 it is (2, 0, 0), and moved by (1, 2, 3) it is (3, 2, 3).
    // The other order would give (4, 4, 6).
    EXPECT_EQ(door->vertices[1], Vector3(3, 2, 3)) << "a child: its scale, then its parent's";
    ASSERT_EQ(body->normals.size(), 3u) << "normals made when the file has none";
    // The edges from vertex 0 run along +X and +Y, and their cross product is +Z.
    EXPECT_NEAR(body->normals[0].z, 1.0f, 1e-5f);

    const auto paint = Materials().Find("models/Test/Tri.glb#Paint");
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->color(), (Color{0.5f, 0.25f, 1, 1}));
    // Glossiness is the reverse of roughness: 1 - 0.3 = 0.7.
    EXPECT_NEAR(paint->GetFloat("_Glossiness"), 0.7f, 1e-5f);
    EXPECT_NEAR(paint->GetFloat("_Metallic"), 0.2f, 1e-5f);
    EXPECT_EQ(paint->GetColor("_EmissionColor"), (Color{1, 0.5f, 0, 1}));
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

struct BadModel {
    const char* name;
    const char* asked;  // a mesh name
    // Null when the case needs no file on disk.
    std::function<void(GltfLoaderTest&)> plant;
    const char* error;  // part of the error line
};

class GltfBadInputTest : public GltfLoaderTest, public ::testing::WithParamInterface<BadModel> {};

TEST_P(GltfBadInputTest, GivesOneClearLineAndABoxInstead) {
    const BadModel& c = GetParam();
    if (c.plant) c.plant(*this);
    const auto mesh = Meshes().Find(c.asked);
    ASSERT_TRUE(mesh) << "never nothing to draw";
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->triangleCount(), 12u) << "the unit box";
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // The expected text may be in any of the lines, since one bad file can lead to more than one.
    for (const auto& line : errors) found |= line.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << errors.front();
    // Counted before the second lookup, which must return the same pointer and add no line.
    const size_t lines = errors.size();
    EXPECT_EQ(Meshes().Find(c.asked), mesh) << "the box stands in from then on";
    EXPECT_EQ(errors.size(), lines) << "said once";
}

// Holds its own copy of the edit and builds the model only when the test calls it. Spoil(nullptr)
// gives an empty function, so Glb() writes the model unaltered.
const auto Spoil = [](std::function<void(nlohmann::json&)> edit) {
    return [edit](GltfLoaderTest& test) { test.WriteBytes("models/Bad.glb", Glb(edit)); };
};

// The changed counts work against the other numbers in Glb(): with 2 positions, index 2 is out of
// range; 3000 positions of 12 bytes need 36000 bytes, while the view has 36.
INSTANTIATE_TEST_SUITE_P(
    Models, GltfBadInputTest,
    ::testing::Values(
        BadModel{"missing file", "models/Nowhere.glb#Cab", nullptr,
                 "models/Nowhere.glb: no such file"},
        BadModel{
            "not a model", "models/Bad.glb#Cab",
            [](GltfLoaderTest& test) { test.WriteBytes("models/Bad.glb", "not a model at all"); },
            "models/Bad.glb: not a glTF binary"},
        BadModel{"cut short", "models/Bad.glb#Body",
                 [](GltfLoaderTest& test) {
                     // Leaves 24 of the 44 binary bytes. The JSON is whole, but the lengths in the
                     // headers now promise more than the file holds.
                     const std::string whole = Glb();
                     test.WriteBytes("models/Bad.glb", whole.substr(0, whole.size() - 20));
                 },
                 "models/Bad.glb"},
        BadModel{"no such node", "models/Bad.glb#Cab", Spoil(nullptr),
                 "models/Bad.glb: no node \"Cab\""},
        BadModel{"index past the vertices", "models/Bad.glb#Body",
                 Spoil([](nlohmann::json& j) { j["accessors"][0]["count"] = 2; }),
                 "node \"Body\": an index out of range"},
        BadModel{"accessor past its buffer", "models/Bad.glb#Body",
                 Spoil([](nlohmann::json& j) { j["accessors"][0]["count"] = 3000; }),
                 "node \"Body\": "},
        BadModel{"positions as matrices", "models/Bad.glb#Body",
                 Spoil([](nlohmann::json& j) { j["accessors"][0]["type"] = "MAT4"; }),
                 "node \"Body\": vertex data other than numbers of 3"},
        BadModel{"nodes in a loop", "models/Bad.glb#Body", Spoil([](nlohmann::json& j) {
                     // Node 0 already has node 1 as its child, so a walk that follows children
                     // without a check would not end. The count of 2 makes the mesh bad too, and
                     // the case expects only the file's name, so either fault may be the one
                     // reported.
                     j["nodes"][1]["children"] = {0};
                     j["accessors"][0]["count"] = 2;
                 }),
                 "models/Bad.glb"},
        BadModel{"outside the content folder", "models/../secret.glb#Cab", nullptr,
                 "not a model part"},
        BadModel{"not a binary file", "models/Truck/Volvo.gltf#Cab", nullptr, "not a model part"}),
    [](const ::testing::TestParamInfo<BadModel>& p) { return CaseName(p.param.name); });

// Positions in millimetres as short whole numbers under a node's scale, normals as bytes:
// what a compressing tool writes (and our generator does).
TEST_F(GltfLoaderTest, QuantizedVerticesReadAsTheToolMeantThem) {
    // Three shorts take 6 bytes, and the fourth is padding up to the stride of 8. 1000 under a
    // scale of 0.001 becomes 1.
    const int16_t positions[] = {0, 0, 0, 0, 1000, 0, 0, 0, 0, 2000, 0, 0};  // stride 8
    const int8_t normals[] = {0, 0, -127, 0, 0, 0, -127, 0, 0, 0, -127, 0};  // stride 4
    const uint16_t indices[] = {0, 1, 2, 0};
    const auto quantize = [](nlohmann::json& j) {
        j["nodes"] = {{{"name", "Body"}, {"mesh", 0}, {"scale", {0.001, 0.001, 0.001}}}};
        j["meshes"][0]["primitives"][0]["attributes"] = {{"POSITION", 0}, {"NORMAL", 2}};
        // The indices stay at accessor 1, which the primitive already names, so accessors 1 and 2
        // point to views 2 and 1.
        j["accessors"] = {
            {{"bufferView", 0}, {"componentType", 5122}, {"count", 3}, {"type", "VEC3"}},
            {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
            {{"bufferView", 1},
             {"componentType", 5120},
             {"normalized", true},
             {"count", 3},
             {"type", "VEC3"}}};
        // Without the strides the values would be read as packed, and the padding would be taken
        // for data from the second vertex on.
        j["bufferViews"] = {
            {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 24}, {"byteStride", 8}},
            {{"buffer", 0}, {"byteOffset", 24}, {"byteLength", 12}, {"byteStride", 4}},
            {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}};
        j["buffers"][0]["byteLength"] = 44;
    };
    WriteBytes("models/Small.glb",
               Glb(quantize, Bytes(positions) + Bytes(normals) + Bytes(indices)));
    const auto mesh = Meshes().Find("models/Small.glb#Body");
    ASSERT_TRUE(mesh && mesh->IsValid());
    ASSERT_EQ(mesh->vertices.size(), 3u);
    EXPECT_NEAR(mesh->vertices[1].x, 1.0f, 1e-5f) << "millimetres under the node's scale";
    EXPECT_NEAR(mesh->vertices[2].y, 2.0f, 1e-5f);
    // The triangle's winding would give +Z, so -1 also shows that the file's normals are used and
    // not made anew.
    EXPECT_NEAR(mesh->normals[0].z, -1.0f, 1e-5f) << "a normalized byte is -1..1";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GltfLoaderTest, AMissingMaterialIsPlainGreyWithOneLine) {
    WriteBytes("models/Test/Tri.glb", Glb());
    const auto missing = Materials().Find("models/Test/Tri.glb#Chrome");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no material \"Chrome\""), std::string::npos) << errors[0];
}

TEST_F(GltfLoaderTest, BuiltInShapesAndMaterialFilesStillLoad) {
    WriteContent("materials/Road/Asphalt.json", R"({"color": [0.2, 0.2, 0.2]})");
    EXPECT_TRUE(Meshes().Find("Cube"));
    EXPECT_TRUE(Meshes().Find("Cylinder"));
    // An unknown name without a `#` part gives null and no error line, unlike a bad model part,
    // which gets the box.
    EXPECT_EQ(Meshes().Find("Nothing"), nullptr);
    const auto road = Materials().Find("Road/Asphalt");
    ASSERT_TRUE(road);
    // A colour of three numbers gets an alpha of 1.
    EXPECT_EQ(road->color(), (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace lh::test
