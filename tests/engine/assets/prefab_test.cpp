/*
 * Follows a prefab from its content file to copies in the scene and back out of the cache.
 * Resources::Load keeps one shared template per name, outside the playing scene and never
 * awakened; Instantiate copies its tree into the scene and points references within the tree at
 * the copy. UnloadUnusedAssets then frees templates that nobody else holds, without touching
 * copies already made. The last tests copy live objects and pass an empty prefab.
 */
#include <gtest/gtest.h>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "tests/engine/assets/asset_fixture.hpp"

namespace lh::test {
namespace {

// Reference paths start at the root's own name. Marker has a Probe of its own so that "partner",
// which refers to a component, has something to find there.
constexpr const char* kParkSpot = R"({"name": "ParkSpot", "tag": "Finish",
  "transform": {"position": [0, 1, 0]},
  "components": [{"type": "Probe", "label": "spot", "target": "ParkSpot/Marker",
                  "partner": "ParkSpot/Marker", "targets": ["ParkSpot", "ParkSpot/Marker"]}],
  "children": [{"name": "Marker", "transform": {"position": [0, 0, 5]},
                "components": [{"type": "Probe", "label": "marker"}],
                "children": [{"name": "Light", "active": false}]}]})";

class Prefabs : public AssetFixture {
  protected:
    // GoogleTest builds a new fixture for each test, so the file is in place before any test body
    // runs.
    Prefabs() { WriteContent("resources/ParkSpot.json", kParkSpot); }
};

TEST_F(Prefabs, LoadIsCachedAndNeverWakesTheTemplate) {
    auto a = Resources::Load("ParkSpot");
    auto b = Resources::Load("ParkSpot");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->root().name, "ParkSpot");
    EXPECT_EQ(a->root().GetComponent<Probe>()->awakeCount, 0);
    // The template is not part of the playing scene.
    EXPECT_EQ(GameObject::Find("ParkSpot"), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Prefabs, InstantiateNamesTheCopyAndWiresItInsideItself) {
    GameObject* area = Make("Areas");
    // The template's local position is (0, 1, 0), so under a parent at (10, 0, 0) the copy must
    // stand at (10, 1, 0).
    area->transform().SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(Resources::Load("ParkSpot"), &area->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "ParkSpot(Clone)");
    EXPECT_EQ(copy->tag, "Finish");
    EXPECT_EQ(&copy->scene(), scene.get());
    EXPECT_EQ(copy->transform().parent(), &area->transform());
    // Local values are kept under the new parent.
    EXPECT_EQ(copy->transform().position(), Vector3(10, 1, 0));
    EXPECT_EQ(GameObject::Find("Areas/ParkSpot(Clone)/Marker"),
              &copy->transform().Find("Marker")->gameObject());
    EXPECT_FALSE(copy->transform().Find("Marker/Light")->gameObject().activeSelf());

    auto* p = copy->GetComponent<Probe>();
    GameObject* marker = &copy->transform().Find("Marker")->gameObject();
    EXPECT_EQ(p->label, "spot");
    EXPECT_EQ(p->target.Get(), marker);
    // The path names an object, but the reference holds that object's Probe.
    EXPECT_EQ(p->partner.Get(), marker->GetComponent<Probe>());
    // The template's reference to its own root has to become the copy, not the template, although
    // the copy has another name.
    EXPECT_EQ(p->targets[0].Get(), copy);
    EXPECT_EQ(p->targets[1].Get(), marker);
    // Awake ran once, with the references already in place.
    EXPECT_EQ(p->awakeCount, 1);
    EXPECT_TRUE(p->awakeSawTarget);
}

