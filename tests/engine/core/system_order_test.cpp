/*
 * Registers recording systems with the main loop in mixed order and checks the order in which each
 * phase reaches them. The slot decides first; within one slot, the order of adding does. All
 * recorders write to one journal, which PhaseOf filters down to the tags of a single phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_fixture.hpp"

namespace lh {
namespace {

// Writes each phase it is called in as "<tag>.<phase>".
class PhaseRecorder : public LoopSystem {
  public:
    PhaseRecorder(std::string tag, std::vector<std::string>& journal)
        : tag_(std::move(tag)), journal_(&journal) {}
    void FixedStep(float) override { Note("FixedStep"); }
    void AfterUpdate() override { Note("AfterUpdate"); }
    void EndOfFrame() override { Note("EndOfFrame"); }
    // Noted under a shorter name than the method's, and PhaseOf must be asked for "Quit".
    void ApplicationQuit() override { Note("Quit"); }

  private:
    void Note(const char* phase) { journal_->push_back(tag_ + "." + phase); }
    std::string tag_;
    // Not owned: the journal must live as long as the recorder.
    std::vector<std::string>* journal_;
};

class SystemOrderTest : public test::SceneFixture {
  protected:
    // Every phase in which the systems ran, in order: the tags of one phase.
    std::vector<std::string> PhaseOf(const std::string& phase) const {
        std::vector<std::string> tags;
        for (const auto& line : journal) {
            // "physics.FixedStep" gives "physics" for the phase "FixedStep". The tag ends at the
            // first dot, so tags must not contain one.
            if (line.ends_with("." + phase)) tags.push_back(line.substr(0, line.find('.')));
        }
        return tags;
    }

    // Stands before the recorders that point to it, so it is built first and destroyed last.
    std::vector<std::string> journal;
    PhaseRecorder physics{"physics", journal};
    PhaseRecorder scenes{"scenes", journal};
    PhaseRecorder store{"store", journal};
    PhaseRecorder audio{"audio", journal};
};

TEST_F(SystemOrderTest, SlotsDecideTheOrderWhateverTheOrderOfAdding) {
    // One fixed step per frame, so each tag appears once; a second step would list the four tags
    // again.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    loop.AddSystem(SystemSlot::Audio, &audio);
    loop.AddSystem(SystemSlot::StoreCommit, &store);
    loop.AddSystem(SystemSlot::Physics, &physics);
    loop.AddSystem(SystemSlot::SceneManager, &scenes);
    Step(1.0f / 60.0f);
    loop.SendApplicationQuit();

    const std::vector<std::string> order{"physics", "scenes", "store", "audio"};
    EXPECT_EQ(PhaseOf("FixedStep"), order);
    EXPECT_EQ(PhaseOf("AfterUpdate"), order);
    EXPECT_EQ(PhaseOf("EndOfFrame"), order);
    EXPECT_EQ(PhaseOf("Quit"), order);
}

TEST_F(SystemOrderTest, OneSlotKeepsTheOrderOfAddingAndRemovingLeavesTheRest) {
    PhaseRecorder secondPhysics{"physics2", journal};
    loop.AddSystem(SystemSlot::StoreCommit, &store);
    loop.AddSystem(SystemSlot::Physics, &physics);
    loop.AddSystem(SystemSlot::Physics, &secondPhysics);
    Step();
    EXPECT_EQ(PhaseOf("EndOfFrame"), (std::vector<std::string>{"physics", "physics2", "store"}));

    // PhaseOf reads the whole journal, so the first frame has to go before the second is checked.
    journal.clear();
    loop.RemoveSystem(&physics);
    loop.AddSystem(SystemSlot::Audio, &audio);
    Step();
    EXPECT_EQ(PhaseOf("EndOfFrame"), (std::vector<std::string>{"physics2", "store", "audio"}));
}

}  // namespace
}  // namespace lh
