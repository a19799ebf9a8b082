#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class AudioSource;

// Rain as data: the front-end draws `particleCount()` streaks around the camera, and the
// rain sound plays on an AudioSource of the same object (added with the synthesised "Rain"
// loop if the object has none) at a volume that follows the intensity. Both stop while the
// component is disabled (a tunnel) or its object is hidden (dry weather).
class RainEffect : public Component {
  public:
    int maxParticles = 3000;
    float maxVolume = 0.8f;
    float fallSpeed = 9;  // metres a second, for the front-end's streaks

    float intensity() const { return intensity_; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetIntensity(float value);

    int particleCount() const;
    float soundVolume() const;
    AudioSource* sound() const { return sound_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ApplySound();

    float intensity_ = 0;
    Ref<AudioSource> sound_;
};

}  // namespace lh
