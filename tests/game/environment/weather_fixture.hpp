/*
 * Builds a small weather scene in the constructor and keeps pointers to its parts, so that tests
 * can set the rain or the wipers and read the results off the sky, fog, road and windscreen. Time
 * moves when a test steps it, through Seconds for a fixed span or Until for a condition. Store,
 * random numbers and render settings are shared statics, so they are set before the scene is
 * built. A test runs one Step before it relies on the weather.
 */
#pragma once
// The objects the weather works on, by their scene paths: the sky with its bolts, the rain
// effect with the lightning under it, the weather with its motor sound, and a player truck
// whose wipers sweep in a looping clip with an event at each end.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/animation.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/environment/ligtning.hpp"
#include "game/environment/weather_ravo.hpp"
#include "game/environment/wiper_anim.hpp"
#include "platform/effects/rain_effect.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {

// A sweep across the glass and back, one second at speed 1.
inline AnimationClip SweepClip() {
    AnimationClip clip;
    clip.name = "Sweep";
    clip.loop = true;
    // The first half second turns the blade to -80 degrees and the second brings it back to 0, so
    // the EndFrame event at 1 finds it parked. At speed 0.7 the whole sweep takes 1 / 0.7, about
    // 1.43 seconds.
    clip.steps = {{AnimationStepKind::RotateTo, {0, 0, -80}, 0, 0.5f, Ease::InOutQuad},
                  {AnimationStepKind::RotateTo, {0, 0, 0}, 0.5f, 0.5f, Ease::InOutQuad}};
    clip.events = {{0, "StartFrame"}, {1, "EndFrame"}};
    return clip;
}

class WeatherFixture : public SceneFixture {
  protected:
    // The dry fog distance is a constructor argument because it has to be in place before the
    // weather is created; a derived fixture passes its own.
    explicit WeatherFixture(float dryFogEnd = 1000) {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        Time::SetFixedDeltaTime(0);
        // A fixed seed makes the drawn weather the same in every run; a test that wants other
        // draws seeds again before its first Step.
        Random::InitState(7);
        RenderSettings::Reset();
        RenderSettings::fogEndDistance = dryFogEnd;
        // The batch lives to the end of the constructor, so the whole scene is built within it,
        // the truck included.
        Scene::LifecycleBatch batch(*scene);
        GameObject* camera = Make("Main Camera");
        camera->tag = "MainCamera";
        GameObject* assets = Make("Assets");
        GameObject* skyObject = Make("Sky Dome", assets);
        sky = skyObject->AddComponent<SkyDome>();
        sky->dayLengthMinutes = 0;
        // Starting at 1.3 keeps two results apart: 1.3 - 0.5 = 0.8 in full rain, and the 1.5
        // expected after a shower.
        sky->atmosphere.brightness = 1.3f;
        GameObject* bolts = Make("Lightning", skyObject);
        bolt1 = Make("1", bolts);
        bolt2 = Make("2", bolts);
        bolt1->SetActive(false);
        bolt2->SetActive(false);
        GameObject* rainObject = Make("Rain", assets);
        rain = rainObject->AddComponent<RainEffect>();
        GameObject* ligtningObject = Make("Ligtning", rainObject);
        light = ligtningObject->AddComponent<Light>();
        light->SetEnabled(false);
        ligtning = ligtningObject->AddComponent<Ligtning>();
        ligtning->strikeSound = {std::make_shared<AudioClip>("T1", std::vector<float>(441000)),
                                 std::make_shared<AudioClip>("T2", std::vector<float>(441000))};
        // Lightning and rain are switched off by their own flags, because tests read activeSelf on
        // both; switching the parent on would not set the child's flag.
        ligtningObject->SetActive(false);
        rainObject->SetActive(false);
        GameObject* weatherObject = Make("Weather", assets);
        motor = weatherObject->AddComponent<AudioSource>();
        motor->clip = std::make_shared<AudioClip>("Wiper", std::vector<float>(44100));
        motor->loop = true;
        motor->playOnAwake = false;
        motor->mute = true;
        weather = weatherObject->AddComponent<WeatherRavo>();
        road = std::make_shared<Material>();
        weather->RoadMaterials = {road};
        MakeTruck("Renault");
    }
    ~WeatherFixture() override {
        // The scene goes before the statics are put back, so anything its components write while
        // being destroyed cannot leak into the next test.
        scene.reset();
        RenderSettings::Reset();
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    }

    // Plain pointers into the scene that keep nothing alive; they must not be used after the root
    // is destroyed.
    struct Truck {
        GameObject* root;
        GameObject* wiper1;
        GameObject* wiper2;
        GameObject* drops1;
        GameObject* drops2;
    };

    // Overwrites the member truck with the new one but leaves the previous truck in the scene, so
    // a test that switches trucks has to destroy the old one itself.
    Truck MakeTruck(const char* name) {
        GameObject* root = Make(name);
        root->tag = "Player";
        {
            Scene::LifecycleBatch batch(*scene);
            root->AddComponent<Rigidbody>();
            root->AddComponent<VehicleController>();
        }
        // The calls nest from the inside out and give the path Chassis/Head/Interior/Wiper below
        // the root.
        GameObject* wipers = Make("Wiper", Make("Interior", Make("Head", Make("Chassis", root))));
        Truck t{root, Make("Wiper1", wipers), Make("Wiper2", wipers), Make("Rain", wipers),
                Make("Rain2", wipers)};
        for (GameObject* w : {t.wiper1, t.wiper2}) {
            auto* sweep = w->AddComponent<Animation>();
            sweep->clips = {SweepClip()};
            sweep->clip = "Sweep";
            sweep->playAutomatically = true;
            w->AddComponent<WiperAnim>();
            w->SetActive(false);
        }
        for (GameObject* d : {t.drops1, t.drops2}) {
            // The two drop films get separate materials, and DropsAlpha reads the first one.
            d->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
            d->SetActive(false);
        }
        truck = t;
        return t;
    }

    // Whole seconds of game time in frames of `frame` seconds.
    void Seconds(float seconds, float frame = 0.1f) {
        // Adding 0.5 before the cast rounds to the nearest frame count: 1 second in frames of 0.05
        // is 20 frames, even if the division lands just under 20.
        Step(frame, static_cast<int>(seconds / frame + 0.5f));
    }
    // Runs until `done` or `limit` seconds; the seconds it took, or -1.
    template <class F>
    float Until(F done, float limit, float frame = 0.1f) {
        // The condition is tested before each step, so one that already holds gives 0. The extra
        // test after the loop catches a change made by the last frame.
        for (float t = 0; t < limit; t += frame) {
            if (done()) return t;
            Step(frame);
        }
        return done() ? limit : -1;
    }
    float DropsAlpha(const Truck& t) const {
        return t.drops1->GetComponent<MeshRenderer>()->sharedMaterial()->color().a;
    }

    SkyDome* sky = nullptr;
    GameObject* bolt1 = nullptr;
    GameObject* bolt2 = nullptr;
    RainEffect* rain = nullptr;
    Light* light = nullptr;
    Ligtning* ligtning = nullptr;
    AudioSource* motor = nullptr;
    WeatherRavo* weather = nullptr;
    // Shared with the weather's RoadMaterials, so tests read here what the weather writes to the
    // road.
    std::shared_ptr<Material> road;
    Truck truck{};
};

}  // namespace lh::test
