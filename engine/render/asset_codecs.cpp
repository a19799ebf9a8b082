/*
 * Reads and writes a material field in one of two forms: a library name, left to the name codec,
 * or an object written in place. Reading an object builds a new material key by key, and a bad
 * entry is skipped without giving up on the rest. Writing tries the name first and falls back to
 * the object form.
 */
#include "engine/render/asset_codecs.hpp"

namespace lh {

bool Codec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& out,
                                            ReadContext& ctx) const {
    if (!j.is_object()) return byName_.Read(j, out, ctx);
    auto m = std::make_shared<Material>();
    // With base "mat", a float entry is labelled "mat.floats._Glossiness". The context belongs to
    // the caller, so the label has to be put back before returning.
    const std::string base = ctx.label;
    for (const auto& [key, value] : j.items()) {
        ctx.label = base + "." + key;
        if (key == "name") {
            ReadValue(value, m->name, ctx);
        } else if (key == "shader") {
            const Shader* s = nullptr;
            // A null or empty name reads successfully but leaves s null, so the material keeps the
            // shader it was made with.
            if (Codec<const Shader*>(ComponentRegistry::Global()).Read(value, s, ctx) && s)
                m->SetShader(s);
        } else if (key == "color") {
            Color c;
            if (ReadValue(value, c, ctx)) m->SetColor(c);
        } else if (key == "floats" || key == "colors" || key == "textures") {
            if (!value.is_object()) {
                ctx.Error("expected an object, got " + DescribeJson(value));
                continue;
            }
            for (const auto& [property, v] : value.items()) {
                ctx.label = base + "." + key + "." + property;
                if (key == "floats") {
                    float f = 0;
                    if (ReadValue(v, f, ctx)) m->SetFloat(property, f);
                } else if (key == "colors") {
                    Color c;
                    if (ReadValue(v, c, ctx)) m->SetColor(property, c);
                } else {
                    std::shared_ptr<Texture> t;
                    if (LibraryCodec<Texture>(&Textures, "texture").Read(v, t, ctx))
                        m->SetTexture(property, t);
                }
            }
        } else if (key == "keywords") {
            std::vector<std::string> words;
            if (Codec<std::vector<std::string>>(ComponentRegistry::Global())
                    .Read(value, words, ctx)) {
                for (const auto& w : words) m->EnableKeyword(w);
            }
        } else {
            ctx.Error("no such material field");
        }
    }
    ctx.label = base;
    // An object always gives a material and true, even after entry errors; out is replaced only
    // here, once the material is filled.
    out = std::move(m);
    return true;
}

Json Codec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v,
                                             const WriteContext& ctx) const {
    if (!v) return nullptr;
    if (Json named = byName_.Write(v, ctx); !named.is_null()) return named;
    Json out = Json::object();
    if (!v->name.empty()) out["name"] = v->name;
    out["shader"] = v->shader()->name();
    Json floats = Json::object(), colors = Json::object(), textures = Json::object();
    for (const auto& [k, f] : v->floats()) floats[k] = WriteValue(f);
    for (const auto& [k, c] : v->colors()) colors[k] = WriteValue(c);
    for (const auto& [k, t] : v->textures()) {
        // A null texture, or one the library has no name for, is left out, since the object form
        // can refer to textures only by name.
        const std::string name = t ? Textures().NameOf(t.get()) : std::string();
        if (!name.empty()) textures[k] = name;
    }
    if (!floats.empty()) out["floats"] = floats;
    if (!colors.empty()) out["colors"] = colors;
    if (!textures.empty()) out["textures"] = textures;
    if (!v->keywords().empty()) {
        Json words = Json::array();
        for (const auto& w : v->keywords()) words.push_back(w);
        out["keywords"] = words;
    }
    return out;
}

}  // namespace lh
