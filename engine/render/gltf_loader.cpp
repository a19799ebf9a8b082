/*
 * Turns the nodes and materials of binary glTF files into engine meshes and materials, kept under
 * names such as "models/Truck/Volvo.glb#Cab". A load splits the name, parses the whole file and
 * walks its node tree, multiplying transforms on the way down so that vertices end up in the
 * file's space. The results go into the shared libraries, where the part asked for is then looked
 * up. Helpers pass the reason for a failure up in a string: a bad node costs that node and a
 * warning, while an unreadable file or a missing part ends in an error line and a plain box or
 * grey material.
 */
#include "engine/render/gltf_loader.hpp"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <system_error>

#include "engine/assets/content_root.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/procedural_mesh.hpp"
#include "engine/render/shader.hpp"

namespace lh {
namespace {

constexpr std::string_view kFolder = "models/";
// Larger files are a mistake, not a model a phone could hold.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// 4,194,304 vertices for one merged mesh. AccessorBytes allows three times as many elements,
// 12,582,912, because index lists pass through it too and usually run longer than the vertex
// lists.
constexpr size_t kMaxVertices = 1u << 22;
// CollectNodes calls itself for each level, so this also bounds the stack a file can make it use.
constexpr int kMaxNodeDepth = 64;

// Textures are not drawn from models (yet): skip decoding them.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                 const unsigned char*, int, void*) {
    // True tells tinygltf that the image was handled; false would make it fail the whole file.
    return true;
}

// The bytes of `count` elements of `elementBytes` each, or null (with the reason) when the
// accessor reaches past its buffer.
const unsigned char* AccessorBytes(const tinygltf::Model& m, const tinygltf::Accessor& a,
                                   size_t elementBytes, size_t& stride, std::string& why) {
    // A sparse accessor keeps some of its elements in a separate list of replacements, so reading
    // the buffer view alone would give wrong values.
    if (a.sparse.isSparse) {
        why = "sparse accessors are not read";
        return nullptr;
    }
    // tinygltf leaves an index at -1 when the file has none, so the sign is tested before the cast
    // to size_t.
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
        why = "an accessor without a buffer view";
        return nullptr;
    }
    const auto& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m.buffers.size()) {
        why = "a buffer view without a buffer";
        return nullptr;
    }
    const auto& data = m.buffers[static_cast<size_t>(view.buffer)].data;
    // A stride of 0 means tightly packed elements. Interleaved vertices give a larger one:
    // positions of 12 bytes followed by normals of 12 have a stride of 24.
    stride = view.byteStride ? view.byteStride : elementBytes;
    if (a.count == 0 || a.count > kMaxVertices * 3 || stride < elementBytes) {
        why = "an accessor of " + std::to_string(a.count) + " elements";
        return nullptr;
    }
    const size_t viewEnd = view.byteOffset + view.byteLength;
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three elements of 12 bytes
    // with a stride of 16 end at start + 16 * 2 + 12 = start + 44. The count of 0 refused above
    // would make count - 1 wrap round.
    const size_t end = start + stride * (a.count - 1) + elementBytes;
    // The end is held against the view as well as the buffer, so an accessor cannot run on into a
    // neighbouring view. The last test catches a start that wrapped round.
    if (viewEnd > data.size() || end > viewEnd || start < view.byteOffset) {
        why = "an accessor reaching past its buffer";
        return nullptr;
    }
    return data.data() + start;
}

// One component as a float: floats as they are, whole numbers scaled to -1..1 (0..1 when
// unsigned) where the accessor says normalized, else as they are (quantized models).
float Component(const unsigned char* p, int type, bool normalized) {
    // Values are copied out with memcpy because an offset or stride from the file need not suit
    // the alignment of the type.
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            int8_t v;
            std::memcpy(&v, p, 1);
            // Signed types have one more negative value than positive: -128 / 127 is about -1.008,
            // so it is held at -1. The 16-bit case does the same for -32768.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : v;
        }
        // Takes the type to be a float and reads four bytes. ReadVectors keeps other types away by
        // refusing those for which ComponentBytes gives 0, so a type added there needs a case
        // here.
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// The size of one number of a vertex attribute, with 0 for a type the loader does not read. The
// cases must match those in Component.
size_t ComponentBytes(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        default:
            return 0;
    }
}

