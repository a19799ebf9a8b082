/*
 * Switches the game between its menu state and its running state. Enabled mutes the audible
 * sources and records them in muted_; Disabled reverses this and hands over to RampToFullSpeed,
 * where the Ramp coroutine raises the time scale in steps. ramp_ holds the one running ramp, so a
 * new opening or a new ramp first stops the old one.
 */
#include "game/menus/menu_enable.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace lh {
namespace {

constexpr float kRaiseScale = 0.04f;
constexpr float kRaiseStep = 0.0008f;
constexpr float kRaiseWait = 0.03f;

void SetChaseOrbit(bool on) {
    if (auto* chase = FindLinkOn<ChaseCameraLink>(GameObject::FindWithTag("MainCamera")))
        chase->SetOrbit(on);
}

void FullSpeed() {
    Time::SetFixedDeltaTime(VehicleSettings::Instance().fixedTimeStep);
    Time::SetTimeScale(1);
}

}  // namespace

void MenuEnable::Enabled() {
    StopRamp();
    SetChaseOrbit(false);
    for (AudioSource* source : scene().FindObjectsOfType<AudioSource>(true)) {
        // Sources that are already muted stay out of muted_, so Disabled does not unmute them and
        // a repeated call adds nothing twice.
        if (source->mute || source == tune_.Get()) continue;
        source->mute = true;
        muted_.emplace_back(source);
    }
    if (!tune_) {
        auto* tune = gameObject().AddComponent<AudioSource>();
        tune->clip = song;
        tune->volume = 0.7f;
        tune->loop = true;
        tune->Play();
        tune_ = tune;
    }
    SetActiveIfFound(MenuNav.Get(), true);
}

void MenuEnable::Disabled() {
    // Sound and speed come back even when the pause button is hidden, so a menu closed then
    // never leaves the game frozen and silent.
    SetChaseOrbit(true);
    for (const Ref<AudioSource>& source : muted_) {
        if (AudioSource* s = source.Get()) s->mute = false;
    }
    muted_.clear();
    if (AudioSource* tune = tune_.Get()) Destroy(tune);
    tune_.Reset();
    SetActiveIfFound(MenuNav.Get(), false);
    RampToFullSpeed();
}

void MenuEnable::RampToFullSpeed() {
    StopRamp();
    if (!isActiveAndEnabled()) {
        FullSpeed();
        return;
    }
    Time::SetTimeScale(kRampStartScale);
    Time::SetFixedDeltaTime(kRampStartStep);
    ramp_ = StartCoroutine(Ramp());
}

void MenuEnable::StopRamp() {
    if (ramp_) StopCoroutine(ramp_);
    ramp_ = {};
}

Coroutine MenuEnable::Ramp() {
    // Full speed is exactly 1, set with the raise that reaches it (never a frame at 1.02).
    while (true) {
        // From 0.02 the scale climbs by 0.04 at a time: 25 raises take it to 1.02, with 24 waits
        // between them. The fixed step starts at 0.0004 and grows by 0.0008, so it stays at 0.02
        // times the scale.
        Time::SetTimeScale(Time::timeScale() + kRaiseScale);
        Time::SetFixedDeltaTime(Time::fixedDeltaTime() + kRaiseStep);
        if (Time::timeScale() >= 1) break;
        co_await WaitForSeconds{kRaiseWait};
    }
    FullSpeed();
    ramp_ = {};
}

}  // namespace lh
