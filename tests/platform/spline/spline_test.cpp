/*
 * Checks a curve laid through child control points, from parameter to position and from a point
 * back to the nearest parameter. The parameter runs from 0 to 1 in proportion to arc length, not
 * to the control point index, so expected values are a distance along the curve divided by its
 * length. Plain queries work in the spline's local space, and the world variants go through its
 * transform.
 */
#include "platform/spline/spline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/scene_fixture.hpp"

namespace lh {
namespace {

constexpr float kPi = 3.14159265f;

class SplineTest : public test::SceneFixture {
  protected:
    // Points become children in list order, which is their order along the curve. Their positions
    // are local to the spline object, so a parent changes the results of world queries only.
    Spline* MakeSpline(const std::vector<Vector3>& points, GameObject* parent = nullptr) {
        GameObject* obj = Make("Spline", parent);
        for (size_t i = 0; i < points.size(); ++i) {
            Make(("P" + std::to_string(i)).c_str(), obj)->transform().SetLocalPosition(points[i]);
        }
        return obj->AddComponent<Spline>();
    }
    // Three quarters of a circle of radius 10 about the origin, in the XZ plane.
    Spline* MakeArc() {
        std::vector<Vector3> points;
        for (int i = 0; i <= 12; ++i) {
            // Thirteen points 22.5 degrees apart span 12 times 22.5, or 270 degrees.
            const float a = static_cast<float>(i) * 22.5f * kPi / 180;
            points.emplace_back(10 * std::cos(a), 0, 10 * std::sin(a));
        }
        return MakeSpline(points);
    }
};

TEST_F(SplineTest, StraightLineLengthAndNearestParameter) {
    Spline* s = MakeSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    EXPECT_NEAR(s->length(), 30, 1e-3);
    struct Case {
        Vector3 p;
        float t;
    };
    // Sideways offset does not count, and points beyond an end give that end's parameter. For
    // (7.5, 0, -3) the nearest curve point is x = 7.5, and 7.5 / 30 is 0.25.
    const Case cases[] = {
        {{15, 5, 0}, 0.5f},     {{0, 0, 0}, 0},         {{-5, 0, 0}, 0},    {{40, 2, 0}, 1},
        {{7.5f, 0, -3}, 0.25f}, {{29.7f, 0, 0}, 0.99f}, {{3, -1, 1}, 0.1f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(s->NearestParameter(c.p), c.t, 1e-4) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
    const Vector3 mid = s->GetPosition(0.25f);
    EXPECT_NEAR(mid.x, 7.5f, 1e-3);
    EXPECT_NEAR(glm::length(s->GetTangent(0.6f) - Vector3(1, 0, 0)), 0, 1e-4);
}

TEST_F(SplineTest, ArcLengthAndNearestParameterFollowTheAngle) {
    Spline* s = MakeArc();
    // Three quarters of the circumference is about 47.12; the tolerance leaves room for the
    // straighter end pieces.
    EXPECT_NEAR(s->length(), 2 * kPi * 10 * 0.75f, 0.2f);
    // Away from the ends, where the end pieces straighten a little, the curve is the circle.
    for (float deg : {10.0f, 45.0f, 100.0f, 135.0f, 200.0f, 250.0f}) {
        const float a = deg * kPi / 180;
        // From outside and inside the arc alike.
        for (float radius : {12.0f, 8.0f}) {
            const Vector3 p(radius * std::cos(a), 1, radius * std::sin(a));
            const float t = s->NearestParameter(p);
            // On a circle arc length grows evenly with the angle, so 135 of 270 degrees is
            // parameter 0.5. The tolerance of 0.004 is about one degree.
            EXPECT_NEAR(t, deg / 270, 0.004) << deg << " at radius " << radius;
            const Vector3 on = s->GetPosition(t);
            EXPECT_NEAR(glm::length(Vector3(on.x, 0, on.z)), 10, 0.05f);
        }
    }
    // The arc starts at (10, 0, 0) and finishes at (0, 0, -10), so these two points lie straight
    // out from its ends.
    EXPECT_NEAR(s->NearestParameter({12, 0, 0}), 0, 1e-4);
    EXPECT_NEAR(s->NearestParameter({0, 0, -12}), 1, 1e-4);
    // Tangent at the quarter point (90 degrees) runs towards -X.
    EXPECT_NEAR(glm::length(s->GetTangent(1.0f / 3) - Vector3(-1, 0, 0)), 0, 0.01f);
}

TEST_F(SplineTest, ControlPointsAreOnTheCurveAtTheirParameter) {
    Spline* s = MakeArc();
    for (size_t i = 0; i < s->controlPointCount(); ++i) {
        const Vector3 expect = s->controlPoint(i)->localPosition();
        EXPECT_NEAR(glm::length(s->GetPosition(s->ControlPointParameter(i)) - expect), 0, 1e-3)
            << i;
    }
    EXPECT_FLOAT_EQ(s->ControlPointParameter(0), 0);
    EXPECT_FLOAT_EQ(s->ControlPointParameter(12), 1);
}

TEST_F(SplineTest, WorldQueriesGoThroughTheSplineTransform) {
    GameObject* route = Make("NavigationPath");
    route->transform().SetPosition({0, -2, 0});
    // Half a turn about X negates Y and Z but leaves X alone. Local (5, 0, 50) becomes (5, 0,
    // -50), and the route's offset then gives (5, -2, -50).
    route->transform().SetLocalEulerAngles({180, 0, 0});
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}}, route);
    s->transform().SetLocalPosition({5, 0, 0});