// Fills `out` with one vector per element, converting each number to float through Component. N
// must be 2 or 3, as anything but 2 is checked against the three-number type. An index of -1,
// which is how NodeMesh marks an absent attribute, fails as a missing accessor.
template <int N>
bool ReadVectors(const tinygltf::Model& m, int index, std::vector<glm::vec<N, float>>& out,
                 std::string& why) {
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
        why = "a missing accessor";
        return false;
    }
    const auto& a = m.accessors[static_cast<size_t>(index)];
    const int type = N == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
    const size_t bytesEach = ComponentBytes(a.componentType);
    if (bytesEach == 0 || a.type != type) {
        why = "vertex data other than numbers of " + std::to_string(N);
        return false;
    }
    size_t stride = 0;
    const unsigned char* bytes = AccessorBytes(m, a, bytesEach * N, stride, why);
    if (!bytes) return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        for (int k = 0; k < N; ++k) {
            // Element i starts i strides in and its numbers follow one another: with 16-bit
            // numbers and a stride of 8, y of element 2 is at byte 2 * 8 + 1 * 2 = 18.
            out[i][k] = Component(bytes + i * stride + static_cast<size_t>(k) * bytesEach,
                                  a.componentType, a.normalized);
        }
    }
    // A single infinite or NaN coordinate would spread into the bounds and normals of the mesh.
    // `out` is already filled when this fails, so the caller has to drop it.
    return std::all_of(out.begin(), out.end(), [&](const auto& v) {
        for (int k = 0; k < N; ++k) {
            if (!std::isfinite(v[k])) {
                why = "a vertex that is not a number";
                return false;
            }
        }
        return true;
    });
}

// Widens 8-, 16- or 32-bit indices to 32 bits. Only the storage is checked here; whether each
// index points at an existing vertex is for NodeMesh to test, since it knows the number of
// positions.
bool ReadIndices(const tinygltf::Model& m, int index, std::vector<uint32_t>& out,
                 std::string& why) {
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
        why = "a missing index accessor";
        return false;
    }
    const auto& a = m.accessors[static_cast<size_t>(index)];
    size_t bytesEach = 0;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            bytesEach = 1;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            bytesEach = 2;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            bytesEach = 4;
            break;
        default:
            why = "indices that are not whole numbers";
            return false;
    }
    if (a.type != TINYGLTF_TYPE_SCALAR) {
        why = "indices that are not single numbers";
        return false;
    }
    size_t stride = 0;
    const unsigned char* bytes = AccessorBytes(m, a, bytesEach, stride, why);
    if (!bytes) return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = bytes + i * stride;
        if (bytesEach == 1) {
            out[i] = *p;
        } else if (bytesEach == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            out[i] = v;
        } else {
            std::memcpy(&out[i], p, 4);
        }
    }
    return true;
}

