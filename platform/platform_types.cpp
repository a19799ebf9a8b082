/*
 * Tells the component registry which platform components exist and which of their values can be
 * authored under which text key. Plain members are bound by member pointer, while values behind
 * accessors or of another shape go through Property with a getter and a setter.
 * RegisterPlatformTypes runs the group functions one after another on the same registry.
 */
#include "platform/platform_types.hpp"
#include "platform/traffic/traffic_types.hpp"

#include <vector>

#include "engine/physics/physics_types.hpp"
#include "platform/benchmark/device_benchmark.hpp"
#include "platform/effects/post_processing.hpp"
#include "platform/effects/rain_effect.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/spline/spline.hpp"
#include "platform/spline/spline_controller.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_wheel.hpp"

namespace lh {

namespace {

void RegisterVehicle(ComponentRegistry& r) {
    using V = VehicleController;
    r.AddRecord<Steering>("Steering")
        .Field("maxSteerAngle", &Steering::maxSteerAngle)
        .Field("highSpeedSteerAngle", &Steering::highSpeedSteerAngle)
        .Field("highSpeedSteerAngleAtSpeed", &Steering::highSpeedSteerAngleAtSpeed)
        .Field("steerSpeed", &Steering::steerSpeed);
    using S = Drivetrain::Settings;
    // This record has no entry for torqueCurve, which is also part of Settings; the controller
    // exposes the curve as a property of its own below.
    r.AddRecord<S>("Drivetrain")
        .Field("idleRPM", &S::idleRPM)
        .Field("maxEngineRPM", &S::maxEngineRPM)
        .Field("launchRPM", &S::launchRPM)
        .Field("reverseRatio", &S::reverseRatio)
        .Field("finalDrive", &S::finalDrive)
        .Field("efficiency", &S::efficiency)
        .Field("engineBrakeTorque", &S::engineBrakeTorque)
        .Field("revResponse", &S::revResponse)
        .Field("shiftUpRPM", &S::shiftUpRPM)
        .Field("shiftDownRPM", &S::shiftDownRPM);

    // The result is kept in a reference because the two Property calls below add to this same
    // registration.
    auto& vc = r.Add<VehicleController>("VehicleController")
                   .Field("maxspeed", &V::maxspeed)
                   .Field("maxReverseSpeed", &V::maxReverseSpeed)
                   .Field("brakeTorque", &V::brakeTorque)
                   .Field("dragArea", &V::dragArea)
                   .Field("rollingResistance", &V::rollingResistance)
                   .Field("gearShiftingDelay", &V::gearShiftingDelay)
                   .Field("shiftLockout", &V::shiftLockout)
                   .Field("engineStartDelay", &V::engineStartDelay)
                   .Field("engineStartDuration", &V::engineStartDuration)
                   .Field("automaticGear", &V::automaticGear)
                   .Field("steering", &V::steering);
    // The setter replaces the whole Settings object, torqueCurve included. Applying this property
    // after torqueCurve would therefore overwrite the curve with whatever s holds.
    Property<V, S>(
        vc, r, "drivetrain", [](const V& v) { return v.drivetrain.settings(); },
        [](V& v, const S& s) { v.drivetrain.settings() = s; });
    // The full-throttle torque at the drivetrain's fixed rev points, in N m.
    Property<V, std::vector<float>>(
        vc, r, "torqueCurve",
        [](const V& v) {
            const auto& curve = v.drivetrain.settings().torqueCurve;
            // The property's type is a vector, so the curve's points are copied out in order;
            // editing the returned list does not touch the vehicle.
            return std::vector<float>(curve.begin(), curve.end());
        },
        [](V& v, const std::vector<float>& values) {
            auto& curve = v.drivetrain.settings().torqueCurve;
            // Stops at the shorter of the two. A list of three values writes points 0 to 2 and
            // leaves later points as they were, and values beyond the end of the curve are
            // ignored.
            for (size_t i = 0; i < curve.size() && i < values.size(); ++i) curve[i] = values[i];
        });

    r.Add<VehicleWheel>("VehicleWheel")
        .Field("carController", &VehicleWheel::carController)
        .Field("canSteer", &VehicleWheel::canSteer)
        .Field("canPower", &VehicleWheel::canPower)
        .Field("canBrake", &VehicleWheel::canBrake)
        .Field("brakeScale", &VehicleWheel::brakeScale)
        .Field("wheelModel", &VehicleWheel::wheelModel);
    // The text key and the member pointer are separate, so renaming a member in C++ leaves its key
    // as it is. MinDistance keeps the member's capital letter, unlike the keys beside it.
    r.Add<TruckTrailer>("TruckTrailer")
        .Field("MinDistance", &TruckTrailer::MinDistance)
        .Field("parkingBrakeTorque", &TruckTrailer::parkingBrakeTorque)
        .Field("dragArea", &TruckTrailer::dragArea)
        .Field("rollingResistance", &TruckTrailer::rollingResistance);
}

void RegisterSpline(ComponentRegistry& r) {
    // The control points are the object's children; nothing else is authored.
    r.Add<Spline>("Spline");
    using C = SplineController;
    // These strings are the spellings used for the enum values. A new enumerator needs an entry
    // here before it has a name of its own.
    const EnumNames<SplineDirection> directions{{"Forward", SplineDirection::Forward},
                                                {"Backward", SplineDirection::Backward}};
    const EnumNames<SplineWrap> wraps{{"Clamp", SplineWrap::Clamp}, {"Loop", SplineWrap::Loop}};
    const EnumNames<SplineAxis> axes{{"Forward", SplineAxis::Forward},
                                     {"Backward", SplineAxis::Backward}};
    auto& controller = r.Add<SplineController>("SplineController")
                           .Field("speed", &C::speed)
                           .Field("direction", &C::direction, directions)
                           .Field("wrap", &C::wrap, wraps)
                           .Field("applyRotation", &C::applyRotation);
    // Goes through SetInitialPosition and not a member pointer, so an authored value takes the
    // same route as one set from code.
    Property<C, float>(
        controller, r, "InitialPosition", [](const C& c) { return c.InitialPosition(); },
        [](C& c, const float& t) { c.SetInitialPosition(t); });
    Property<C, SplineAxis>(
        controller, r, "OrientationAxis", [](const C& c) { return c.OrientationAxis(); },
        [](C& c, const SplineAxis& a) { c.SetOrientationAxis(a); }, axes);
}

void RegisterSkyAndEffects(ComponentRegistry& r) {
    r.Add<SkyDome>("SkyDome")
        .Field("dayLengthMinutes", &SkyDome::dayLengthMinutes)
        .Field("latitude", &SkyDome::latitude)
        .Field("maxSunIntensity", &SkyDome::maxSunIntensity);
    // The intensity is not registered. It starts at 0, so a new RainEffect shows no drops and has
    // volume 0 until SetIntensity is called.
    r.Add<RainEffect>("RainEffect")
        .Field("maxParticles", &RainEffect::maxParticles)
        .Field("maxVolume", &RainEffect::maxVolume)
        .Field("fallSpeed", &RainEffect::fallSpeed);
    // The profile pointer has no field here. It starts null, and bloom and colour grading both
    // report inactive until code assigns a profile.
    r.Add<PostProcessing>("PostProcessing");
    r.Add<DeviceBenchmark>("DeviceBenchmark");
}

}  // namespace

void RegisterPlatformTypes(ComponentRegistry& registry) {
    RegisterVehicle(registry);
    RegisterSpline(registry);
    RegisterSkyAndEffects(registry);
    RegisterTrafficTypes(registry);
}

}  // namespace lh
