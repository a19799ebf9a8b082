/*
 * Checks rotations, world and local poses through parent links, child lookup by path, and the
 * random ranges. Results are compared within a tolerance, since they pass through rounded float
 * arithmetic. The random test needs no scene and uses no fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "support/scene_fixture.hpp"

namespace lh {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = test::SceneFixture;

TEST_F(TransformTest, EulerAnglesFollowTheEngineConvention) {
    // +90 about Y turns forward to the right; +90 about X turns forward down.
    ExpectNear(Euler(0, 90, 0) * kForward, kRight);
    ExpectNear(Euler(90, 0, 0) * kForward, Vector3(0, -1, 0));
    // Z applies first, then X, then Y.
    const Quaternion q = Euler(30, 45, 60);
    const Quaternion composed = Euler(0, 45, 0) * Euler(30, 0, 0) * Euler(0, 0, 60);
    // Compares a rotated vector and not the quaternions, because q and -q are the same rotation.
    // Its three unequal parts make a swapped axis show.
    ExpectNear(q * Vector3(1, 2, 3), composed * Vector3(1, 2, 3));
    // Angles read back within a full turn from zero: -85.755 returns as 274.245 and -180 as 180.
    const struct {
        Vector3 in, out;
    } cases[] = {{{10, 20, 30}, {10, 20, 30}},
                 {{-85.755f, 0, 180}, {274.245f, 0, 180}},
                 {{0, -180, 0}, {0, 180, 0}},
                 {{90, 0, 0}, {90, 0, 0}}};
    for (const auto& c : cases) ExpectNear(EulerAngles(Euler(c.in)), c.out, 2e-3f);
}

TEST_F(TransformTest, WorldPoseComposesThroughParentsAndReparentingKeepsIt) {
    auto* truck = Make("Truck");
    auto* cab = Make("Cab", truck);
    truck->transform().SetPosition({10, 0, 0});
    truck->transform().SetEulerAngles({0, 90, 0});
    truck->transform().SetLocalScale({2, 2, 2});
    cab->transform().SetLocalPosition({0, 1, 1});
    // The local (0, 1, 1) is scaled to (0, 2, 2), turned to (2, 2, 0) and moved by 10 along x.
    ExpectNear(cab->transform().position(), {12, 2, 0});
    ExpectNear(cab->transform().forward(), kRight);
    ExpectNear(truck->transform().InverseTransformPoint({12, 2, 0}), {0, 1, 1});

    // By default the world pose is kept, so the cab takes over the truck's scale of 2 as its own.
    cab->transform().SetParent(nullptr);
    ExpectNear(cab->transform().position(), {12, 2, 0});
    ExpectNear(cab->transform().localScale(), {2, 2, 2});
    EXPECT_EQ(scene->roots().size(), 2u);
    // With false the local values are kept instead, and the cab moves in the world.
    cab->transform().SetParent(&truck->transform(), false);
    ExpectNear(cab->transform().localPosition(), {12, 2, 0});
}

TEST_F(TransformTest, RefusesACycleAndFindsChildrenByPath) {
    auto* a = Make("A");
    auto* b = Make("B", a);
    auto* c = Make("C", b);
    c->transform().SetParent(nullptr);
    // Accepting this would make a and b each other's ancestor, and a walk up the parents would
    // never end.
    a->transform().SetParent(&b->transform());  // b is a's child: refused
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().Find(""), &b->transform());
    c->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
    EXPECT_EQ(a->transform().Find("B/X"), nullptr);
}

TEST(RandomTest, RangesKeepTheirEnds) {
    Random::InitState(7);
    bool sawMin = false, sawMax = false;
    // With ten possible values, this many draws practically guarantee that both ends turn up, and
    // the fixed seed makes the run repeatable.
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10) << "the upper end of a whole-number range is excluded";
        sawMin |= v == 0;
        sawMax |= v == 9;
        const float f = Random::Range(-0.4f, 1.0f);
        ASSERT_GE(f, -0.4f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives back its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    const int first = Random::RangeInclusive(0, 999);
    Random::InitState(42);
    EXPECT_EQ(Random::RangeInclusive(0, 999), first) << "a seed repeats its draws";
}

}  // namespace
}  // namespace lh
