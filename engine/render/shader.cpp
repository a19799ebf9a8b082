/*
 * Holds the fixed table of shaders and looks names up in it.
 */
#include "engine/render/shader.hpp"

namespace lh {

// Built on the first call and const from then on, so the pointers that Find and Default return
// stay valid until the program exits.
const std::vector<Shader>& Shader::All() {
    // The shaders the renderer draws; the family says how.
    static const std::vector<Shader> shaders{
        {"Standard", "lit-metallic"},
        {"Standard (Specular setup)", "lit-specular"},
        {"Mobile/Diffuse", "diffuse"},
        {"Legacy Shaders/Diffuse", "diffuse"},
        {"Legacy Shaders/Transparent/Diffuse", "diffuse-transparent"},
        {"Mobile/Unlit (Supports Lightmap)", "unlit"},
        {"Unlit/Color", "unlit"},
        {"Unlit/Texture", "unlit"},
        {"Unlit/Transparent", "unlit-transparent"},
        {"Particles/Alpha Blended", "unlit-transparent"},
        {"Particles/Additive", "unlit-additive-transparent"},
        {"Projector/Light", "projector"},
        {"Skybox/Procedural", "skybox"},
        {"Hidden/Navigation Map", "navigation-map"},
        {"UI/Default", "ui"},
    };
    return shaders;
}

const Shader* Shader::Find(std::string_view name) {
    for (const auto& s : All()) {
        if (s.name() == name) return &s;
    }
    return nullptr;
}

// Takes the first row of the table, so "Standard" must stay first there.
const Shader* Shader::Default() { return &All().front(); }

}  // namespace lh
