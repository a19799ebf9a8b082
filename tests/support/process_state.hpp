#pragma once
// The engine keeps some state for the whole process (the clock, the active scene, the store,
// the screen, input...). Each test starts and ends with all of it as a fresh start finds it,
// so that no test passes or fails because of the one before.
#include <memory>

#include "engine/assets/resources.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/culture.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/store.hpp"

namespace lh::test {

// The seed every test's random numbers start from.
inline constexpr uint32_t kTestSeed = 7;

// The component registry is left alone: it is filled once per program and refuses to be
// filled differently. The asset libraries keep what code made (built-in meshes and
// materials); the file cache of Resources goes.
inline void ResetProcessState() {
    Time::Reset();
    Scene::SetActive(nullptr);
    Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    Physics::SetGravity({0, -9.81f, 0});
    Physics::ResetLayerCollisions();
    Screen::Reset();
    RenderSettings::Reset();
    AudioListener::Reset();
    Input::Reset();
    Culture::SetCurrent(Culture::English());
    Random::InitState(kTestSeed);
    Resources::Clear();
}

}  // namespace lh::test
