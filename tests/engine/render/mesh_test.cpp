#include "engine/render/procedural_mesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/mesh.hpp"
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
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      return MakeBox({2, 3, 4});
                  },
                  {2, 3, 4},
                  12},
        ShapeCase{"cylinder", [] { return MakeCylinder(0.5f, 2, 16); }, {1, 2, 1}, 64},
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
                  4},
        ShapeCase{"cone", [] { return MakeCone(0.5f, 2, 7); }, {0.95048f, 2, 0.97493f}, 14},
        ShapeCase{"roof", [] { return MakeGableRoof(); }, {1, 1, 1}, 8},
        // 32 round the pole, two per cell on the nine rings below it.
        ShapeCase{
            "dome", [] { return MakeDome(12, 10, 32); }, {0.41582f, 0.02185f, 0.41582f}, 608}),
    [](const auto& c) { return test::CaseName(c.param.name); });

// Seen from outside, every face of a built-in shape is its front: a face wound the other way
// is culled and leaves a hole the sky shows through. `inside` is a point the faces look away
// from (the dome's is its sphere's centre).
struct OutwardCase {
    const char* name;
    Vector3 inside;
};

class BuiltInShapes : public ::testing::TestWithParam<OutwardCase> {};

TEST_P(BuiltInShapes, FaceAwayFromTheirInside) {
    auto m = Meshes().Find(GetParam().name);
    ASSERT_TRUE(m) << GetParam().name;
    ExpectConsistent(*m);
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                      c = m->vertices[m->indices[i + 2]];
        const Vector3 out = (a + b + c) / 3.0f - GetParam().inside;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), out), 0) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuiltInShapes,
                         ::testing::Values(OutwardCase{"Cube", {0, 0, 0}},
                                           OutwardCase{"Cylinder", {0, 0, 0}},
                                           OutwardCase{"Cone", {0, -0.5f, 0}},
                                           OutwardCase{"Roof", {0, -0.25f, 0}},
                                           OutwardCase{"Dome", {0, 0, 0}}),
                         [](const auto& c) { return test::CaseName(c.param.name); });

// A hill is the dome scaled evenly with a sphere collider of the same radius: every vertex
// must lie on the unit sphere, down to the rim angle the generator places hills by.
TEST(Meshes, TheDomeLiesOnTheUnitSphereDownToItsRim) {
    auto m = Meshes().Find("Dome");
    ASSERT_TRUE(m);
    float lowest = 1;
    for (const Vector3& v : m->vertices) {
        EXPECT_NEAR(glm::length(v), 1, 1e-5f);
        lowest = std::min(lowest, v.y);
    }
    EXPECT_NEAR(lowest, std::cos(kDomeCapDegrees * 3.14159265f / 180), 1e-5f);
}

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
