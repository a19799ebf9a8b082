#pragma once
#include <array>

namespace lh {

// Engine, clutch and gearbox of a heavy truck, free of any physics: fed with the turning speed
// of the driven wheels, it gives the engine's revs and the torque at those wheels. The gear and
// the clutch are chosen by the owner (the controller's gear-change routine).
class Drivetrain {
  public:
    static constexpr int kForwardGears = 7;
    static constexpr int kReverse = -1;

    struct Settings {
        float idleRPM = 600;
        // Above this the limiter cuts the fuel.
        float maxEngineRPM = 2400;
        // Revs the slipping clutch holds at full throttle while the truck pulls away.
        float launchRPM = 1150;
        // Engine torque in Nm at the revs of kCurveRPM.
        std::array<float, 6> torqueCurve{1000, 1600, 1650, 1650, 1400, 850};
        std::array<float, kForwardGears> gearRatios{12.0f, 7.9f, 5.2f, 3.4f, 2.25f, 1.5f, 1.0f};
        float reverseRatio = 11.0f;
        float finalDrive = 3.0f;
        float efficiency = 0.9f;
        // Drag of a coasting engine at its top revs, in Nm at the crank.
        float engineBrakeTorque = 1000;
        // How fast the revs follow their target, per second.
        float revResponse = 8;
        // Automatic box: shift up at or above, down below these clutch-side revs.
        float shiftUpRPM = 1850;
        float shiftDownRPM = 1000;
    };
    static constexpr std::array<float, 6> kCurveRPM{600, 1000, 1400, 1900, 2200, 2400};

    struct Input {
        float gas = 0;            // 0..1, after the speed governor
        bool coasting = true;     // the driver's foot is off the pedal: the engine brakes
        float wheelRPM = 0;       // mean turning speed of the driven wheels, + rolling forward
        int gear = 0;             // 0-based forward gear, or kReverse
        bool clutchOpen = false;  // a gear change is under way
        bool engineRunning = false;
    };
    struct Output {
        float engineRPM = 0;
        float wheelTorque = 0;  // summed over the driven wheels, + drives forward
    };

    Drivetrain() = default;
    explicit Drivetrain(const Settings& settings) : settings_(settings) {}

    const Settings& settings() const { return settings_; }
    Settings& settings() { return settings_; }

    Output Step(float dt, const Input& in);
    float engineRPM() const { return engineRPM_; }
    void SetEngineRPM(float rpm) { engineRPM_ = rpm; }

    // Engine torque at full throttle.
    float TorqueAt(float rpm) const;
    float Ratio(int gear) const;
    // Revs the engine would turn at with the clutch closed in `gear`.
    float ClutchRPM(float wheelRPM, int gear) const;
    // The forward gear the automatic box wants from `gear` at these wheel revs.
    int AutomaticGear(int gear, float wheelRPM) const;

  private:
    Settings settings_;
    float engineRPM_ = 0;
};

}  // namespace lh
