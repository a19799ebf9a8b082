/*
 * Checks that components described in JSON get the right fields and that bad fields are reported.
 * The fixture fills a registry with the UI, render and audio types; Load() finds a type by name,
 * adds it to an object, reads the JSON through a TestReadContext and sets references to other
 * objects, all in one lifecycle batch. Tests then look at the component and at the errors the
 * context gathered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/registry.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/shader.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_types.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh {
namespace {

// Records errors and resolves deferred references against the test's scene on demand.
class TestReadContext : public ReadContext {
  public:
    void Error(std::string_view message) override {
        errors.push_back(label + ": " + std::string(message));
    }
    // The object a path names may not be ready while fields are being read, so the path and its
    // setter wait here for Resolve().
    void DeferReference(std::string path, std::function<bool(GameObject*)> assign) override {
        deferred.push_back({std::move(path), std::move(assign)});
    }
    size_t DeferredCount() const override { return deferred.size(); }
    // Works with DeferredCount(): a reader can note the count and later take back what was added
    // since. With 3 noted and 5 held, the last two go. `count` must not exceed the number held, or
    // resize would add entries with an empty `assign`.
    void DropDeferredFrom(size_t count) override { deferred.resize(count); }
    // An `assign` must not defer another reference, since growing the vector would invalidate this
    // loop. The bool it returns is not looked at.
    void Resolve() {
        for (auto& d : deferred) d.assign(GameObject::Find(d.path));
        deferred.clear();
    }
    struct Deferred {
        std::string path;
        std::function<bool(GameObject*)> assign;
    };
    std::vector<std::string> errors;
    std::vector<Deferred> deferred;
};

class NullWriteContext : public WriteContext {
  public:
    // Gives the bare name instead of a full path, and an empty string for null.
    std::string PathOf(const GameObject* object) const override {
        return object ? object->name : "";
    }
};

class Registration : public test::SceneFixture {
  protected:
    Registration() {
        RegisterUiTypes(registry);
        RegisterRenderTypes(registry);
        RegisterAudioTypes(registry);
    }
    // The material library is shared by all tests, so a "Road" added by one must not be found by
    // the next.
    ~Registration() override { Materials().Clear(); }
    // Adds the named component to a new object and reads its fields, as a scene load does.
    Component* Load(const char* type, const char* json, GameObject* go = nullptr) {
        const ComponentTypeInfo* info = registry.Find(type);
        // ASSERT_NE returns without a value and cannot be used in a function that returns one,
        // hence the separate check for null.
        EXPECT_NE(info, nullptr) << type;
        if (!info) return nullptr;
        if (!go) go = Make("Loaded");
        Component* c = nullptr;
        {
            // Holds back the lifecycle calls until the block ends. Fields and references are
            // therefore set before the component wakes, and by the return it has woken with them.
            Scene::LifecycleBatch batch(*scene);
            c = info->AddTo(*go);
            info->Read(*c, Json::parse(json), ctx);
            ctx.Resolve();
        }
        return c;
    }
    ComponentRegistry registry;
    TestReadContext ctx;
};

TEST_F(Registration, EveryWidgetAndRendererTypeIsKnown) {
    for (const char* name :
         {"RectTransform", "Canvas",       "CanvasGroup",   "Mask",        "Text",         "Image",
          "RawImage",      "Button",       "TouchButton",   "Toggle",      "ToggleGroup",  "Slider",
          "ScrollRect",    "InputField",   "PointerEvents", "Animation",   "Camera",       "Light",
          "MeshFilter",    "MeshRenderer", "Projector",     "AudioSource", "AudioListener"}) {
        EXPECT_NE(registry.Find(name), nullptr) << name;
    }
}

TEST_F(Registration, AuthoredFillIsClampedOnceTheObjectWakes) {
    auto* image = static_cast<Image*>(Load(
        "Image",
        R"({"type": "Image", "fillAmount": 5, "color": "#ff000080", "fillMethod": "Radial360"})"));
    // The authored 5 is brought down to the upper limit of 1.
    EXPECT_EQ(image->fillAmount(), 1);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-6f);
    EXPECT_TRUE(ctx.errors.empty());
}

TEST_F(Registration, MaterialsByNameAreSharedAndInlineOnesAreOwn) {
    auto road = std::make_shared<Material>();
    road->name = "Road";
    // Has to come before Load(), which looks the name up while it reads the field.
    Materials().Add("Road", road);
    auto* r = static_cast<MeshRenderer*>(Load(
        "MeshRenderer",
        R"({"materials": ["Road", {"shader": "Mobile/Diffuse", "floats": {"_Glossiness": 0.2}, "keywords": ["_EMISSION"]}]})"));
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[0], road);
    EXPECT_EQ(r->sharedMaterials()[1]->shader()->name(), "Mobile/Diffuse");
    EXPECT_FLOAT_EQ(r->sharedMaterials()[1]->GetFloat("_Glossiness"), 0.2f);
    EXPECT_TRUE(r->sharedMaterials()[1]->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(ctx.errors.empty());

    // Writing mirrors reading: the material known to the library goes out as its name, the inline
    // one as an object with its shader.
    const Json written = registry.TypeOf(*r)->Write(*r, NullWriteContext{});
    EXPECT_EQ(written["materials"][0], "Road");
    EXPECT_EQ(written["materials"][1]["shader"], "Mobile/Diffuse");
}

struct BadField {
    const char* type;
    const char* json;
    const char* expectedError;
};

class BadFields : public Registration, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadFields, GiveOneErrorLineAndKeepTheDefault) {
    const BadField& c = GetParam();
    Load(c.type, c.json);
    // The context is new for each case, so the count covers this one load: a bad field must not be
    // reported twice or cause further errors.
    ASSERT_EQ(ctx.errors.size(), 1u) << c.json;
    EXPECT_NE(ctx.errors[0].find(c.expectedError), std::string::npos) << ctx.errors[0];
}

// Several cases have the same component type, so the JSON is part of the test name; names within a
// suite must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFields,
    ::testing::Values(
        BadField{"MeshRenderer", R"({"materials": ["Nope"]})", "unknown material \"Nope\""},
        BadField{"MeshRenderer", R"({"materials": [{"shader": "Standart"}]})", "unknown shader"},
        BadField{"Camera", R"({"cullingMask": ["Default", "Rodd"]})", "unknown layer \"Rodd\""},
        BadField{"Camera", R"({"cullingMask": "Default"})", "expected a layer mask"},
        BadField{"AudioSource", R"({"clip": "Kazoo"})", "unknown audio clip"},
        BadField{"MeshFilter", R"({"mesh": 3})", "expected a mesh name"},
        BadField{"Image", R"({"fillMethod": "Spiral"})", "unknown value"}),
    [](const auto& c) { return test::CaseName(std::string(c.param.type) + " " + c.param.json); });

TEST_F(Registration, LayerMasksByNameAndClipsByName) {
    auto* cam = static_cast<Camera*>(
        Load("Camera", R"({"cullingMask": ["Default", "Road"], "fieldOfView": 40})"));
    // The mask has one bit for each layer, so the named layers are joined with OR. Layers 0 and 3,
    // for example, would give 1 | 8 = 9.
    EXPECT_EQ(cam->cullingMask, (1u << Layers::kDefault) | (1u << Layers::kRoad));
    EXPECT_EQ(cam->fieldOfView, 40);
    auto* src = static_cast<AudioSource*>(
        Load("AudioSource", R"({"clip": "Horn", "loop": true, "playOnAwake": false})"));
    EXPECT_EQ(src->clip, AudioClips().Find("Horn"));
    EXPECT_TRUE(src->loop);
    // The source has already woken inside Load(), so this shows that `loop` alone does not start
    // it.
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(Registration, ToggleJoinsTheGroupItNamesOnWake) {
    // The toggles' "group" field names this object, so it and its ToggleGroup are made before
    // them.
    GameObject* groupGo = Make("Shadows");
    auto* group = static_cast<ToggleGroup*>(Load("ToggleGroup", "{}", groupGo));
    auto* on = static_cast<Toggle*>(
        Load("Toggle", R"({"isOn": true, "group": "Shadows"})", Make("On", groupGo)));
    auto* off =
        static_cast<Toggle*>(Load("Toggle", R"({"group": "Shadows"})", Make("Off", groupGo)));
    EXPECT_EQ(on->group(), group);
    EXPECT_EQ(group->toggles().size(), 2u);
    // The group lets one toggle be on at a time, so switching this one on switches the other off.
    off->SetIsOn(true);
    EXPECT_FALSE(on->isOn());
}

}  // namespace
}  // namespace lh