    const Vector3 world = s->GetWorldPosition(0.5f);
    EXPECT_NEAR(glm::length(world - Vector3(5, -2, -50)), 0, 1e-3);
    EXPECT_NEAR(s->NearestParameterWorld({5, -2, -25}), 0.25f, 1e-4);
    // The same point given in local space.
    EXPECT_NEAR(s->NearestParameter(s->transform().InverseTransformPoint({5, -2, -25})), 0.25f,
                1e-4);
    EXPECT_NEAR(glm::length(s->GetWorldTangent(0.5f) - Vector3(0, 0, -1)), 0, 1e-4);
}

TEST_F(SplineTest, RecomputedOrientationFacesAlongTheCurveAndStaysUpright) {
    GameObject* route = Make("NavigationPath");
    route->transform().SetLocalEulerAngles({180, 0, 0});  // upside down, as the route object is
    Spline* s = MakeSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 10}}, route);
    Transform& point = *s->controlPoint(0);
    EXPECT_TRUE(s->RecomputeOrientation(point));
    EXPECT_NEAR(glm::length(point.forward() - s->GetWorldTangent(0)), 0, 1e-4);
    // Up has to come from the world: a point that took it from the flipped route would have -1
    // here.
    EXPECT_NEAR(point.up().y, 1, 1e-4);

    Transform& stranger = Make("Elsewhere")->transform();
    EXPECT_FALSE(s->RecomputeOrientation(stranger));
}

TEST_F(SplineTest, UnevenSpacingDoesNotBendTheLine) {
    // The pieces are 1, 99 and 1 long. With an equal share of the parameter per piece, 0.3 would
    // still be inside the first one, near x = 0.9; by arc length it is x = 30.3.
    Spline* s = MakeSpline({{0, 0, 0}, {1, 0, 0}, {100, 0, 0}, {101, 0, 0}});
    EXPECT_NEAR(s->length(), 101, 1e-2);
    for (float t : {0.0f, 0.005f, 0.3f, 0.7f, 0.995f, 1.0f}) {
        const Vector3 p = s->GetPosition(t);
        EXPECT_NEAR(p.y, 0, 1e-4);
        EXPECT_NEAR(p.x, 101 * t, 0.05f) << t;
    }
}

TEST_F(SplineTest, DegenerateSplinesAnswerWithoutNonsense) {
    Spline* empty = MakeSpline({});
    EXPECT_EQ(empty->length(), 0);
    EXPECT_EQ(empty->NearestParameter({1, 2, 3}), 0);

    Spline* single = MakeSpline({{4, 5, 6}});
    EXPECT_EQ(single->length(), 0);
    EXPECT_EQ(single->GetPosition(0.7f), Vector3(4, 5, 6));

    // Doubled end points make pieces of zero length, where dividing by the length would produce
    // NaN. Points 0 and 1 share parameter 0, and points 2 and 3 share parameter 1.
    Spline* repeated = MakeSpline({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(repeated->length(), 10, 1e-3);
    const float t = repeated->NearestParameter({5, 1, 0});
    EXPECT_NEAR(t, 0.5f, 1e-4);
    EXPECT_FALSE(std::isnan(repeated->GetTangent(1).x));
    EXPECT_FLOAT_EQ(repeated->ControlPointParameter(1), 0);
    EXPECT_FLOAT_EQ(repeated->ControlPointParameter(3), 1);
}

TEST_F(SplineTest, RebuildReadsMovedControlPoints) {
    Spline* s = MakeSpline({{0, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(s->length(), 10, 1e-3);
    // The length query above has already read the old positions, so Rebuild is called to have the
    // moved point read again.
    s->controlPoint(1)->SetLocalPosition({20, 0, 0});
    s->Rebuild();
    EXPECT_NEAR(s->length(), 20, 1e-3);
    // A new control point is noticed without a rebuild.
    Make("P2", &s->gameObject())->transform().SetLocalPosition({30, 0, 0});
    EXPECT_NEAR(s->length(), 30, 1e-3);
}

}  // namespace
}  // namespace lh
