#pragma once
#include <array>
#include <string_view>

#include "engine/core/ref.hpp"

namespace lh {

class AudioSource;
class Transform;

// The sounds the controller itself plays, each an audio source on a child of the truck's
// "Sounds" object: "Sounds/EngineStart", "Sounds/EngineStop", "Sounds/GearShift" (one-shots)
// and the running engine, "Sounds/Engine" outside and "Sounds/EngineInside" in the cab. A
// missing one is simply silent. The other sounds under "Sounds" (reverse beeper, horn, brakes,
// indicators) belong to the game's dashboard and touch controls.
class VehicleSounds {
  public:
    enum Id { kEngineStart, kEngineStop, kGearShift, kEngine, kEngineInside, kCount };
    static constexpr std::array<std::string_view, kCount> kPaths{
        "Sounds/EngineStart", "Sounds/EngineStop", "Sounds/GearShift", "Sounds/Engine",
        "Sounds/EngineInside"};

    // Finds the sources under the truck.
    void Bind(Transform& truck);
    void Play(Id id);
    void Stop(Id id);
    // The running engine: the cab loop inside (the outside one, quieter, when the cab has
    // none), the outside loop otherwise; pitch by revs, volume by throttle; silent when off.
    void UpdateEngine(bool running, bool inside, float rpmFraction, float gas);

    AudioSource* source(Id id) const { return sources_[id].Get(); }

  private:
    std::array<Ref<AudioSource>, kCount> sources_{};
};

}  // namespace lh
