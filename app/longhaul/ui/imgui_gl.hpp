#pragma once
#include <epoxy/gl.h>
#include <imgui.h>

#include "app/longhaul/gl/program.hpp"

namespace lh::app {

// Draws ImGui's draw data with our own GL state (epoxy), so that it works on every context the
// window can make, EGL included. Texture ids are GL texture names: the font atlas, generated
// icons and cameras' render targets.
class ImGuiGl {
  public:
    ImGuiGl() = default;
    ~ImGuiGl();
    ImGuiGl(const ImGuiGl&) = delete;
    ImGuiGl& operator=(const ImGuiGl&) = delete;

    bool Init();
    // Uploads the font atlas (after the fonts are added) and hands its id to ImGui.
    void UploadFonts();
    void Render(const ImDrawData* data, int framebufferWidth, int framebufferHeight);

  private:
    gl::Program program_;
    GLint projection_ = -1, texture_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, fontTexture_ = 0;
};

}  // namespace lh::app
