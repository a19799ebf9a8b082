#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// A shader is a name the renderer knows how to draw. Find gives the one named, or null for a
// name the renderer does not know, so a typo is caught where the game asks.
class Shader {
  public:
    const std::string& name() const { return name_; }
    // The renderer's family for the name: lit-metallic, lit-specular, diffuse, unlit ...
    const std::string& family() const { return family_; }

    static const Shader* Find(std::string_view name);
    // "Standard", the default of a new material.
    static const Shader* Default();
    static const std::vector<Shader>& All();

    Shader(std::string name, std::string family)
        : name_(std::move(name)), family_(std::move(family)) {}

  private:
    std::string name_;
    std::string family_;
};

}  // namespace lh