// The node's transform relative to its parent, from either a full matrix or separate translation,
// rotation and scale. Parts the file leaves out count as identity.
glm::mat4 LocalMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        // glTF and glm both store matrices by column, so numbers 12 to 14 of the file land in
        // m[3], the translation.
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[size_t(c * 4 + r)]);
        return m;
    }
    // Builds translation * rotation * scale, so a vertex is scaled first, then turned, then moved.
    // The file stores a quaternion as x, y, z, w while glm's constructor takes w first, hence
    // rotation[3] in front.
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vector3(n.translation[0], n.translation[1], n.translation[2]));
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, Vector3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// One node's primitives as one mesh, in the file's space. Points and lines are left out.
std::shared_ptr<Mesh> NodeMesh(const tinygltf::Model& m, const tinygltf::Mesh& source,
                               const glm::mat4& toFile, std::string& why) {
    auto mesh = std::make_shared<Mesh>();
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. With a scale
    // of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is brought back to length
    // 1.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toFile)));
    bool allNormals = true, allUvs = true;
    struct Part {
        std::vector<Vector3> positions, normals;
        std::vector<Vector2> uvs;
        std::vector<uint32_t> indices;
    };
    // Parts are all read before any is merged, because whether normals and uvs are kept depends on
    // every one of them. A fault in one primitive rejects the whole node.
    std::vector<Part> parts;
    for (const auto& primitive : source.primitives) {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES) continue;
        Part part;
        const auto attribute = [&](const char* key) {
            const auto it = primitive.attributes.find(key);
            return it == primitive.attributes.end() ? -1 : it->second;
        };
        if (!ReadVectors<3>(m, attribute("POSITION"), part.positions, why)) return nullptr;
        if (const int n = attribute("NORMAL"); n >= 0) {
            if (!ReadVectors<3>(m, n, part.normals, why)) return nullptr;
            if (part.normals.size() != part.positions.size()) {
                why = "normals and positions of different counts";
                return nullptr;
            }
        }
        if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
            if (!ReadVectors<2>(m, uv, part.uvs, why)) return nullptr;
            if (part.uvs.size() != part.positions.size()) {
                why = "uvs and positions of different counts";
                return nullptr;
            }
        }
        if (primitive.indices >= 0) {
            if (!ReadIndices(m, primitive.indices, part.indices, why)) return nullptr;
        } else {
            // Without an index list the vertices are used in order, three to a triangle: 0, 1, 2,
            // then 3, 4, 5.
            part.indices.resize(part.positions.size());
            for (uint32_t i = 0; i < part.indices.size(); ++i) part.indices[i] = i;
        }
        // Partial triangles are refused as well as indices past the part's own positions. This has
        // to come before the merge, where an index too large for its part could land on a vertex
        // of the next one.
        if (part.indices.size() % 3 != 0 ||
            std::any_of(part.indices.begin(), part.indices.end(),
                        [&](uint32_t i) { return i >= part.positions.size(); })) {
            why = "an index out of range";
            return nullptr;
        }
        // ReadVectors refuses empty accessors, so an empty list here can only mean that the
        // attribute is absent.
        allNormals &= !part.normals.empty();
        allUvs &= !part.uvs.empty();
        parts.push_back(std::move(part));
    }
    if (parts.empty()) {
        why = "no triangles";
        return nullptr;
    }
    for (const auto& part : parts) {
        // Indices count from the start of their own part, so they are shifted by the vertices
        // already merged: after a part of 4 vertices, index 2 of the next one becomes 6.
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        if (base + part.positions.size() > kMaxVertices) {
            why = "more than " + std::to_string(kMaxVertices) + " vertices";
            return nullptr;
        }
        for (const auto& p : part.positions)
            mesh->vertices.push_back(Vector3(toFile * glm::vec4(p, 1)));
        // Normals and uvs run parallel to the vertices, so a list covering only some parts would
        // be out of step. One part without normals therefore drops them for all, and they are
        // recalculated below; uvs are left empty in the same way.
        if (allNormals) {
            for (const auto& n : part.normals) {
                const Vector3 t = normalMatrix * n;
                const float len = glm::length(t);
                // A normal of zero length has no direction to scale, so it points up instead of
                // being divided by zero.
                mesh->normals.push_back(len > 0 ? t / len : Vector3(0, 1, 0));
            }
        }
        if (allUvs) mesh->uvs.insert(mesh->uvs.end(), part.uvs.begin(), part.uvs.end());
        for (uint32_t i : part.indices) mesh->indices.push_back(base + i);
    }
    // A mirroring transform turns the faces inside out: wind them back.
    if (glm::determinant(glm::mat3(toFile)) < 0) {
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
            std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    }
    // Comes after the winding has been corrected, so the triangles are seen in their final order.
    if (!allNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Maps the glTF factors to the engine's named properties; a base colour that is absent stays
// white. Metallic and roughness are clamped to 0..1, and smoothness is the opposite of roughness,
// so a roughness of 0.3 gives a "_Glossiness" of 0.7.
std::shared_ptr<Material> ToMaterial(const tinygltf::Material& source) {
    auto material = std::make_shared<Material>();
    const auto& pbr = source.pbrMetallicRoughness;
    Color c{1, 1, 1, 1};
    if (pbr.baseColorFactor.size() == 4) {
        c = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
             static_cast<float>(pbr.baseColorFactor[2]),
             static_cast<float>(pbr.baseColorFactor[3])};
    }
    if (source.alphaMode == "BLEND") {
        // When the transparent shader is not found, the material quietly keeps the default one.
        if (const Shader* glassy = Shader::Find("Legacy Shaders/Transparent/Diffuse"))
            material->SetShader(glassy);
    }
    material->SetColor(c);
    material->SetFloat("_Metallic", std::clamp(static_cast<float>(pbr.metallicFactor), 0.f, 1.f));
    material->SetFloat("_Glossiness",
                       1.0f - std::clamp(static_cast<float>(pbr.roughnessFactor), 0.f, 1.f));
    // "_EmissionColor" is set only for a surface that glows, so HasProperty stays false for it on
    // others.
    if (source.emissiveFactor.size() == 3 &&
        (source.emissiveFactor[0] > 0 || source.emissiveFactor[1] > 0 ||
         source.emissiveFactor[2] > 0)) {
        material->SetColor("_EmissionColor",
                           Color{static_cast<float>(source.emissiveFactor[0]),
                                 static_cast<float>(source.emissiveFactor[1]),
                                 static_cast<float>(source.emissiveFactor[2]), 1});
    }
    return material;
}