TEST_F(Prefabs, CopiesAreIndependentOfEachOtherAndOfTheTemplate) {
    auto prefab = Resources::Load("ParkSpot");
    GameObject* first = Instantiate(prefab);
    GameObject* second = Instantiate(prefab);
    ASSERT_NE(first, second);
    first->GetComponent<Probe>()->label = "changed";
    // Emptying the list in one copy would show up in the other if the two shared it.
    first->GetComponent<Probe>()->targets.clear();
    first->transform().SetLocalPosition({5, 5, 5});
    Destroy(&first->transform().Find("Marker")->gameObject());
    // Needed before the checks, so that the destroyed child is gone when they look for it.
    Step();

    EXPECT_EQ(second->GetComponent<Probe>()->label, "spot");
    EXPECT_EQ(second->GetComponent<Probe>()->targets.size(), 2u);
    EXPECT_EQ(second->transform().localPosition(), Vector3(0, 1, 0));
    EXPECT_NE(second->transform().Find("Marker"), nullptr);
    EXPECT_EQ(prefab->root().GetComponent<Probe>()->label, "spot");
    EXPECT_NE(prefab->root().transform().Find("Marker"), nullptr);
    // The first copy's reference into its own destroyed child reads empty.
    EXPECT_FALSE(first->GetComponent<Probe>()->target);
    EXPECT_TRUE(second->GetComponent<Probe>()->target);
}

TEST_F(Prefabs, WorldPoseAndPartsOfATemplate) {
    auto prefab = Resources::Load("ParkSpot");
    // A given pose replaces the template's own: the height becomes 0, not the 1 stored in the
    // file.
    GameObject* copy = Instantiate(prefab, Vector3(3, 0, 3), Euler(0, 90, 0));
    EXPECT_EQ(copy->transform().position(), Vector3(3, 0, 3));
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3);

    // A child of the template copied on its own: references within it move to the copy.
    GameObject* part = Instantiate(prefab->root().transform().Find("Marker")->gameObject());
    EXPECT_EQ(part->name, "Marker(Clone)");
    EXPECT_EQ(part->GetComponent<Probe>()->label, "marker");
    // The source has a parent, the template root, but the copy does not inherit it.
    EXPECT_EQ(part->transform().parent(), nullptr);
}

TEST_F(Prefabs, LiveSceneObjectsCanBeCopiedToo) {
    GameObject* sample = Make("sampleJob");
    auto* p = sample->AddComponent<Probe>();
    GameObject* child = Make("Title", sample);
    p->target = child;
    p->label = "job";
    // The registry does not know this type, so the copy is made without it while the registered
    // Probe still comes across.
    sample->AddComponent<Unregistered>();
    GameObject* copy = Instantiate(*sample, nullptr);
    EXPECT_EQ(copy->name, "sampleJob(Clone)");
    EXPECT_EQ(copy->GetComponent<Probe>()->label, "job");
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(),
              &copy->transform().Find("Title")->gameObject());
    // Unregistered components cannot be copied: one line says so.
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Prefabs, UnloadUnusedAssetsFreesOnlyWhatNobodyHolds) {
    WriteContent("resources/Truck/Volvo.json", R"({"name": "Volvo"})");
    auto held = Resources::Load("ParkSpot");
    // The handle returned by Load dies at the end of this statement, and Ref does not keep its
    // object alive, so afterwards only the cache holds Volvo.
    Ref<GameObject> templateRoot = &Resources::Load("Truck/Volvo")->root();
    GameObject* copy = Instantiate(Resources::Load("Truck/Volvo"));
    EXPECT_EQ(Resources::cachedCount(), 2u);

    // Frees Volvo alone; ParkSpot is still kept by held.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_TRUE(Resources::IsCached("ParkSpot"));
    EXPECT_FALSE(Resources::IsCached("Truck/Volvo"));
    // The template's objects are really gone; copies are not affected.
    EXPECT_FALSE(templateRoot);
    EXPECT_TRUE(copy->IsAlive());
    EXPECT_EQ(copy->name, "Volvo(Clone)");

    // With the last outside holder gone, the next call frees ParkSpot and the cache is empty.
    held.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::cachedCount(), 0u);
    // A later load reads the file again.
    EXPECT_NE(Resources::Load("Truck/Volvo"), nullptr);
}

TEST_F(Prefabs, EmptyPrefabGivesOneLineAndNoCopy) {
    // An empty handle must be reported and answered with null, not dereferenced.
    EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>{}), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace lh::test
