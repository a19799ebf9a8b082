// The trigger boxes' overlap test against Bullet's own box-box contacts, over boxes of every
// shape turned every way; cases within a hair of touching may go either way.
#include "engine/physics/internal/box_overlap.hpp"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>

#include <random>

namespace lh::physics_detail {
namespace {

struct DeepestPoint : btDiscreteCollisionDetectorInterface::Result {
    btScalar depth = BT_LARGE_FLOAT;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar d) override {
        depth = std::min(depth, d);
    }
};

bool BulletSaysTheyTouch(const btTransform& a, const btVector3& halfA, const btTransform& b,
                         const btVector3& halfB) {
    btBoxShape boxA(halfA), boxB(halfB);
    btBoxBoxDetector detector(&boxA, &boxB);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = a;
    input.m_transformB = b;
    DeepestPoint result;
    detector.getClosestPoints(input, result, nullptr);
    return result.depth <= 0;
}

TEST(BoxOverlap, AgreesWithBulletsBoxContacts) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> size(0.1f, 4.0f), place(-4.0f, 4.0f), unit(-1, 1);
    auto turn = [&] {
        btQuaternion q(unit(random), unit(random), unit(random), unit(random));
        return q.length2() > 1e-4f ? q.normalized() : btQuaternion::getIdentity();
    };
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        const btVector3 halfA(size(random), size(random), size(random));
        const btVector3 halfB(size(random), size(random), size(random));
        const btTransform a(turn(), btVector3(place(random), place(random), place(random)));
        const btTransform b(turn(), btVector3(place(random), place(random), place(random)));
        // Only cases that a percent of size does not change are clear enough to compare.
        const bool grown = BoxesOverlap(a, halfA * 1.01f, b, halfB * 1.01f);
        const bool shrunk = BoxesOverlap(a, halfA * 0.99f, b, halfB * 0.99f);
        if (grown != shrunk) continue;
        ASSERT_EQ(BoxesOverlap(a, halfA, b, halfB), BulletSaysTheyTouch(a, halfA, b, halfB))
            << "case " << i;
        ASSERT_EQ(BoxesOverlap(b, halfB, a, halfA), grown) << "case " << i << ", swapped";
        (grown ? overlapping : apart)++;
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(overlapping, 2000);
    EXPECT_GT(apart, 2000);
}

}  // namespace
}  // namespace lh::physics_detail
