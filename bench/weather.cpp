// One frame of the weather's components in the middle of a shower with lightning: the fade,
// the flash, the wipers sweeping with the drops thinning between passes, and the sky they
// write to. Target: 10 µs a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/animation.hpp"
#include "game/environment/ligtning.hpp"
#include "game/environment/weather_ravo.hpp"
#include "game/environment/wiper_anim.hpp"
#include "platform/effects/rain_effect.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace {

using namespace lh;

// One pass of a wiper blade: from 0 s it turns to -78 degrees about z over 0.55 s, and from 0.55 s
// it turns back over another 0.55 s. The pass therefore ends at 0.55 + 0.55 = 1.1 s, which is
// where EndFrame sits. A change to either duration has to move the second step's start and that
// event too.
AnimationClip Sweep() {
    AnimationClip clip;
    clip.name = "Sweep";
    clip.loop = true;
    clip.steps = {{AnimationStepKind::RotateTo, {0, 0, -78}, 0, 0.55f, Ease::InOutQuad},
                  {AnimationStepKind::RotateTo, {0, 0, 0}, 0.55f, 0.55f, Ease::InOutQuad}};
    clip.events = {{0, "StartFrame"}, {1.1f, "EndFrame"}};
    return clip;
}

// Sets up the process-wide state, builds a small scene by hand, runs it into a steady shower, and
// then times one loop step of 1/60 s per iteration.
void BM_WeatherFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    // The benchmark library may call this function several times while it settles on an iteration
    // count, so the store, clock, random seed and render settings are put back to known values on
    // each call. The memory backend keeps the disk out of the timings.
    Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    Time::Reset();
    Time::SetFixedDeltaTime(0);
    Random::InitState(3);
    RenderSettings::Reset();
    RenderSettings::fogEndDistance = 1000;
    Scene scene("Weather");
    Scene::SetActive(&scene);
    MainLoop loop;
    // Declared outside the block because the tuning and the timed loop still need them after the
    // batch has ended.
    WeatherRavo* weather = nullptr;
    Ligtning* ligtning = nullptr;
    {
        // The batch lives until the closing brace, so it spans the building of the whole tree.
        // Several components get their fields after AddComponent has returned, such as strikeSound
        // and the wiper clips, and no step runs before they are filled in.
        Scene::LifecycleBatch batch(scene);
        GameObject* camera = scene.CreateGameObject("Main Camera");
        camera->tag = "MainCamera";
        // bench/weather_render.cpp looks up Assets/Weather and Assets/Rain by path in the real
        // scene; this tree repeats those names and that nesting.
        GameObject* assets = scene.CreateGameObject("Assets");
        GameObject* sky = scene.CreateGameObject("Sky Dome", &assets->transform());
        sky->AddComponent<SkyDome>();
        GameObject* bolts = scene.CreateGameObject("Lightning", &sky->transform());
        for (const char* n : {"1", "2"}) scene.CreateGameObject(n, &bolts->transform());
        GameObject* rain = scene.CreateGameObject("Rain", &assets->transform());
        rain->AddComponent<RainEffect>();
        GameObject* flash = scene.CreateGameObject("Ligtning", &rain->transform());
        flash->AddComponent<Light>()->type = LightType::Directional;
        ligtning = flash->AddComponent<Ligtning>();
        ligtning->strikeSound = {AudioClip::Synthesize("Thunder1"),
                                 AudioClip::Synthesize("Thunder2")};
        GameObject* weatherObject = scene.CreateGameObject("Weather", &assets->transform());
        weatherObject->AddComponent<AudioSource>()->clip = AudioClip::Synthesize("Wiper");
        weather = weatherObject->AddComponent<WeatherRavo>();
        for (int i = 0; i < 4; ++i) weather->RoadMaterials.push_back(std::make_shared<Material>());
        GameObject* truck = scene.CreateGameObject("Truck");
        truck->tag = "Player";
        truck->AddComponent<Rigidbody>();
        truck->AddComponent<VehicleController>();
        GameObject* at = truck;
        // Each pass hangs the new object under the previous one, giving
        // Truck/Chassis/Head/Interior/Wiper. Afterwards `at` is the Wiper object, the parent of
        // both blades and both rain meshes below.
        for (const char* n : {"Chassis", "Head", "Interior", "Wiper"}) {
            at = scene.CreateGameObject(n, &at->transform());
        }
        for (const char* n : {"Wiper1", "Wiper2"}) {
            GameObject* w = scene.CreateGameObject(n, &at->transform());
            auto* a = w->AddComponent<Animation>();
            a->clips = {Sweep()};
            // Has to match the name that Sweep() gives its clip.
            a->clip = "Sweep";
            a->playAutomatically = true;
            w->AddComponent<WiperAnim>();
        }
        for (const char* n : {"Rain", "Rain2"}) {
            GameObject* d = scene.CreateGameObject(n, &at->transform());
            d->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        }
    }
    // Into a strong shower, wipers fast, the lightning flashing.
    weather->rainMinute = 0;
    weather->intensity = 1;
    // With both limits equal, a duration picked between them is still 1e6, far beyond the 40 s of
    // the warm-up.
    weather->duration = weather->durationMin = weather->durationMax = 1e6f;
    weather->SetWiperSpeed(2);
    // 60 * 40 = 2400 steps of 1/60 s, or 40 simulated seconds, run before the timed loop so that
    // the build-up of the shower stays out of the figures.
    for (int i = 0; i < 60 * 40; ++i) loop.Step(1.0f / 60);
    for (auto _ : state) {
        ligtning->striking = true;  // a flash every frame: the dearest frame there is
        loop.Step(1.0f / 60);
    }
    // Shows how strong the shower really was, so a fast result from a dry scene can be spotted.
    state.counters["strength"] = weather->currentIntensity;
    // The scene is a local object, so the active-scene pointer is cleared while it still exists.
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_WeatherFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