// Adds the mesh of a node, if it has one, and then visits its children with the combined
// transform. A node whose mesh is left out still has its children read.
void CollectNodes(const tinygltf::Model& m, int index, const glm::mat4& parent, int depth,
                  std::set<int>& seen, ModelFile& out, std::vector<std::string>& warnings) {
    // Inserting into `seen` both tests and marks the node, so a node listed twice is read once and
    // a loop of children comes to an end.
    if (index < 0 || static_cast<size_t>(index) >= m.nodes.size() || !seen.insert(index).second)
        return;
    if (depth > kMaxNodeDepth) {
        warnings.push_back("nodes nested deeper than " + std::to_string(kMaxNodeDepth));
        return;
    }
    const auto& node = m.nodes[static_cast<size_t>(index)];
    const glm::mat4 toFile = parent * LocalMatrix(node);
    if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < m.meshes.size()) {
        const auto& source = m.meshes[static_cast<size_t>(node.mesh)];
        std::string name = !node.name.empty() ? node.name : source.name;
        if (name.empty()) name = "node" + std::to_string(index);
        std::string why;
        // Names must be unique because a part is looked up by name. The first node whose mesh
        // could be built keeps the name; one that failed does not hold it.
        const bool taken = std::any_of(out.meshes.begin(), out.meshes.end(),
                                       [&](const auto& held) { return held.first == name; });
        if (taken) {
            warnings.push_back("a second node named \"" + name + "\" is left out");
        } else if (auto mesh = NodeMesh(m, source, toFile, why)) {
            mesh->name = name;
            out.meshes.emplace_back(name, std::move(mesh));
        } else {
            warnings.push_back("node \"" + name + "\": " + why);
        }
    }
    for (int child : node.children) CollectNodes(m, child, toFile, depth + 1, seen, out, warnings);
}

// "models/Truck/Volvo.glb#Cab" -> ("models/Truck/Volvo.glb", "Cab"); false for a name that
// does not name a part of a model file inside the content folder.
bool SplitName(std::string_view name, std::string& file, std::string& part) {
    // Splits at the first '#', so a part's name may contain another one but the file's path may
    // not. An empty part, as in "models/a.glb#", is refused.
    const size_t hash = name.find('#');
    if (hash == std::string_view::npos || hash + 1 >= name.size()) return false;
    file = std::string(name.substr(0, hash));
    part = std::string(name.substr(hash + 1));
    return file.size() > 4 && file.ends_with(".glb") && IsContentName(file);
}

