#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lh {

class Material;
class Mesh;

// Models are glTF 2.0 binary files under the content root, named like the meshes and
// materials they hold: "models/Truck/Volvo.glb#Cab" is the mesh of the node "Cab" of
// content/models/Truck/Volvo.glb in the mesh library, and the material "Cab" of that file in
// the material library. Coordinates are the game's: +Y up, a vehicle's front towards +Z,
// metres.
bool IsModelName(std::string_view name);

// What one file holds: every node with a mesh (its primitives merged, its transform and
// those of its parents applied to the vertices), and every material.
struct ModelFile {
    std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> meshes;
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> materials;
};
// False with the reason when the file cannot be read; a part it cannot use is skipped with
// a line in `warnings`.
bool ReadModelFile(const std::filesystem::path& file, ModelFile& out, std::string& error,
                   std::vector<std::string>& warnings);

// A model's mesh or material by its name; one error line and a unit box or a plain grey
// material when the file or the part is missing or unreadable.
std::shared_ptr<Mesh> LoadModelMesh(std::string_view name);
std::shared_ptr<Material> LoadModelMaterial(std::string_view name);

// The mesh and material libraries find model names in their files; every other name goes to
// the built-in shapes (meshes) and the material descriptions (materials).
void InstallGltfLoader();

}  // namespace lh
