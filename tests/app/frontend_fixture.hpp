/*
 * Gives a test a scene together with a real renderer: SetUp starts the frontend at 320 by 180 with
 * no sound, Render draws the scene and reads the picture back, and TearDown destroys the frontend
 * before it resets the static screen and render settings.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/longhaul/frontend.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "support/scene_fixture.hpp"

namespace lh::test {

// A scene fixture with a small hidden (or offscreen) window that draws it.
class FrontendFixture : public SceneFixture {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        RenderSettings::Reset();
        frontend = std::make_unique<app::Frontend>();
        app::Frontend::Options options;
        options.window.width = kWidth;
        options.window.height = kHeight;
        options.window.hidden = true;
        options.window.vsync = false;
        options.audio = false;
        if (!frontend->Init(options)) {
            // A machine without a graphics context cannot run the test, so it is skipped, but an
            // Init that fails with a context present counts as a failure.
            if (frontend->window().context()) FAIL() << "the renderer did not start";
            GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        }
    }
    void TearDown() override {
        frontend.reset();
        Screen::Reset();
        RenderSettings::Reset();
    }

    app::Pixels Render() {
        frontend->Draw(*scene, 0);
        return frontend->ReadPixels();
    }

    std::unique_ptr<app::Frontend> frontend;
};

}  // namespace lh::test
