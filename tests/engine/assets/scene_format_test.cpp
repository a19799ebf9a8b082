/*
 * Checks what well-formed scene text turns into, and that writing it out and reading it again
 * gives the same objects. Load parses and builds text into the fixture's scene, where the tests
 * inspect transforms, field values and references. References are given as object paths and are
 * resolved before Awake runs. The round-trip test passes WriteScene's output straight to a second
 * builder with a separate scene.
 */
#include <gtest/gtest.h>

#include "engine/assets/scene_builder.hpp"
#include "engine/assets/scene_writer.hpp"
#include "tests/engine/assets/asset_fixture.hpp"

namespace lh::test {
namespace {

class SceneFormat : public AssetFixture {
  protected:
    // A parse failure gives an empty list, so tests that go on to index the result check its size
    // first or use at(0), which throws instead of reading past the end.
    std::vector<GameObject*> Load(const std::string& text, const char* file = "test.json") {
        auto doc = ParseSceneText(text, file);
        if (!doc) return {};
        SceneBuilder builder(*doc, *scene, nullptr, registry, file);
        return builder.Finish();
    }
};

TEST_F(SceneFormat, ReadsObjectsTransformsAndEveryFieldKind) {
    const auto roots = Load(R"({"objects": [
      {"name": "Truck", "tag": "Player", "layer": 8,
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Probe", "speed": 80.5, "precise": 0.25, "count": -3,
         "ticks": 638000000000000000, "flag": true, "label": "Volvo", "size": [4, 5],
         "offset": [1, 0, -1], "rect": [1, 2, 3, 4], "turn": [0, 0, 0, 1],
         "tint": "#ff000080", "gear": "Drive", "gears": ["Reverse", "Park"],
         "numbers": [1, 2.5], "names": ["a", "b"], "switches": [true, false, true],
         "target": "Truck/Static/ConnectPoint", "partner": "Trailer",
         "targets": ["Truck", null, "Trailer"],
         "cargo": {"Name": "Milk", "weight": 12, "slots": [1, 2], "gear": "Reverse",
                   "anchor": "Truck/Static"},
         "cargos": [{"Name": "A"}, {"Name": "B", "weight": 3}]}],
       "children": [{"name": "Static", "active": false,
                     "children": [{"name": "ConnectPoint"}]}]},
      {"name": "Trailer", "components": [{"type": "Probe", "enabled": false}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    GameObject* truck = roots[0];
    EXPECT_EQ(truck->name, "Truck");
    EXPECT_EQ(truck->tag, "Player");
    EXPECT_EQ(truck->layer, 8);
    EXPECT_EQ(truck->transform().localPosition(), Vector3(1, 2, 3));
    // Angles are compared with a tolerance because they come back from a stored rotation with
    // rounding.
    EXPECT_NEAR(truck->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(truck->transform().localScale(), Vector3(2, 2, 2));

    auto* p = truck->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 80.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.25);
    EXPECT_EQ(p->count, -3);
    // Far beyond 32 bits, so narrowing the value to an int anywhere on the way would fail here.
    EXPECT_EQ(p->ticks, 638000000000000000);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "Volvo");
    EXPECT_EQ(p->size, Vector2(4, 5));
    EXPECT_EQ(p->offset, Vector3(1, 0, -1));
    EXPECT_EQ(p->rect, Vector4(1, 2, 3, 4));
    // Four numbers are taken as the quaternion itself, x, y, z, w, so 0, 0, 0, 1 is no rotation.
    // Three numbers would be Euler angles in degrees.
    EXPECT_EQ(p->turn, Identity());
    // The digits are read in pairs as red, green, blue and alpha; the last pair, 80 in hex, is
    // 128.
    EXPECT_EQ(p->tint, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(p->gear, Gear::Drive);
    EXPECT_EQ(p->gears, (std::vector<Gear>{Gear::Reverse, Gear::Park}));
    EXPECT_EQ(p->numbers, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));

    GameObject* staticObj = &truck->transform().Find("Static")->gameObject();
    GameObject* connect = &truck->transform().Find("Static/ConnectPoint")->gameObject();
    EXPECT_FALSE(staticObj->activeSelf());
    // References reach inactive objects too, and components by their type.
    EXPECT_EQ(p->target.Get(), connect);
    // "Trailer" is the path of an object; because the field refers to a Probe, it is filled with
    // that object's Probe, even though that one is disabled.
    EXPECT_EQ(p->partner.Get(), roots[1]->GetComponent<Probe>());
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), truck);
    // A null in the list is a deliberate empty entry: it keeps its place and logs nothing, unlike
    // a path that leads nowhere.
    EXPECT_FALSE(p->targets[1]);
    EXPECT_EQ(p->targets[2].Get(), roots[1]);

    EXPECT_EQ(p->cargo.Name, "Milk");
    EXPECT_FLOAT_EQ(p->cargo.weight, 12);
    EXPECT_EQ(p->cargo.slots, (std::vector<int>{1, 2}));
    EXPECT_EQ(p->cargo.gear, Gear::Reverse);
    // References inside a nested record are resolved from the same full paths as those directly on
    // the component.
    EXPECT_EQ(p->cargo.anchor.Get(), staticObj);
    ASSERT_EQ(p->cargos.size(), 2u);
    EXPECT_EQ(p->cargos[1].Name, "B");
    EXPECT_FLOAT_EQ(p->cargos[1].weight, 3);

