// The scene calls each phase only on components whose type does something in it; what a
// frame does must not change for that: order, starts, routines, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_fixture.hpp"

namespace lh {
namespace {

std::vector<std::string> journal;
using Journal = std::vector<std::string>;

class Updater : public Component {
  public:
    explicit Updater(std::string tag) : tag_(std::move(tag)) {}
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override { journal.push_back(tag_ + ".Update"); }

  private:
    std::string tag_;
};

class LateOnly : public Component {
  public:
    void LateUpdate() override { journal.push_back("late.LateUpdate"); }
};

class Idle : public Component {};

// Enables another component from its own Update.
class Enabler : public Component {
  public:
    Component* target = nullptr;
    void Update() override {
        if (target) target->SetEnabled(true);
        target = nullptr;
    }
};

// Shows another object from its own Update.
class Shower : public Component {
  public:
    explicit Shower(std::string tag = "") : tag_(std::move(tag)) {}
    GameObject* target = nullptr;
    void Update() override {
        if (!tag_.empty()) journal.push_back(tag_ + ".Update");
        if (target) target->SetActive(true);
        target = nullptr;
    }

  private:
    std::string tag_;
};

class Ticker : public Component {
  public:
    explicit Ticker(std::string tag) : tag_(std::move(tag)) {}
    Coroutine Tick() {
        for (;;) {
            co_await NextFrame{};
            journal.push_back(tag_ + ".tick");
        }
    }
    void Begin() { StartCoroutine(Tick()); }

  private:
    std::string tag_;
};

class PhaseListsTest : public test::SceneFixture {
  protected:
    PhaseListsTest() { journal.clear(); }
};

TEST_F(PhaseListsTest, PhasesKeepCreationOrderThroughIdleComponentsAndDestruction) {
    GameObject* a = Make("A");
    a->AddComponent<Updater>("a");
    a->AddComponent<Idle>();
    Make("B")->AddComponent<LateOnly>();
    Make("C")->AddComponent<Updater>("c");
    Step();
    EXPECT_EQ(journal, (Journal{"a.Start", "c.Start", "a.Update", "c.Update", "late.LateUpdate"}));

    journal.clear();
    Destroy(a);
    Step();  // a still runs in the frame it is destroyed in
    journal.clear();
    Make("D")->AddComponent<Updater>("d");
    GameObject* e = Make("E");
    e->AddComponent<Idle>();
    e->AddComponent<Updater>("e");
    Step();
    EXPECT_EQ(journal, (Journal{"d.Start", "e.Start", "c.Update", "d.Update", "e.Update",
                                "late.LateUpdate"}));
}

TEST_F(PhaseListsTest, ComponentsEnabledLaterStartOnceBeforeTheirFirstUpdate) {
    auto* late = Make("Late")->AddComponent<Updater>("late");
    late->SetEnabled(false);
    auto* enabler = Make("Enabler")->AddComponent<Enabler>();
    Step();
    EXPECT_TRUE(journal.empty());

    enabler->target = late;  // enabled during this frame's Update: starts next frame
    Step();
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (Journal{"late.Start", "late.Update"}));

    journal.clear();
    late->SetEnabled(false);
    late->SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (Journal{"late.Update"})) << "Start runs once";

    // Enabled and disabled again before any frame: no Start until it is enabled in one.
    auto* blink = Make("Blink")->AddComponent<Updater>("blink");
    blink->SetEnabled(false);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"late.Update"}));
    blink->SetEnabled(true);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"blink.Start", "late.Update", "blink.Update"}));
}

// Hidden objects leave the phase lists; shown again, they come back at their place.
TEST_F(PhaseListsTest, ObjectsShownAgainKeepTheirPlaceInTheOrder) {
    auto* shower = Make("Shower")->AddComponent<Shower>();
    GameObject* b = Make("B");
    b->AddComponent<Updater>("b");
    Make("C")->AddComponent<Updater>("c");
    GameObject* d = Make("D");
    d->AddComponent<Updater>("d");
    auto* lateShower = Make("LateShower")->AddComponent<Shower>("late");
    Step();
    b->SetActive(false);
    d->SetActive(false);
    Step(1.0f / 60.0f, 3);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"c.Update", "late.Update"}));

    journal.clear();
    b->SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"b.Update", "c.Update", "late.Update"}));

    // Shown during the walk, ahead of it: called in that same walk, in its place.
    journal.clear();
    shower->target = d;
    Step();
    EXPECT_EQ(journal, (Journal{"b.Update", "c.Update", "d.Update", "late.Update"}));

    // Shown during the walk, behind it: from the next frame, and the walk goes on once.
    b->SetActive(false);
    Step(1.0f / 60.0f, 2);
    journal.clear();
    lateShower->target = b;
    Step();
    EXPECT_EQ(journal, (Journal{"c.Update", "d.Update", "late.Update"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"b.Update", "c.Update", "d.Update", "late.Update"}));

    // Hidden and shown within one frame, before its turn: called once.
    journal.clear();
    b->SetActive(false);
    b->SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"b.Update", "c.Update", "d.Update", "late.Update"}));
}

TEST_F(PhaseListsTest, RoutinesResumeInComponentOrderAndFinishedOnesStop) {
    auto* first = Make("First")->AddComponent<Ticker>("first");
    auto* second = Make("Second")->AddComponent<Ticker>("second");
    second->Begin();
    first->Begin();
    Step();
    EXPECT_EQ(journal, (Journal{"first.tick", "second.tick"}));

    journal.clear();
    first->StopAllCoroutines();
    Step(1.0f / 60.0f, 2);
    EXPECT_EQ(journal, (Journal{"second.tick", "second.tick"}));

    journal.clear();
    first->Begin();  // back in the list, still in component order
    Step();
    EXPECT_EQ(journal, (Journal{"first.tick", "second.tick"}));

    journal.clear();
    Destroy(&second->gameObject());
    Step();  // the frame of the destroy still resumes it
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"first.tick"}));
}

}  // namespace
}  // namespace lh
