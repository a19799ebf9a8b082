/*
 * Checks that the engine's component types can be registered and then built from scene text. The
 * fixture's constructor registers them, so every test starts with a filled registry, which
 * SceneBuilder uses to turn type names into components.
 */
#include <gtest/gtest.h>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/scene_builder.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/engine/assets/asset_fixture.hpp"

namespace lh::test {
namespace {

class EngineTypes : public AssetFixture {
  protected:
    EngineTypes() { RegisterEngineTypes(registry); }
};

TEST_F(EngineTypes, RegistrationCanRunTwice) {
    const size_t count = registry.size();
    // This is already the second run, after the constructor's; it must neither add duplicates nor
    // drop types.
    RegisterEngineTypes(registry);
    EXPECT_EQ(registry.size(), count);
    EXPECT_NE(registry.Find("RectTransform"), nullptr);
}

TEST_F(EngineTypes, RectTransformShortFormIsTheFirstComponent) {
    auto doc = ParseSceneText(R"({"name": "Panel",
      "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -10]},
      "components": [{"type": "Probe"}]})",
                              "resources/Panel.json");
    ASSERT_TRUE(doc);
    const auto roots = SceneBuilder(*doc, *scene, nullptr, registry, "Panel.json").Finish();
    ASSERT_EQ(roots.size(), 1u);
    // The message is only evaluated on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto& components = roots[0]->components();
    ASSERT_EQ(components.size(), 2u);
    // The short form must come before the listed Probe, at index 0, though it stands outside the
    // components array.
    auto* rect = dynamic_cast<RectTransform*>(components[0].get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMax, Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta, Vector2(-20, -10));
    // And it travels with a copy.
    GameObject* copy = Instantiate(*roots[0]);
    EXPECT_EQ(copy->GetComponent<RectTransform>()->sizeDelta, Vector2(-20, -10));
}

}  // namespace
}  // namespace lh::test
