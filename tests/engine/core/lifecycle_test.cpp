/*
 * Puts recording components into a scene, advances it frame by frame and compares the journal with
 * the exact order of calls expected. Calls made at once, such as Awake on adding a component, are
 * checked before any step; the others need one. Tests clear the journal between stages, so each
 * comparison sees only what the last stage caused. Further tests cover deferred destruction,
 * handles to destroyed targets and lookup by path and tag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scene_fixture.hpp"

namespace lh {
namespace {

std::vector<std::string> journal;

// Writes every lifecycle call into the journal as "<tag>.<call>".
class Recorder : public Component {
  public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* call) { journal.push_back(tag_ + "." + call); }
    std::string tag_;
};

using Journal = std::vector<std::string>;

class LifecycleTest : public test::SceneFixture {
  protected:
    // The journal is shared by every test here, so entries of an earlier test must go before a new
    // one starts.
    LifecycleTest() { journal.clear(); }
};

// The frame is as long as the fixed step, which yields exactly one FixedUpdate, placed between
// Start and Update. The second frame has no length and so no FixedUpdate. The destroyed object
// still gets its Update and LateUpdate there, and is taken down only afterwards.
TEST_F(LifecycleTest, RunsInOrderThroughAFrameAndADestroy) {
    Time::SetFixedDeltaTime(0.02f);
    auto* go = Make("A");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    journal.clear();

    Step(0.02f);
    EXPECT_EQ(journal, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    journal.clear();

    Destroy(go);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    Step(0.0f);
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene->objectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* parent = Make("Parent");
    parent->SetActive(false);
    auto* child = Make("Child", parent);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive parent";

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
    // Hiding the parent leaves the child's own flag alone, so the child shows again together with
    // the parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, BatchHoldsLifecycleBackAndDisabledComponentOnlyAwakes) {
    auto* go = Make("A");
    {
        // The held calls run when this scope closes. The component is disabled by then, so it gets
        // Awake but no OnEnable; without the batch both would run inside AddComponent.
        Scene::LifecycleBatch batch(*scene);
        go->AddComponent<Recorder>("a")->SetEnabled(false);
        EXPECT_TRUE(journal.empty()) << "a batch holds the lifecycle back";
    }
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    journal.clear();
    Step();
    EXPECT_TRUE(journal.empty());
    go->GetComponent<Recorder>()->SetEnabled(true);
    // A step of no length keeps FixedUpdate out of the list. Start was still owed from the
    // disabled time and comes before the first Update.
    Step(0.0f);
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepFollowsGameTimeAndStandsStillAtZero) {
    auto* go = Make("A");
    go->AddComponent<Recorder>("a");
    Time::SetFixedDeltaTime(0.02f);
    auto fixedSteps = [] { return std::count(journal.begin(), journal.end(), "a.FixedUpdate"); };
    journal.clear();
    Step(0.1f);
    // 0.1 of game time holds five steps of 0.02.
    EXPECT_EQ(fixedSteps(), 5);

    journal.clear();
    Time::SetTimeScale(0);
    Step(0.1f, 3);
    EXPECT_EQ(fixedSteps(), 0) << "time scale 0";

    journal.clear();
    // Back to normal speed, so that the missing steps below are owed to the fixed step of 0 alone.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0);
    Step(0.1f, 3);
    EXPECT_EQ(fixedSteps(), 0) << "fixed step 0";
}

TEST_F(LifecycleTest, HandlesReadEmptyOnceTheTargetIsGone) {
    auto* go = Make("A");
    auto* child = Make("B", go);
    auto* rec = child->AddComponent<Recorder>("b");
    // After the step only these handles may be asked about the targets: they turn empty, while the
    // raw pointers keep their old value.
    Ref<GameObject> goRef(go);
    Ref<Component> recRef(rec);
    Destroy(go);
    EXPECT_TRUE(goRef) << "still there during the frame";
    Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(recRef) << "children go with their parent";
    EXPECT_EQ(recRef.Get(), nullptr);
}

// Destroys another object from OnDestroy: the chain must finish in the same flush.
class DestroysOther : public Component {
  public:
    Ref<GameObject> other;
    // Runs while destroyed objects are being taken down, so this request arrives in the middle of
    // the flush.
    void OnDestroy() override { Destroy(other.Get()); }
};

TEST_F(LifecycleTest, DestroyFromOnDestroyIsFlushedTooAndDoubleDestroyIsHarmless) {
    auto* a = Make("A");
    auto* b = Make("B");
    a->AddComponent<DestroysOther>()->other = b;
    Ref<GameObject> bRef(b);
    // Only a is destroyed by the test itself; b must go through a's OnDestroy, within the same
    // step. The second request for a changes nothing.
    Destroy(a);
    Destroy(a);
    Step();
    EXPECT_FALSE(bRef);
    EXPECT_EQ(scene->objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObjectAndItsOthers) {
    // Turns FixedUpdate off, which keeps the journal to the calls made once per frame.
    Time::SetFixedDeltaTime(0);
    auto* go = Make("A");
    auto* first = go->AddComponent<Recorder>("first");
    go->AddComponent<Recorder>("second");
    Step();
    journal.clear();
    Destroy(first);
    Step();
    // Each phase goes through both components before the next phase begins, and the removed one
    // takes part until the frame ends.
    EXPECT_EQ(journal, (Journal{"first.Update", "second.Update", "first.LateUpdate",
                                "second.LateUpdate", "first.OnDisable", "first.OnDestroy"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"second.Update", "second.LateUpdate"}));
    EXPECT_EQ(go->components().size(), 1u);
}

// GameObject::Find and the tag searches skip inactive objects, while Transform::Find returns them
// and reads its path from the transform it is called on. The tag count therefore goes from 1 to 2
// only when the hidden object is shown.
TEST_F(LifecycleTest, FindsByPathAndTagWithInactiveOnlyUnderTransform) {
    auto* ui = Make("UI");
    auto* dash = Make("DashBoard", ui);
    auto* fuel = Make("Fuel", dash);
    fuel->tag = "Gauge";
    auto* hidden = Make("Hidden", dash);
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("UI/DashBoard/Fuel"), fuel);
    EXPECT_EQ(GameObject::Find("UI/DashBoard/Hidden"), nullptr);
    EXPECT_EQ(ui->transform().Find("DashBoard/Hidden"), &hidden->transform());
    EXPECT_EQ(GameObject::Find("UI/Missing"), nullptr);
    EXPECT_EQ(GameObject::Find("DashBoard/Fuel"), nullptr) << "paths start at a root";
    EXPECT_EQ(GameObject::FindWithTag("Gauge"), fuel);
    hidden->tag = "Gauge";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gauge").size(), 1u);
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gauge").size(), 2u);
}

}  // namespace
}  // namespace lh
