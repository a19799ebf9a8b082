#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace lh::test {

// A fresh active scene, a loop and a reset clock; Step runs frames with a chosen delta.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() : scene(std::make_unique<Scene>("Test")) {
        Time::Reset();
        Scene::SetActive(scene.get());
    }
    ~SceneFixture() override {
        scene.reset();
        Scene::SetActive(nullptr);
        Time::Reset();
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
