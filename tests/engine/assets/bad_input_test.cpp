/*
 * Feeds broken scene text to the parser and builder and checks both the error lines logged and
 * what still loads. The table cases hold one fault each and pass through Load, which parses the
 * text, builds it into the fixture's scene and finishes; the messages are then read from the
 * inherited errors list. The later tests cover text that does not parse, several faults at once, a
 * missing resource and a tree nested past the limit. Expected messages are compared as text, so a
 * change of wording in the loader has to be matched here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/scene_builder.hpp"
#include "tests/engine/assets/asset_fixture.hpp"

namespace lh::test {
namespace {

struct BadCase {
    // Becomes the suffix of the test name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* what;
    const char* text;
    const char* line;  // the one error line expected
};

// Serves both TEST_P and TEST_F. GetParam has a value only under TEST_P; GoogleTest aborts when a
// TEST_F body calls it.
class BadInput : public AssetFixture, public ::testing::WithParamInterface<BadCase> {
  protected:
    // Text that does not parse gives an empty list, with the reason left in errors. The returned
    // pointers stay usable after the local document and builder are gone.
    std::vector<GameObject*> Load(const std::string& text) {
        auto doc = ParseSceneText(text, "scenes/Bad.json");
        if (!doc) return {};
        SceneBuilder builder(*doc, *scene, nullptr, registry, "scenes/Bad.json");
        return builder.Finish();
    }
};

TEST_P(BadInput, GivesOneErrorLineNamingFileAndObject) {
    Load(GetParam().text);
    // Must be an ASSERT: with nothing logged, errors[0] below would read past the end.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], GetParam().line);
}

// A message runs file, object path, member, problem, with list positions counted from 0. For
// targets ["A", "B"] on object A, "A" resolves and "B" does not, so the line names targets[1]. In
// LineBreakInAName the JSON escape puts a real newline in the name, which is printed as a space (A
// B) to keep the message on one line. An object with no name is shown as GameObject. A new row
// needs exactly one fault, since the test demands exactly one error.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"UnknownComponent",
                R"({"name": "UI", "children": [{"name": "Panel",
                    "components": [{"type": "Nope"}]}]})",
                R"(scenes/Bad.json: UI/Panel: components[0]: unknown component type "Nope")"},
        BadCase{"ComponentWithoutType", R"({"name": "A", "components": [{"speed": 1}]})",
                R"(scenes/Bad.json: A: components[0]: a component needs a "type" string)"},
        BadCase{"UnknownField", R"({"name": "A", "components": [{"type": "Probe", "sped": 1}]})",
                "scenes/Bad.json: A: Probe.sped: no such field"},
        BadCase{"MistypedNumber",
                R"({"name": "A", "components": [{"type": "Probe", "speed": "fast"}]})",
                R"(scenes/Bad.json: A: Probe.speed: expected a number, got "fast")"},
        BadCase{"FractionForWholeNumber",
                R"({"name": "A", "components": [{"type": "Probe", "count": 1.5}]})",
                "scenes/Bad.json: A: Probe.count: expected a whole number, got the number 1.5"},
        BadCase{"MistypedListElement",
                R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, "x"]}]})",
                R"(scenes/Bad.json: A: Probe.numbers[1]: expected a number, got "x")"},
        BadCase{"MistypedVector",
                R"({"name": "A", "components": [{"type": "Probe", "offset": [1, 2]}]})",
                "scenes/Bad.json: A: Probe.offset: expected [x, y, z], got a list of 2"},
        BadCase{
            "BadColourText", R"({"name": "A", "components": [{"type": "Probe", "tint": "#12"}]})",
            R"(scenes/Bad.json: A: Probe.tint: expected a colour [r, g, b, a] or "#rrggbbaa", got "#12")"},
        BadCase{"UnknownEnumName",
                R"({"name": "A", "components": [{"type": "Probe", "gear": "Fly"}]})",
                R"(scenes/Bad.json: A: Probe.gear: unknown value "Fly")"},
        BadCase{"MissingRequiredField", R"({"name": "A", "components": [{"type": "Marker"}]})",
                "scenes/Bad.json: A: Marker.id: missing required field"},
        BadCase{"MissingRequiredRecordField",
                R"({"name": "A", "components": [{"type": "Probe", "cargo": {"weight": 1}}]})",
                "scenes/Bad.json: A: Probe.cargo.Name: missing required field"},
        BadCase{"MistypedRecordInList",
                R"({"name": "A", "components": [{"type": "Probe",
                    "cargos": [{"Name": "X"}, {"Name": "Y", "weight": true}]}]})",
                "scenes/Bad.json: A: Probe.cargos[1].weight: expected a number, got true"},
        BadCase{"DanglingReference",
                R"({"name": "A", "children": [{"name": "B",
                    "components": [{"type": "Probe", "target": "A/Nowhere"}]}]})",
                R"(scenes/Bad.json: A/B: Probe.target: dangling reference "A/Nowhere")"},
        BadCase{"DanglingReferenceInList",
                R"({"name": "A", "components": [{"type": "Probe", "targets": ["A", "B"]}]})",
                R"(scenes/Bad.json: A: Probe.targets[1]: dangling reference "B")"},
        BadCase{
            "ReferenceToObjectWithoutTheComponent",
            R"({"name": "A", "components": [{"type": "Probe", "partner": "A/B"}],
                    "children": [{"name": "B"}]})",
            R"(scenes/Bad.json: A: Probe.partner: "A/B" has no component of the referenced type)"},
        BadCase{"UnknownObjectKey", R"({"name": "A", "colour": [1, 0, 0]})",
                "scenes/Bad.json: A: colour: unknown key"},
        BadCase{"MistypedTransform", R"({"name": "A", "transform": {"scale": "big"}})",
                R"(scenes/Bad.json: A: transform.scale: expected [x, y, z], got "big")"},
        BadCase{"LayerOutOfRange", R"({"name": "A", "layer": 40})",
                "scenes/Bad.json: A: layer: a layer is 0 to 31"},
        BadCase{"ObjectWithoutName", R"({"objects": [{"name": "A"}, {"tag": "Player"}]})",
                R"(scenes/Bad.json: GameObject: an object needs a "name" string)"},
        BadCase{"ChildIsNotAnObject", R"({"name": "A", "children": [3]})",
                "scenes/Bad.json: A: expected an object, got the number 3"},
        BadCase{"ObjectsIsNotAList", R"({"objects": {"name": "A"}})",
                R"(scenes/Bad.json: "objects" must be a list of objects)"},
        BadCase{"LineBreakInAName", "{\"name\": \"A\\nB\", \"components\": [{\"type\": \"Nope\"}]}",
                R"(scenes/Bad.json: A B: components[0]: unknown component type "Nope")"},
        BadCase{"NotAnObject", R"([1, 2, 3])", "scenes/Bad.json: the file must hold an object"}),
    [](const ::testing::TestParamInfo<BadCase>& c) { return std::string(c.param.what); });

TEST_F(BadInput, MalformedFileGivesOneLineWithThePosition) {
    EXPECT_TRUE(Load("{\"name\": \"A\",\n \"tag\" 3}").empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith("scenes/Bad.json: malformed file: "));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("line 2"));
}

TEST_F(BadInput, TheRestLoadsAndBadFieldsKeepTheirDefaults) {
    const auto roots = Load(R"({"objects": [
      {"name": "A", "components": [
        {"type": "Nope"},
        {"type": "Probe", "speed": "fast", "count": 4, "numbers": [1, "x"], "target": "Gone",
         "targets": ["B", "Gone"], "label": "kept"}],
       "children": [{"name": "Child", "components": [{"type": "Marker", "id": 2}]}]},
      {"name": "B"}]})");
    // The five are the type Nope, speed "fast", numbers[1] "x", target "Gone" and targets[1]
    // "Gone".
    EXPECT_EQ(errors.size(), 5u) << ::testing::PrintToString(errors);
    ASSERT_EQ(roots.size(), 2u);
    auto* p = roots[0]->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);  // default
    EXPECT_EQ(p->count, 4);
    // One bad element drops a whole list of plain values, the valid 1 included; lists of
    // references behave differently, as checked below.
    EXPECT_TRUE(p->numbers.empty());
    EXPECT_FALSE(p->target);
    // A list with a dangling element keeps the elements that resolved.
    ASSERT_EQ(p->targets.size(), 2u);
    // B stands after A in the file, so this also needs references to be resolved after all the
    // objects exist.
    EXPECT_EQ(p->targets[0].Get(), roots[1]);
    // The failed entry stays as an empty slot, so later positions would not shift.
    EXPECT_FALSE(p->targets[1]);
    EXPECT_EQ(p->label, "kept");
    EXPECT_EQ(roots[0]->transform().Find("Child")->gameObject().GetComponent<Marker>()->id, 2);
}

TEST_F(BadInput, MissingResourceGivesOneLineAndNoPrefab) {
    // The name becomes a path by adding resources/ in front and .json behind, as the expected
    // message shows.
    EXPECT_EQ(Resources::Load("Truck/Nope"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith("resources/Truck/Nope.json: no such file"));
}

TEST_F(BadInput, TreesNestedTooDeeplyAreCut) {
    std::string text;
    // The chain has depth objects named N plus the leaf. With a limit of 100, say, that is 151
    // objects, of which 100 are kept.
    const int depth = static_cast<int>(SceneBuilder::kMaxDepth) + 50;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += "{\"name\": \"Leaf\"}";
    for (int i = 0; i < depth; ++i) text += "]}";
    const auto roots = Load(text);
    ASSERT_EQ(roots.size(), 1u);
    // The cut is reported once, not once for each level dropped.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(scene->objectCount(), SceneBuilder::kMaxDepth);
}

}  // namespace
}  // namespace lh::test