    EXPECT_FALSE(roots[1]->GetComponent<Probe>()->enabled());
}

TEST_F(SceneFormat, AwakeRunsOnceTheWholeFileIsWired) {
    // The reference points forward to an object built after the component.
    const auto roots = Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "target": "B"}]},
      {"name": "B"}]})");
    auto* p = roots[0]->GetComponent<Probe>();
    EXPECT_EQ(p->awakeCount, 1);
    // A is built before B exists, so this holds only if Awake waits until references are filled in
    // for the whole file.
    EXPECT_TRUE(p->awakeSawTarget);
}

TEST_F(SceneFormat, ColoursAndRotationsInTheirOtherForms) {
    const auto roots = Load(R"({"name": "A", "components": [
      {"type": "Probe", "tint": [0.5, 0.25, 1], "turn": [90, 0, 0]},
      {"type": "Probe", "tint": "#336699"}]})");
    // The two Probes are expected in the order in which the file lists them.
    const auto probes = roots.at(0)->GetComponents<Probe>();
    // With three numbers the alpha is taken as 1.
    EXPECT_EQ(probes[0]->tint, (Color{0.5f, 0.25f, 1, 1}));
    // Three numbers are Euler angles, here 90 degrees about x.
    EXPECT_NEAR(EulerAngles(probes[0]->turn).x, 90, 1e-3);
    EXPECT_EQ(probes[1]->tint, Color::FromBytes(0x33, 0x66, 0x99));
}

TEST_F(SceneFormat, FieldsOfABaseTypeAreRegisteredOnTheDerivedOne) {
    const auto roots = Load(R"({"name": "A", "components": [
      {"type": "BigMarker", "id": 4, "radius": 2.5}]})");
    auto* m = roots.at(0)->GetComponent<BigMarker>();
    ASSERT_NE(m, nullptr);
    // The id field comes from the base type, yet the file sets it under the derived type's name.
    EXPECT_EQ(m->id, 4);
    EXPECT_FLOAT_EQ(m->radius, 2.5f);
}

TEST_F(SceneFormat, PropertiesGoThroughTheirSetters) {
    const auto roots = Load(R"({"name": "A", "components": [
      {"type": "Gauge", "level": 0.75}, {"type": "Gauge", "level": "full"}]})");
    const auto gauges = roots.at(0)->GetComponents<Gauge>();
    EXPECT_FLOAT_EQ(gauges[0]->level(), 0.75f);
    // Counts calls of the setter, so a loader that wrote the value past it would leave 0 here.
    EXPECT_EQ(gauges[0]->sets, 1);
    EXPECT_EQ(gauges[1]->sets, 0);  // a mistyped value never reaches the setter
    EXPECT_EQ(errors.size(), 1u);
    // Writing takes the property's current value. 0.75 is exact in binary, so comparing for
    // equality holds.
    EXPECT_EQ(WriteObject(*roots[0], registry)["components"][0]["level"], 0.75f);
}

TEST_F(SceneFormat, WrittenTextLoadsBackTheSame) {
    const auto roots = Load(R"({"objects": [
      {"name": "Truck", "tag": "Player", "layer": 3, "active": false,
       "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30]},
       "components": [{"type": "Probe", "count": 2, "gear": "Reverse", "tint": [1, 0, 0, 1],
         "target": "Truck/Cab", "cargos": [{"Name": "X", "anchor": "Truck/Cab"}]},
         {"type": "Marker", "id": 9, "enabled": false}],
       "children": [{"name": "Cab"}]}]})");
    ASSERT_TRUE(errors.empty());
    const Json written = WriteScene(roots, registry);

    // A separate scene makes the paths resolve afresh, among the new objects only.
    Scene other("Other");
    SceneBuilder builder(written, other, nullptr, registry, "written.json");
    const auto copies = builder.Finish();
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(copies.size(), 1u);
    GameObject* truck = copies[0];
    EXPECT_EQ(truck->tag, "Player");
    EXPECT_EQ(truck->layer, 3);
    EXPECT_FALSE(truck->activeSelf());
    EXPECT_EQ(truck->transform().localPosition(), Vector3(1, 2, 3));
    const Vector3 euler = truck->transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 10, 1e-3);
    EXPECT_NEAR(euler.y, 20, 1e-3);
    EXPECT_NEAR(euler.z, 30, 1e-3);
    auto* p = truck->GetComponent<Probe>();
    EXPECT_EQ(p->count, 2);
    EXPECT_EQ(p->gear, Gear::Reverse);
    GameObject* cab = &truck->transform().Find("Cab")->gameObject();
    // Must be the Cab of the second scene; a reference still tied to the first scene's object
    // would fail.
    EXPECT_EQ(p->target.Get(), cab);
    EXPECT_EQ(p->cargos.at(0).anchor.Get(), cab);
    EXPECT_FALSE(truck->GetComponent<Marker>()->enabled());
    // Writes the copies out once more and compares the components as JSON, which also covers
    // fields not checked one by one above. The transform is left to the tolerance checks, since
    // its angles may differ by rounding.
    EXPECT_EQ(WriteScene(copies, registry)["objects"][0]["components"],
              written["objects"][0]["components"]);
}

}  // namespace
}  // namespace lh::test
