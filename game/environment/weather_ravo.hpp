#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

class Animation;
class AudioSource;
class GameObject;
class Ligtning;
class Material;
class RainEffect;
class SkyDome;
class WiperAnim;

// The weather of the driving scene: dry spells and showers of drawn length and strength.
// A shower fades in and out; its strength darkens and fogs the sky, closes the fog in, wets
// the roads, puts drops on the windscreen and drives the rain effect and the lightning. The
// wipers, stepped by the dashboard, sweep at two speeds with a motor sound heard in the cab.
//
// The weather loop steps once a second of game time, so the weather stands still in the
// menus. Wiping thins the drops on the windscreen between two passes of the blades.
class WeatherRavo : public Component, public WeatherLink, public RoadSurfacesLink {
  public:
    std::vector<std::shared_ptr<Material>> RoadMaterials;  // authored
    Ref<SkyDome> sky;
    Ref<Ligtning> ligtning;
    Ref<RainEffect> rainParticle;

    float rainMinute = 0;  // this dry spell, minutes
    float duration = 0;    // this shower, minutes
    float intensity = 0;   // this shower's strength, 0.6..1
    float currentIntensity = 0;
    float orjCoverage = 0, orjAttenuation = 0, orjBrightness = 0, orjFog = 0,
          orjCloudBrightness = 0;
    float rainMinuteMin = 2, rainMinuteMax = 4;
    float durationMin = 2, durationMax = 5;
    // However hard it rains, the fog never closes in nearer than this (metres).
    float fogEndMin = 100;

    Ref<GameObject> wipers;               // the truck's "Chassis/Head/Interior/Wiper"
    std::shared_ptr<Material> rainDrops;  // the windscreen drops ("Rain" under `wipers`)
    Ref<WiperAnim> anim, anim1;
    Ref<Animation> anmtr1, anmtr2;

    int wiperSpeed = 0;  // 0 off, 1 slow, 2 fast
    float timer = 0;     // seconds in this phase
    float minutes = 0;
    bool startRain = false;  // a shower is rising or raining
    bool stopRain = false;   // a shower is fading out
    float shortWait = 1;
    bool isWiperSet = false, isWiperSet1 = false;

    static constexpr float kFadeRate = 0.1f;  // of the way to the target, per second
    static constexpr float kDryBelow = 0.05f;
    static constexpr float kSlowWipe = 0.7f, kFastWipe = 1;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // The fade.
    void Update() override;

    void SetRain(float value);
    // One step of the weather loop.
    void WeatherStep();

    // WeatherLink
    void SetWiperSpeed(int speed) override { wiperSpeed = speed; }
    void SetWiperSoundMuted(bool muted) override;
    void SetWipers() override;
    // RoadSurfacesLink
    bool SetRoadShader(std::string_view shaderName) override;

    // The camera is in the cab (the wiper motor is heard there): thunder sounds muffled.
    bool listenerInCab() const { return listenerInCab_; }

  private:
    Coroutine WeatherLoop();
    void DrawWeather();
    void StartShower();
    void ApplyWipers();
    void ShowWipers(float speed);
    void SetWindscreenWet(bool wet);
    void SetDropsAlpha(float alpha);
    float DropCover() const;

    Ref<AudioSource> motor_;
    std::shared_ptr<Material> rainDrops2_;  // the other half of the windscreen
    int appliedWiperSpeed_ = 0;
    bool listenerInCab_ = false;
};

}  // namespace lh
