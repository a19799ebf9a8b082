#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "tests/support/process_state.hpp"

namespace lh::test {

// A fresh process state, an active scene and a loop; Step runs frames with a chosen delta.
class SceneFixture : public ::testing::Test {
  protected:
    SceneFixture() : scene((ResetProcessState(), std::make_unique<Scene>("Test"))) {
        Scene::SetActive(scene.get());
    }
    ~SceneFixture() override {
        scene.reset();
        ResetProcessState();
    }

    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return scene->CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    void Step(float dt = 1.0f / 60.0f, int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.Step(dt);
    }

    std::unique_ptr<Scene> scene;
    MainLoop loop;
};

}  // namespace lh::test
