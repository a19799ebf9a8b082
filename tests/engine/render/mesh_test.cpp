#include "engine/render/procedural_mesh.hpp"

#include <gtest/gtest.h>

#include <functional>
#include "tests/support/case_name.hpp"

namespace lh {
namespace {

// Every triangle faces the way its vertex normals say, and the mesh is drawable.
void ExpectConsistent(const Mesh& m) {
    ASSERT_TRUE(m.IsValid());
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                      c = m.vertices[m.indices[i + 2]];
        const Vector3 face = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0) << "triangle " << i / 3;
    }
}

struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;
    size_t triangles;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreWoundOutwardsWithTheirBounds) {
    const ShapeCase& c = GetParam();
    auto m = c.make();
    ExpectConsistent(*m);
    EXPECT_EQ(m->triangleCount(), c.triangles) << c.name;
    EXPECT_NEAR(m->bounds().size().x, c.size.x, 1e-4f) << c.name;
    EXPECT_NEAR(m->bounds().size().y, c.size.y, 1e-4f) << c.name;
    EXPECT_NEAR(m->bounds().size().z, c.size.z, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shapes,
    ::testing::Values(ShapeCase{"box",
                                [] {
                                    return MakeBox({2, 3, 4});
                                },
                                {2, 3, 4},
                                12},
                      ShapeCase{
                          "cylinder", [] { return MakeCylinder(0.5f, 2, 16); }, {1, 2, 1}, 64},
                      ShapeCase{"plane", [] { return MakePlane(10, 6, 5, 3); }, {10, 0, 6}, 30},
                      ShapeCase{"ribbon",
                                [] {
                                    return MakeRibbon({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 2);
                                },
                                {2, 0, 20},
                                4},
                      ShapeCase{"bent ribbon",
                                [] {
                                    return MakeRibbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 2);
                                },
                                {11, 0, 11},
                                4}),
    [](const auto& c) { return test::CaseName(c.param.name); });

TEST(Ribbon, SpansTheWidthAcrossThePathAndCountsUvAlongIt) {
    auto m = MakeRibbon({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}}, 3);  // a repeated point
    ASSERT_EQ(m->vertices.size(), 6u);
    EXPECT_FLOAT_EQ(glm::length(m->vertices[1] - m->vertices[0]), 3);
    EXPECT_FLOAT_EQ(m->uvs.back().y, 10);
    EXPECT_EQ(m->normals[0], Vector3(0, 1, 0));
}

TEST(Ribbon, TooShortPathsGiveAnEmptyMesh) {
    EXPECT_EQ(MakeRibbon({}, 2)->vertices.size(), 0u);
    EXPECT_EQ(MakeRibbon({{1, 2, 3}, {1, 2, 3}}, 2)->indices.size(), 0u);
    EXPECT_TRUE(MakeRibbon({{0, 0, 0}, {0, 5, 0}}, 1)->IsValid());  // straight up: still a strip
}

TEST(Mesh, BadIndicesAreNotDrawable) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.IsValid());
    m.indices = {0, 1};
    EXPECT_FALSE(m.IsValid());
    m.indices = {0, 2, 1};
    EXPECT_TRUE(m.IsValid());
    m.RecalculateNormals();
    EXPECT_EQ(m.normals[0], Vector3(0, 0, -1));
}

TEST(Meshes, BuiltInsByName) {
    for (const char* name : {"Cube", "Cylinder", "Plane", "Quad"}) {
        auto m = Meshes().Find(name);
        ASSERT_TRUE(m) << name;
        ExpectConsistent(*m);
    }
    EXPECT_EQ(Meshes().Find("Cube"), Meshes().Find("Cube"));
    EXPECT_EQ(Meshes().Find("Sphere"), nullptr);
}

}  // namespace
}  // namespace lh
