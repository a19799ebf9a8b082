/*
 * Loads one scene text that uses UI, render and audio components, then checks that authored fields
 * and cross-references arrived. The fixture prepares the component registry and a render texture
 * the text relies on, and collects error log lines meanwhile. The text is parsed, built into the
 * fixture's scene and stepped once; objects are then looked up by path and compared with the
 * authored values, so text and checks must be edited together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/registry.hpp"
#include "engine/assets/scene_builder.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh {
namespace {

// A menu, a camera drawing into a texture shown on the menu, a light, a mesh and a sound,
// written the way content files are: every widget and renderer type with its authored fields
// and references between objects of the file.
constexpr const char* kScene = R"({"objects": [
  {"name": "Mirror Camera", "layer": 0,
   "components": [
     {"type": "Camera", "fieldOfView": 35, "nearClipPlane": 0.5, "farClipPlane": 300,
      "cullingMask": ["Default", "Road"], "targetTexture": "TestView", "renderOnDemand": true},
     {"type": "AudioListener"}]},
  {"name": "Sun", "components": [
     {"type": "Light", "lightType": "Spot", "color": "#fff0e0", "intensity": 1.2, "shadows": "Hard"}]},
  {"name": "Crate", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
   "components": [
     {"type": "MeshFilter", "mesh": "Cube"},
     {"type": "MeshRenderer", "materials": [{"shader": "Mobile/Diffuse", "color": [1, 0, 0]}]},
     {"type": "AudioSource", "clip": "Horn", "volume": 0.5, "pitch": 1.1, "loop": true,
      "playOnAwake": false}]},
  {"name": "UI",
   "rectTransform": {},
   "components": [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
                   "referenceResolution": [800, 480], "matchWidthOrHeight": 1}],
   "children": [
     {"name": "Panel",
      "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20]},
      "components": [
        {"type": "Image", "sprite": "Panel", "color": "#20202080"},
        {"type": "Animation", "playAutomatically": true, "clip": "FlyIn",
         "clips": [{"name": "FlyIn", "steps": [
            {"kind": "MoveTo", "target": [0, 0, 0], "duration": 0.3, "ease": "OutBack"}]}]}],
      "children": [
        {"name": "Title", "rectTransform": {"sizeDelta": [300, 40]},
         "components": [{"type": "Text", "text": "<color=green>Go</color>\r\nNow",
                         "fontSize": 24, "alignment": "MiddleCenter"}]},
        {"name": "Gauge", "components": [
           {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25}]},
        {"name": "View", "components": [{"type": "RawImage", "texture": "TestView"}]},
        {"name": "Play", "components": [
           {"type": "Image"}, {"type": "Button", "targetGraphic": "UI/Panel/Play"}]},
        {"name": "Gas", "components": [{"type": "TouchButton", "interactable": true}]},
        {"name": "Sound", "components": [{"type": "ToggleGroup"}],
         "children": [
           {"name": "On", "components": [{"type": "Toggle", "isOn": true, "group": "UI/Panel/Sound"}]},
           {"name": "Off", "components": [{"type": "Toggle", "group": "UI/Panel/Sound"}]}]},
        {"name": "Volume", "components": [
           {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4, "wholeNumbers": true}]},
        {"name": "List", "components": [
           {"type": "ScrollRect", "content": "UI/Panel/List/Viewport/Content",
            "viewport": "UI/Panel/List/Viewport", "vertical": true}],
         "children": [{"name": "Viewport", "rectTransform": {},
                       "children": [{"name": "Content", "rectTransform": {"sizeDelta": [100, 600]}}]}]},
        {"name": "Name", "components": [
           {"type": "InputField", "text": "Guest", "characterLimit": 12,
            "textComponent": "UI/Panel/Name/Label"}],
         "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]}]})";

class SceneLoad : public test::SceneFixture {
  protected:
    SceneLoad() {
        // The builder is handed this registry to find component types by name, so it has to be
        // filled before a scene is built.
        RegisterEngineTypes(registry);
        // The scene names this texture twice, as the camera's target and as the picture on the
        // menu, so it must be registered before the build.
        Textures().Add("TestView", std::make_shared<RenderTexture>("TestView", 256, 128));
        // Remembers the sink it replaces and copies error lines into the fixture. The callback
        // captures this, so it may not stay installed beyond the fixture's life.
        previousSink = Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) errors.emplace_back(line);
        });
    }
    ~SceneLoad() override {
        // The destructor body runs before the members are destroyed, so no log line can reach the
        // errors list after it is gone.
        Log::SetSink(previousSink);
        Textures().Remove("TestView");
    }
    template <class T>
    T* Get(const char* path) {
        // The path is slash-separated, starting at a root object. gtest's fatal ASSERT macros need
        // a void function, so a wrong path is recorded as a failure here and the caller gets null.
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }

    ComponentRegistry registry;
    std::vector<std::string> errors;
    Log::Sink previousSink;
};

TEST_F(SceneLoad, EveryUiRenderAndAudioTypeLoadsWithItsFieldsAndNoErrorLine) {
    auto doc = ParseSceneText(kScene, "scenes/UiRender.json");
    ASSERT_TRUE(doc);
    // References are written as paths, and some point forward: the ScrollRect on List names its
    // own grandchild Content, which the text declares after it.
    SceneBuilder(*doc, *scene, nullptr, registry, "scenes/UiRender.json").Finish();
    // FlyIn lasts 0.3 seconds and is expected to be still playing below, so more or longer steps
    // here could end it.
    Step();
    // gtest evaluates the streamed part only when the check fails, so front() is reached only with
    // at least one line in the list.
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* cam = Get<Camera>("Mirror Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 35);
    EXPECT_EQ(cam->cullingMask, (1u << Layers::kDefault) | (1u << Layers::kRoad));
    ASSERT_NE(cam->targetTexture, nullptr);
    EXPECT_EQ(cam->targetTexture->name, "TestView");
    EXPECT_NE(Get<AudioListener>("Mirror Camera"), nullptr);
    EXPECT_EQ(Get<Light>("Sun")->type, LightType::Spot);
    EXPECT_EQ(Get<Light>("Sun")->shadows, LightShadows::Hard);

    EXPECT_EQ(Get<MeshFilter>("Crate")->mesh->name, "Cube");
    EXPECT_EQ(Get<MeshRenderer>("Crate")->sharedMaterials().at(0)->shader()->name(),
              "Mobile/Diffuse");
    auto* horn = Get<AudioSource>("Crate");
    EXPECT_EQ(horn->clip, AudioClips().Find("Horn"));
    EXPECT_FLOAT_EQ(horn->volume, 0.5f);
    EXPECT_TRUE(horn->loop);
    // The text sets playOnAwake to false, so the step must not have started the sound.
    EXPECT_FALSE(horn->isPlaying());

    EXPECT_EQ(Get<Canvas>("UI")->referenceResolution, Vector2(800, 480));
    EXPECT_EQ(Get<RectTransform>("UI/Panel")->sizeDelta, Vector2(-40, -20));
    EXPECT_TRUE(Get<Animation>("UI/Panel")->isPlaying());  // played when shown
    EXPECT_EQ(Get<Image>("UI/Panel")->sprite, "Panel");
    // The raw literal keeps its backslashes, so it is the JSON parser that makes the CRLF pair,
    // which then counts as one break: Go and Now.
    EXPECT_EQ(Get<Text>("UI/Panel/Title")->lines().size(), 2u);
    EXPECT_EQ(Get<Image>("UI/Panel/Gauge")->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(Get<Image>("UI/Panel/Gauge")->fillAmount(), 0.25f);
    // Both must hold the same texture, or the menu would not show what the camera draws.
    EXPECT_EQ(Get<RawImage>("UI/Panel/View")->texture, cam->targetTexture);
    // The path names an object, not a component; the reference has to end at the Image there,
    // although a Button sits on the same object.
    EXPECT_EQ(Get<Button>("UI/Panel/Play")->targetGraphic.Get(), Get<Image>("UI/Panel/Play"));
    EXPECT_NE(Get<TouchButton>("UI/Panel/Gas"), nullptr);

    auto* on = Get<Toggle>("UI/Panel/Sound/On");
    auto* off = Get<Toggle>("UI/Panel/Sound/Off");
    EXPECT_EQ(on->group(), Get<ToggleGroup>("UI/Panel/Sound"));
    // The text starts On switched on, so this shows that both toggles joined one working group,
    // not just that a pointer was set.
    off->SetIsOn(true);
    EXPECT_FALSE(on->isOn());

    // A slider's default range ends at 1, so 4 survives only if the authored maxValue of 10 counts
    // when the value is clamped.
    EXPECT_EQ(Get<Slider>("UI/Panel/Volume")->value(), 4);
    EXPECT_EQ(Get<ScrollRect>("UI/Panel/List")->content.Get(),
              Get<RectTransform>("UI/Panel/List/Viewport/Content"));
    auto* name = Get<InputField>("UI/Panel/Name");
    EXPECT_EQ(name->characterLimit, 12);
    EXPECT_EQ(name->textComponent.Get(), Get<Text>("UI/Panel/Name/Label"));
}

}  // namespace
}  // namespace lh
