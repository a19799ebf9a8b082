/*
 * Registers types a second time in a registry that already holds them, and checks that the first
 * registration stays in force. Each table row supplies the repeated call and the type name
 * expected in the error, or an empty name when the repeat matches. The last test goes one step
 * further and reads a scene after a refused repeat, to show that the original fields still work.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/scene_builder.hpp"
#include "tests/engine/assets/asset_fixture.hpp"

namespace lh::test {
namespace {

// A second registration of a type already in the registry, and what it must do.
struct Repeat {
    std::string name;
    std::function<void(ComponentRegistry&)> registerAgain;
    std::string refusedType;  // "" when the repeat is harmless
};

class SecondRegistration : public AssetFixture, public ::testing::WithParamInterface<Repeat> {};

TEST_P(SecondRegistration, IsRefusedLoudlyUnlessTheFieldsAreTheSame) {
    // These pointers are compared again after the repeat, so an entry replaced by an equal one
    // would be noticed too.
    const ComponentTypeInfo* marker = registry.Find("Marker");
    const ComponentTypeInfo* big = registry.Find("BigMarker");
    const RecordType<Cargo>* cargo = registry.FindRecord<Cargo>();
    const size_t count = registry.size();

    GetParam().registerAgain(registry);

    EXPECT_EQ(registry.size(), count);
    if (GetParam().refusedType.empty()) {
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        ASSERT_EQ(errors.size(), 1u);
        // The quotes are part of the search: without them "Marker" would also be found inside
        // "BigMarker".
        EXPECT_NE(errors[0].find("\"" + GetParam().refusedType + "\""), std::string::npos)
            << errors[0];
    }
    // The first registration stays, fields and all.
    EXPECT_EQ(registry.Find("Marker"), marker);
    // Looked up by C++ type as well as by name, so a repeat under another name, such as Tag,
    // cannot redirect the type.
    EXPECT_EQ(registry.Find(typeid(Marker)), marker);
    EXPECT_EQ(registry.Find("BigMarker"), big);
    EXPECT_EQ(registry.FindRecord<Cargo>(), cargo);
    // Five fields and one required field are the first registration's values. A repeat with fewer
    // fields, or with id no longer required, must not leak into them.
    EXPECT_EQ(cargo->fields().size(), 5u);
    EXPECT_EQ(marker->FieldShapes().size(), 1u);
    EXPECT_TRUE(marker->FieldShapes()[0].required);
}

const Repeat kRepeats[] = {
    {"AllTypesWithTheSameFields", [](ComponentRegistry& r) { RegisterTestTypes(r); }, ""},
    {"ComponentWithTheSameFields",
     [](ComponentRegistry& r) { r.Add<Marker>("Marker").Field("id", &Marker::id).Required(); }, ""},
    {"ComponentWithAFieldLess", [](ComponentRegistry& r) { r.Add<Marker>("Marker"); }, "Marker"},
    {"ComponentWithAFieldNoLongerRequired",
     [](ComponentRegistry& r) { r.Add<Marker>("Marker").Field("id", &Marker::id); }, "Marker"},
    {"ComponentWithAFieldOfAnotherKind",
     [](ComponentRegistry& r) {
         // The field names match the first registration, but radius is bound to the int id instead
         // of a float, so the kind alone differs.
         r.Add<BigMarker>("BigMarker").Field("id", &BigMarker::id).Field("radius", &BigMarker::id);
     },
     "BigMarker"},
    {"ComponentUnderAnotherName",
     [](ComponentRegistry& r) { r.Add<Marker>("Tag").Field("id", &Marker::id).Required(); }, "Tag"},
    {"AnotherTypeUnderATakenName",
     [](ComponentRegistry& r) {
         // Same field name, kind and required flag as Marker, so only the C++ type behind the name
         // differs.
         r.Add<BigMarker>("Marker").Field("id", &BigMarker::id).Required();
     },
     "Marker"},
    {"RecordWithTheSameFields",
     [](ComponentRegistry& r) {
         // This table names only Park, while the first registration names three gears. The repeat
         // still counts as the same, so the enum names are not part of the comparison.
         const EnumNames<Gear> gears{{"Park", Gear::Park}};
         r.AddRecord<Cargo>("Cargo")
             .Field("Name", &Cargo::Name)
             .Required()
             .Field("weight", &Cargo::weight)
             .Field("slots", &Cargo::slots)
             .Field("gear", &Cargo::gear, gears)
             .Field("anchor", &Cargo::anchor);
     },
     ""},
    {"RecordWithOtherFields",
     [](ComponentRegistry& r) { r.AddRecord<Cargo>("Cargo").Field("Name", &Cargo::Name); },
     "Cargo"},
    {"RecordUnderAnotherName",
     [](ComponentRegistry& r) { r.AddRecord<Cargo>("Freight").Field("Name", &Cargo::Name); },
     "Freight"},
};

INSTANTIATE_TEST_SUITE_P(Registry, SecondRegistration, ::testing::ValuesIn(kRepeats),
                         [](const auto& repeat) { return repeat.param.name; });

using RefusedRepeat = AssetFixture;

TEST_F(RefusedRepeat, LeavesTheFirstReadingFiles) {
    // Leaves out the id field, so the repeat differs from the first registration and is refused.
    registry.Add<Marker>("Marker");
    EXPECT_NE(registry.Find("Marker"), nullptr);  // settles the repeat
    EXPECT_EQ(errors.size(), 1u);
    auto doc = ParseSceneText(R"({"name": "M", "components": [{"type": "Marker", "id": 4}]})",
                              "resources/M.json");
    ASSERT_TRUE(doc);
    // Drops the line about the refused repeat, so that the later check sees only errors from
    // building the scene.
    errors.clear();
    const auto roots = SceneBuilder(*doc, *scene, nullptr, registry, "M.json").Finish();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(roots[0]->GetComponent<Marker>(), nullptr);
    // The default id is 0, so a 4 shows that the field was read through the first registration.
    EXPECT_EQ(roots[0]->GetComponent<Marker>()->id, 4);
}

}  // namespace
}  // namespace lh::test
