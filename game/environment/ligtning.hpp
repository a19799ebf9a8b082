#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class AudioClip;
class AudioSource;
class GameObject;
class Light;
class SkyDome;
class WeatherRavo;

// Lightning in strong rain: while its object is shown (during a shower) a counter steps once
// a second of game time; every 15 to 24 steps it flashes for one second if the rain is
// strong enough, and thunder follows.
class Ligtning : public Component {
  public:
    std::vector<std::shared_ptr<AudioClip>> strikeSound;  // two thunder clips (authored)
    Ref<AudioSource> audio1;                              // added to itself at set-up
    bool striking = false;
    bool isSetFalse = true;
    float lastStrike = 6;
    float nextStrike = 15;
    float rainIntensity = 0;  // written by the weather
    Ref<Light> myLight;
    Ref<SkyDome> sky;
    Ref<GameObject> Lightning, Lightning2;  // the bolts
    Ref<WeatherRavo> cc;                    // knows whether the camera is in the cab
    float brightness = 1.5f;                // atmosphere brightness before a flash
    float shortWait = 1;

    // Brightness of the atmosphere during a flash, and after a shower whatever it was before.
    static constexpr float kFlashBrightness = 2;
    static constexpr float kAfterShowerBrightness = 1.5f;
    static constexpr float kThunderVolumeInCab = 0.2f;

    void OnEnable() override;
    void OnDisable() override;
    // The flash, every frame.
    void Update() override;

    // One step of the counter.
    void CountStep();

  private:
    // Finds what it works on when first shown (it may be hidden again before its first frame).
    void Bind();
    Coroutine StrikeCounter();
    void Strike();
    void PlayThunder();
    void SetBolts(bool first, bool second);
    void SetLight(bool on);
    void SetBrightness(float value);
};

}  // namespace lh
