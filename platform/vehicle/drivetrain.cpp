/*
 * Turns wheel speed and throttle into engine revs and wheel torque. Step works out the clutch-side
 * revs, eases the stored engineRPM_ towards a target, then reads the torque curve there and
 * multiplies through the gearing. AutomaticGear only proposes a gear; the caller carries out the
 * change.
 */
#include "platform/vehicle/drivetrain.hpp"

#include <algorithm>
#include <cmath>

namespace lh {

float Drivetrain::TorqueAt(float rpm) const {
    if (rpm >= settings_.maxEngineRPM) return 0;
    const auto& curve = settings_.torqueCurve;
    if (rpm <= kCurveRPM.front()) return curve.front();
    for (size_t i = 1; i < kCurveRPM.size(); ++i) {
        if (rpm <= kCurveRPM[i]) {
            // Linear between neighbouring points: with the default curve, 2300 rpm gives t = 0.5
            // between 1400 and 850, so 1125 Nm.
            const float t = (rpm - kCurveRPM[i - 1]) / (kCurveRPM[i] - kCurveRPM[i - 1]);
            return curve[i - 1] + (curve[i] - curve[i - 1]) * t;
        }
    }
    return curve.back();
}

float Drivetrain::Ratio(int gear) const {
    // Tested before the clamp, which would turn -1 into gear 0.
    if (gear == kReverse) return settings_.reverseRatio;
    return settings_.gearRatios[static_cast<size_t>(std::clamp(gear, 0, kForwardGears - 1))];
}

float Drivetrain::ClutchRPM(float wheelRPM, int gear) const {
    return std::fabs(wheelRPM) * Ratio(gear) * settings_.finalDrive;
}

int Drivetrain::AutomaticGear(int gear, float wheelRPM) const {
    if (gear < 0) return gear;
    // By default 1850 rpm in gear 0 becomes about 1218 in gear 1, above shiftDownRPM, so the box
    // does not drop straight back.
    if (ClutchRPM(wheelRPM, gear) >= settings_.shiftUpRPM && gear < kForwardGears - 1) {
        return gear + 1;
    }
    if (ClutchRPM(wheelRPM, gear) < settings_.shiftDownRPM) {
        // One gear down, or two when one still leaves the engine lugging, as a driver would;
        // a truck braking to a stop steps down through the box.
        if (gear == 0) return 0;
        const int one = gear - 1;
        if (one == 0 || ClutchRPM(wheelRPM, one) >= settings_.shiftDownRPM) return one;
        // Gear 1 has already returned above, so this cannot go below 0.
        return gear - 2;
    }
    return gear;
}

Drivetrain::Output Drivetrain::Step(float dt, const Input& in) {
    const float gas = std::clamp(in.gas, 0.0f, 1.0f);
    const float clutchRPM = ClutchRPM(in.wheelRPM, in.gear);
    float target = 0;
    if (in.engineRunning) {
        const float slipRPM = settings_.idleRPM + gas * (settings_.launchRPM - settings_.idleRPM);
        // At low road speed the slipping clutch sets the revs: by default half throttle gives 600
        // + 0.5 * 550 = 875 rpm.
        target = in.clutchOpen ? slipRPM : std::max(clutchRPM, slipRPM);
    }
    // Never exceeds 1, however long dt is, so the revs cannot overshoot the target; 0.02 s gives
    // about 0.15 by default.
    const float follow = 1.0f - std::exp(-settings_.revResponse * std::max(dt, 0.0f));
    engineRPM_ += (target - engineRPM_) * follow;
    engineRPM_ = std::clamp(engineRPM_, 0.0f, settings_.maxEngineRPM);

    Output out;
    out.engineRPM = engineRPM_;
    if (!in.engineRunning || in.clutchOpen) return out;

    const float toWheels = Ratio(in.gear) * settings_.finalDrive * settings_.efficiency;
    const float direction = in.gear == kReverse ? -1.0f : 1.0f;
    if (gas > 0.001f) {
        // Over-revved in this gear (a downshift at speed): the limiter gives nothing.
        const float torque = clutchRPM >= settings_.maxEngineRPM ? 0 : TorqueAt(engineRPM_) * gas;
        out.wheelTorque = direction * torque * toWheels;
    } else if (in.coasting && clutchRPM > settings_.idleRPM) {
        // A coasting engine holds the truck back, more at high revs.
        const float drag = settings_.engineBrakeTorque *
                           std::min(clutchRPM, settings_.maxEngineRPM) / settings_.maxEngineRPM;
        // Opposes the wheels' turning, so it slows a reversing truck too.
        out.wheelTorque = (in.wheelRPM > 0 ? -1.0f : 1.0f) * drag * toWheels;
    }
    return out;
}

}  // namespace lh
