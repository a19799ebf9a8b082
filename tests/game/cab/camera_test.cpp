/*
 * Drives the camera views and checks the numbers they arrive at. CameraTest supplies a tagged
 * camera, a touch area and an orbit view that is no component, so its tests call Initialize, set
 * some state and call Update themselves; the cab and roadside views also get OnEnable in between.
 * CabViewTest instead adds the real controller component and lets Step() run it, then checks what
 * a change of mode did to the truck, trailer, dashboard and sounds. Input is static state shared
 * between tests, so the fixture resets it before and after.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/cab/camera_attach_to.hpp"
#include "game/cab/camera_look_at.hpp"
#include "game/cab/camera_mouse_orbit.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "tests/game/cab/cab_fixture.hpp"

namespace lh::test {
namespace {

// The touch area's pressing flag is set by hand in the tests, separately from the touches fed to
// Input.
class CameraTest : public CabFixture {
  protected:
    CameraTest() {
        Input::Reset();
        Time::SetFixedDeltaTime(0);
        cameraObject = Make("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Camera>();
        area = Path(At("UI"), "OrBitArea")->AddComponent<TouchButton>();
    }
    ~CameraTest() override { Input::Reset(); }

    // Steps the orbit view alone for `frames` frames of `dt`.
    void Orbit(int frames, float dt = 1.0f / 30) {
        // Step() comes first so that the frame of length dt has begun when the view is updated.
        // The view moves towards its goal over many frames: 300 frames at the default dt make 10
        // seconds, enough for it to settle.
        for (int i = 0; i < frames; ++i) {
            Step(dt);
            orbit.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
        }
    }
    // Two fingers on the area, then moved so that they end `now` apart from `before` apart.
    void Pinch(float before, float now) {
        // The second BeginFrame separates the starting positions from the move, so the view can
        // compare the two. Both fingers move evenly about x = 500: a pinch from 200 to 100 goes
        // from 400 and 600 to 450 and 550, leaving the midpoint still. The fingers are not lifted
        // afterwards.
        Input::BeginFrame();
        Input::TouchDown(0, {500 - before / 2, 300});
        Input::TouchDown(1, {500 + before / 2, 300});
        Input::BeginFrame();
        Input::TouchMove(0, {500 - now / 2, 300});
        Input::TouchMove(1, {500 + now / 2, 300});
    }

    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    TouchButton* area = nullptr;
    CameraMouseOrbit orbit;
};

TEST_F(CameraTest, PinchingTwoFingersTogetherZoomsOutUpToTheLimit) {
    orbit.orbitArea = area;
    orbit.Initialize(*cameraObject);
    orbit.isEditor = false;
    area->pressing = true;
    struct Case {
        float start, before, now, expected;
    };
    // The distance grows by a tenth of the lost finger gap: 10 + (200 - 100) / 10 = 20, and
    // spreading from 100 to 200 takes 20 back to 10. The last case would reach 45 + 20 = 65 and is
    // held at 50.
    for (const Case& c : {Case{10, 200, 100, 20}, Case{20, 100, 200, 10}, Case{45, 300, 100, 50}}) {
        orbit.distance = c.start;
        Pinch(c.before, c.now);
        orbit.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
        EXPECT_NEAR(orbit.distance, c.expected, 1e-3);
    }
}

TEST_F(CameraTest, DragsOutsideTheOrbitAreaDoNothing) {
    Prefs::SetResolution(1);  // drag speeds scale with the render-resolution factor
    orbit.orbitArea = area;
    orbit.Initialize(*cameraObject);
    orbit.isEditor = false;
    // The finger moves by (100, 50) while the area is not pressed, so the first Update must leave
    // the yaw at 0.
    Input::TouchDown(0, {100, 100});
    Input::BeginFrame();
    Input::TouchMove(0, {200, 150});
    orbit.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
    EXPECT_FLOAT_EQ(orbit.m_orbitX, 0);
    // No new frame begins here, so the same movement is still current and the pressed flag is the
    // one thing that changed. Yaw becomes 100 * 5 * 0.065 = 32.5, and pitch drops from 15 by 8.125
    // to 6.875.
    area->pressing = true;
    orbit.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
    EXPECT_NEAR(orbit.m_orbitX, 100 * 5 * 0.065f, 1e-3);
    EXPECT_NEAR(orbit.m_orbitY, 15 - 50 * 2.5f * 0.065f, 1e-3);
}

TEST_F(CameraTest, ACoupledTrailerAddsDistanceBehindItButNotFromTheSide) {
    MakeTrailer(true);
    // Must be set before Initialize, since _distance is expected to be ready straight after that
    // call.
    trailerObject->GetComponent<TruckTrailer>()->MinDistance = 15;
    orbit.Initialize(*cameraObject);
    EXPECT_FLOAT_EQ(orbit._distance, 12);
    Orbit(300);
    // The view's own distance of 10 plus the 12 for the trailer.
    EXPECT_NEAR(orbit.m_orbitDistance, 22, 0.05f);

    // Turning the trailer by 90 degrees gives a side view without moving the camera. The added 12
    // must fade out again, from 22 back to 10.
    trailerObject->transform().SetLocalEulerAngles({0, 90, 0});
    Orbit(300);
    EXPECT_NEAR(orbit.m_orbitDistance, 10, 0.05f);
}

TEST_F(CameraTest, FarZoomRaisesTheLowestPitch) {
    orbit.Initialize(*cameraObject);
    orbit.distance = 50;
    Orbit(100);
    // At distance 50 the limit rises by 22.5 degrees, from -20 to 2.5, so the camera can no longer
    // dip below the horizontal.
    EXPECT_NEAR(orbit.minVerticalAngle, -20 + 22.5f, 1e-3);
}

TEST_F(CameraTest, LookingRightShiftsTheRightMirrorAndLookingBackLeavesIt) {
    // The mount point and the mirror are made, and the mirror placed, before the view is
    // initialised and enabled.
    Path(truckObject, "CameraPos/1");
    GameObject* mirror = Path(truckObject, "Chassis/Head/Interior/Mirror/Sag");
    mirror->transform().SetLocalPosition({0.3f, 1, 2});
    CameraAttachTo cab;
    cab.Initialize(*cameraObject);
    cab.OnEnable(*cameraObject, truckObject, Vector3(0, 0, 0));
    cab.m_orbitX = 13;
    cab.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
    // Looking right moves the mirror by 0.5, from 0.3 to 0.8. After looking back to -5 it must
    // still be at 0.8, neither returned to 0.3 nor shifted a second time.
    EXPECT_NEAR(mirror->transform().localPosition().x, 0.8f, 1e-5);
    cab.m_orbitX = -5;
    cab.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
    EXPECT_NEAR(mirror->transform().localPosition().x, 0.8f, 1e-5);
    cab.m_orbitX = 40;  // beyond the look-around limit
    cab.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
    EXPECT_FLOAT_EQ(cab.m_orbitX, 15);
}

TEST_F(CameraTest, TheRoadsideCameraZoomsAfterTheTruckAndJumpsAhead) {
    // The two samples lie 55 apart and differ by 19.25 degrees, a narrowing of 0.35 degrees per
    // unit of distance.
    EXPECT_FLOAT_EQ(CameraLookAt::FieldOfViewAt(75), 40);
    EXPECT_NEAR(CameraLookAt::FieldOfViewAt(130), 20.75f, 1e-4);
    CameraLookAt roadside;
    roadside.Initialize(*cameraObject);
    roadside.OnEnable(*cameraObject, truckObject, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    // Puts the camera 200 away from the truck at the origin, far enough to make it jump. The
    // position is read after two updates, so the test does not require the jump to happen in the
    // first.
    cameraObject->transform().SetPosition({0, 0, 200});
    roadside.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
    roadside.Update(*cameraObject, truckObject, Vector3(0, 0, 0), 0);
    const Vector3 p = cameraObject->transform().position();
    EXPECT_NEAR(p.z, 110, 1e-3);  // ahead of a truck heading +Z
    EXPECT_GE(p.x, -14 - 1e-3);   // a random whole offset to the side
    EXPECT_LE(p.x, 15 + 1e-3);
    roadside.OnDisable(*cameraObject, truckObject, Vector3(0, 0, 0));
    // Disabling the view must hand the camera back at 60 degrees, or the next view would inherit
    // the zoom.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

// Starts each test already inside the cab: the constructor builds the parts that the controller
// switches, picks camera 0 and runs one frame.
class CabViewTest : public CameraTest {
  protected:
    CabViewTest() {
        Path(truckObject, "CameraPos/1");
        // Hidden beforehand, as InCam is below, so that finding them active proves that entering
        // the cab showed them.
        Path(truckObject, "Chassis/Head/Interior")->SetActive(false);
        Path(truckObject, "Chassis/Head/Interior/Canvas/RpmNeedle");
        Path(truckObject, "Wheel Models");
        Path(truckObject, "All Audio Sources");
        {
            Scene::LifecycleBatch batch(*scene);
            Path(truckObject, "Chassis/Head")->AddComponent<Rigidbody>();
            head = Path(truckObject, "Chassis/Head")->AddComponent<ConfigurableJoint>();
        }
        Path(At("UI"), "DashBoard/RPM/RpmNeedle");
        Path(At("UI"), "DashBoard/InCam")->SetActive(false);
        right = Path(At("UI"), "DashBoard/BottomBg/Right")->AddComponent<RectTransform>();
        gauges = At("UI/DashBoard")->AddComponent<DashboardInputs>();
        init = cameraObject->AddComponent<FakeDrivingScene>();
        MakeTrailer(true);
        Path(trailerObject, "Chassis/Body")->layer = Layers::kVehicle;
        // The camera choice is stored before the controller is added, and the controller comes
        // last, so its first frame finds the mode and all the objects ready.
        Prefs::SetCamera(0);
        rig = cameraObject->AddComponent<VehicleCameraController>();
        Step();
    }
    ConfigurableJoint* head = nullptr;
    RectTransform* right = nullptr;
    DashboardInputs* gauges = nullptr;
    FakeDrivingScene* init = nullptr;
    VehicleCameraController* rig = nullptr;
};

TEST_F(CabViewTest, EnteringTheCabSetsUpTheInteriorShot) {
    EXPECT_EQ(rig->m_prevMode, 0);
    // The camera stops drawing the vehicle layer, and the trailer body is expected on the default
    // layer further down, so hiding the truck's outside does not hide the trailer too.
    EXPECT_FALSE(camera->SeesLayer(Layers::kVehicle));
    EXPECT_TRUE(TruckPart("Chassis/Head/Interior")->activeSelf());
    // The head joint is stiffer inside the cab: spring 1000 against 400 outside, damper 200
    // against 20.
    EXPECT_FLOAT_EQ(head->angularYZDrive().positionSpring, 1000);
    EXPECT_FLOAT_EQ(head->angularXDrive().positionDamper, 200);
    EXPECT_FLOAT_EQ(Sound("AirBrake")->volume, 0.1f);
    EXPECT_EQ(TruckPart("All Audio Sources")->transform().localPosition(), Vector3(0, 30, 0));
    EXPECT_TRUE(At("UI/DashBoard/InCam")->activeSelf());
    EXPECT_FALSE(At("UI/DashBoard/RPM")->activeSelf());
    EXPECT_EQ(right->sizeDelta, Vector2(600, 60));
    EXPECT_TRUE(gauges->isInside);
    // The gauge now turns the needle in the truck's interior; the dashboard's own RPM dial is
    // hidden.
    EXPECT_EQ(gauges->RPMNeedle.Get(), TruckPart("Chassis/Head/Interior/Canvas/RpmNeedle"));
    EXPECT_TRUE(truck->isInterior);
    EXPECT_TRUE(init->cabView);
    EXPECT_FALSE(TruckPart("Wheel Models")->activeSelf());
    EXPECT_EQ(DescendantByPath(trailerObject, "Chassis/Body")->layer, Layers::kDefault);
    EXPECT_EQ(cameraObject->transform().position(),
              TruckPart("CameraPos/1")->transform().position());
}

TEST_F(CabViewTest, LeavingForTheChaseViewUndoesIt) {
    // The constructor has already entered the cab, so this is a real change from mode 0 to 1. The
    // results are checked after a further frame.
    rig->NextCameraMode();
    Step();
    EXPECT_EQ(rig->m_prevMode, 1);
    EXPECT_TRUE(camera->SeesLayer(Layers::kVehicle));
    EXPECT_FALSE(TruckPart("Chassis/Head/Interior")->activeSelf());
    EXPECT_FLOAT_EQ(head->angularYZDrive().positionSpring, 400);
    EXPECT_FLOAT_EQ(head->angularXDrive().positionDamper, 20);
    EXPECT_FLOAT_EQ(Sound("AirBrake")->volume, 0.9f);
    EXPECT_FLOAT_EQ(Sound("BrakeOff")->volume, 0.9f);
    EXPECT_FLOAT_EQ(Sound("Retarder")->volume, 0.5f);
    EXPECT_FALSE(At("UI/DashBoard/InCam")->activeSelf());
    EXPECT_TRUE(At("UI/DashBoard/RPM")->activeSelf());
    EXPECT_EQ(right->sizeDelta, Vector2(400, 60));
    EXPECT_FALSE(gauges->isInside);
    EXPECT_EQ(gauges->RPMNeedle.Get(), At("UI/DashBoard/RPM/RpmNeedle"));
    // This fixture makes no object for KmhNeedle, so the link must end up empty and not point at
    // something left from the cab.
    EXPECT_FALSE(gauges->KmhNeedle);
    EXPECT_FALSE(truck->isInterior);
    EXPECT_FALSE(init->cabView);
    EXPECT_TRUE(TruckPart("Wheel Models")->activeSelf());
    EXPECT_EQ(DescendantByPath(trailerObject, "Chassis/Body")->layer, Layers::kVehicle);
}

}  // namespace
}  // namespace lh::test
