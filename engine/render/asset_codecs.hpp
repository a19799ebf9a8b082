#pragma once
// Scene-file fields that name shared assets: materials, textures, meshes and shaders by name.
// Include this before registering a component with such a field (render_types.cpp, and the
// game's own registrations of components that hold materials).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/registry.hpp"
#include "engine/core/layers.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"

namespace lh {

// A shared asset by its library name; null or "" is none. Copies share the asset.
template <class T>
class LibraryCodec {
  public:
    LibraryCodec(AssetLibrary<T>& (*library)(), const char* kind)
        : library_(library), kind_(kind) {}
    bool Read(const Json& j, std::shared_ptr<T>& out, ReadContext& ctx) const {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) {
            ctx.Error(std::string("expected a ") + kind_ + " name, got " + DescribeJson(j));
            return false;
        }
        const auto& name = j.get_ref<const std::string&>();
        if (name.empty()) {
            out.reset();
            return true;
        }
        auto found = library_().Find(name);
        if (!found) {
            ctx.Error(std::string("unknown ") + kind_ + " \"" + name + "\"");
            return false;
        }
        out = std::move(found);
        return true;
    }
    Json Write(const std::shared_ptr<T>& v, const WriteContext&) const {
        if (!v) return nullptr;
        const std::string name = library_().NameOf(v.get());
        return name.empty() ? Json(nullptr) : Json(name);
    }
    void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, const CopyContext&) const {
        to = from;
    }

  private:
    AssetLibrary<T>& (*library_)();
    const char* kind_;
};

// A material by name, or written in place as an object:
//   {"name": "Road", "shader": "Standard", "color": [1, 1, 1], "floats": {"_Glossiness": 0.5},
//    "colors": {"_EmisColor": "#000000"}, "textures": {"_MainTex": "Road/Asphalt"},
//    "keywords": ["_EMISSION"]}
// A material written in place belongs to the one field (it is not shared by name).
template <>
class Codec<std::shared_ptr<Material>> {
  public:
    explicit Codec(const ComponentRegistry&) {}
    bool Read(const Json& j, std::shared_ptr<Material>& out, ReadContext& ctx) const;
    Json Write(const std::shared_ptr<Material>& v, const WriteContext& ctx) const;
    void Copy(const std::shared_ptr<Material>& from, std::shared_ptr<Material>& to,
              const CopyContext&) const {
        to = from;
    }

  private:
    LibraryCodec<Material> byName_{&Materials, "material"};
};

template <>
class Codec<std::shared_ptr<Texture>> : public LibraryCodec<Texture> {
  public:
    explicit Codec(const ComponentRegistry&) : LibraryCodec<Texture>(&Textures, "texture") {}
};

template <>
class Codec<std::shared_ptr<Mesh>> : public LibraryCodec<Mesh> {
  public:
    explicit Codec(const ComponentRegistry&) : LibraryCodec<Mesh>(&Meshes, "mesh") {}
};

// A render texture by name from the texture library ("NavigationView").
template <>
class Codec<std::shared_ptr<RenderTexture>> {
  public:
    explicit Codec(const ComponentRegistry&) {}
    bool Read(const Json& j, std::shared_ptr<RenderTexture>& out, ReadContext& ctx) const {
        std::shared_ptr<Texture> any;
        if (!byName_.Read(j, any, ctx)) return false;
        auto rt = std::dynamic_pointer_cast<RenderTexture>(any);
        if (any && !rt) {
            ctx.Error("\"" + any->name + "\" is not a render texture");
            return false;
        }
        out = std::move(rt);
        return true;
    }
    Json Write(const std::shared_ptr<RenderTexture>& v, const WriteContext& ctx) const {
        return byName_.Write(v, ctx);
    }
    void Copy(const std::shared_ptr<RenderTexture>& from, std::shared_ptr<RenderTexture>& to,
              const CopyContext&) const {
        to = from;
    }

  private:
    LibraryCodec<Texture> byName_{&Textures, "texture"};
};

// A shader by name; an unknown name is an error and keeps the field.
template <>
class Codec<const Shader*> {
  public:
    explicit Codec(const ComponentRegistry&) {}
    bool Read(const Json& j, const Shader*& out, ReadContext& ctx) const {
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected a shader name, got " + DescribeJson(j));
            return false;
        }
        const Shader* s = Shader::Find(j.get_ref<const std::string&>());
        if (!s) {
            ctx.Error("unknown shader \"" + j.get_ref<const std::string&>() + "\"");
            return false;
        }
        out = s;
        return true;
    }
    Json Write(const Shader* v, const WriteContext&) const {
        return v ? Json(v->name()) : Json(nullptr);
    }
    void Copy(const Shader* from, const Shader*& to, const CopyContext&) const { to = from; }
};

// A layer mask: a number (bit n = layer n) or a list of layer names ["Default", "Road"].
template <>
class Codec<uint32_t> {
  public:
    explicit Codec(const ComponentRegistry&) {}
    bool Read(const Json& j, uint32_t& out, ReadContext& ctx) const {
        if (j.is_number_integer()) {
            const int64_t v = j.get<int64_t>();
            if (v < -2147483648LL || v > 4294967295LL) {
                ctx.Error("mask out of range");
                return false;
            }
            out = static_cast<uint32_t>(v);  // -1 is every layer
            return true;
        }
        if (j.is_array()) {
            uint32_t mask = 0;
            for (const auto& item : j) {
                const int layer =
                    item.is_string() ? Layers::NameToLayer(item.get_ref<const std::string&>()) : -1;
                if (layer < 0) {
                    ctx.Error("unknown layer " + (item.is_string()
                                                      ? "\"" + item.get<std::string>() + "\""
                                                      : DescribeJson(item)));
                    return false;
                }
                mask |= 1u << layer;
            }
            out = mask;
            return true;
        }
        ctx.Error("expected a layer mask, got " + DescribeJson(j));
        return false;
    }
    Json Write(const uint32_t& v, const WriteContext&) const { return static_cast<int64_t>(v); }
    void Copy(const uint32_t& from, uint32_t& to, const CopyContext&) const { to = from; }
};

}  // namespace lh