// Reads the file a name points into and adds all it holds to both libraries, so that each
// file is parsed once however many of its parts are asked for. False after an error line.
bool LoadFileOf(std::string_view name, std::string& file, std::string& part) {
    if (!SplitName(name, file, part)) {
        Log::Error(std::string(name) + ": not a model part (\"models/<file>.glb#<part>\")");
        return false;
    }
    ModelFile model;
    std::string error;
    std::vector<std::string> warnings;
    const bool read = ReadModelFile(ContentRoot() / file, model, error, warnings);
    for (const auto& w : warnings) Log::Error(file + ": " + w);
    if (!read) {
        Log::Error(file + ": " + error);
        return false;
    }
    for (auto& [meshName, mesh] : model.meshes) {
        const std::string full = file + "#" + meshName;
        // An entry already in the library stays, so whoever holds it keeps sharing the same object
        // with later lookups. It also means that the first of two materials with one name wins.
        if (!Meshes().Contains(full)) Meshes().Add(full, mesh);
    }
    for (auto& [materialName, material] : model.materials) {
        const std::string full = file + "#" + materialName;
        material->name = full;
        if (!Materials().Contains(full)) Materials().Add(full, material);
    }
    return true;
}

// Makes a new box on each call, carrying the name that was asked for rather than that of the
// shape.
std::shared_ptr<Mesh> FallbackBox(std::string_view name) {
    auto box = MakeBox({1, 1, 1});
    box->name = std::string(name);
    return box;
}

std::shared_ptr<Material> FallbackMaterial(std::string_view name) {
    auto grey = std::make_shared<Material>();
    grey->name = std::string(name);
    grey->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
    return grey;
}

}  // namespace

// Tests the folder only. A name such as "models/a.glb" without a part counts as a model name too,
// and then fails in SplitName with an error line.
bool IsModelName(std::string_view name) { return name.starts_with(kFolder); }

bool ReadModelFile(const std::filesystem::path& file, ModelFile& out, std::string& error,
                   std::vector<std::string>& warnings) {
    // With an error code, a missing file is reported through `error` instead of an exception. The
    // size is checked before anything is read into memory.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "no such file";
        return false;
    }
    if (bytes > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(IgnoreImage, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    if (!reader.LoadBinaryFromFile(&m, &err, &warn, file.string())) {
        // The parser's messages may end in line breaks, which are trimmed so that the reason fits
        // on one log line.
        error = "not a glTF binary" + (err.empty() ? std::string() : ": " + err);
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return false;
    }
    // Cleared only once the file has parsed, so a failed read leaves the caller's `out` as it was.
    out = {};
    std::set<int> seen;
    if (!m.scenes.empty()) {
        // One scene is read: the default one, or the first when the file names none or one that
        // does not exist.
        const size_t scene =
            m.defaultScene >= 0 && static_cast<size_t>(m.defaultScene) < m.scenes.size()
                ? static_cast<size_t>(m.defaultScene)
                : 0;
        for (int root : m.scenes[scene].nodes)
            CollectNodes(m, root, glm::mat4(1.0f), 0, seen, out, warnings);
    } else {
        for (size_t i = 0; i < m.nodes.size(); ++i)
            CollectNodes(m, static_cast<int>(i), glm::mat4(1.0f), 0, seen, out, warnings);
    }
    for (size_t i = 0; i < m.materials.size(); ++i) {
        // Unnamed materials are called by their position, so the third in the file becomes
        // "material2".
        const std::string name =
            m.materials[i].name.empty() ? "material" + std::to_string(i) : m.materials[i].name;
        out.materials.emplace_back(name, ToMaterial(m.materials[i]));
    }
    return true;
}

std::shared_ptr<Mesh> LoadModelMesh(std::string_view name) {
    std::string file, part;
    if (LoadFileOf(name, file, part)) {
        // Contains is asked first, so a part the file lacks, or a node left out with a warning,
        // gets an error line and the box.
        if (Meshes().Contains(name)) return Meshes().Find(name);
        Log::Error(file + ": no node \"" + part + "\"");
    }
    return FallbackBox(name);
}

std::shared_ptr<Material> LoadModelMaterial(std::string_view name) {
    std::string file, part;
    if (LoadFileOf(name, file, part)) {
        if (Materials().Contains(name)) return Materials().Find(name);
        Log::Error(file + ": no material \"" + part + "\"");
    }
    return FallbackMaterial(name);
}

// Every mesh name the library passes on goes through this one function, which picks the source by
// the name's prefix.
void InstallGltfLoader() {
    Meshes().SetLoader([](std::string_view name) -> std::shared_ptr<Mesh> {
        return IsModelName(name) ? LoadModelMesh(name) : BuiltInMesh(name);
    });
}

}  // namespace lh
