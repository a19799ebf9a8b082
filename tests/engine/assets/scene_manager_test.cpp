/*
 * Drives the scene manager with small scene files and checks when a switch takes effect, what
 * survives it, and how a background load reports progress, fails or is overtaken. The fixture
 * writes the scenes Welcome and Main and puts its manager into the frame loop, so a request made
 * through the static calls is carried out by a later Step or Flush. Components named in the scene
 * files write to a shared event list or counter, which the tests compare with the expected order.
 * Loops that wait for a background load cap their frames, so a stuck load fails a check instead of
 * hanging the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/assets/scene_manager.hpp"
#include "tests/engine/assets/asset_fixture.hpp"

namespace lh::test {
namespace {

// Kept outside the components because the loader creates them and a switch destroys them; the
// entries must still be readable afterwards.
std::vector<std::string> events;

// Asks for a scene in its Update, as a button handler would, and notes what it sees after.
struct SceneSwitcher : Component {
    std::string next;
    bool background = false;
    bool asked = false;
    void Update() override {
        // The guard limits each switcher to one request. Without it a background load, which spans
        // several frames, would be asked for again in each of them.
        if (asked || next.empty()) return;
        asked = true;
        if (background) {
            SceneManager::LoadSceneAsync(next);
        } else {
            SceneManager::LoadScene(next);
        }
        // The active scene is read after the request, so the entry shows whether the load call
        // itself already switched.
        events.push_back("asked in " + Scene::Active()->name());
    }
    void LateUpdate() override {
        // LateUpdate follows Update in the same frame, so this entry shows that the old scene
        // finished the frame in which it asked.
        if (asked) events.push_back("late update in " + Scene::Active()->name());
    }
    void OnDestroy() override { events.push_back("switcher destroyed"); }
};

// The start screen's loading routine: asks for a background load, then follows its progress
// once per frame until the scene it belongs to is replaced.
struct LoadingScreen : Component {
    std::string next;
    void Start() override { StartCoroutine(Follow()); }
    // The first entry is written from Start, before any wait, and later ones after each resume.
    // Replacing the scene destroys this component and its routine, so a successful load ends the
    // loop from outside. The line after the loop is for a load that ends while this scene stays,
    // as a failed one does.
    Coroutine Follow() {
        auto op = SceneManager::LoadSceneAsync(next);
        while (!op->isDone()) {
            events.push_back("progress " + std::to_string(op->progress()));
            co_await NextFrame{};
        }
        events.push_back("routine saw the load done");
    }
    void OnDestroy() override { events.push_back("loading screen destroyed"); }
};

int awakenings = 0;
// Awake marks the moment a built scene goes live, so a count of 0 shows that objects built so far
// were not woken.
struct AwakeCounter : Component {
    void Awake() override { ++awakenings; }
};

class SceneLoading : public AssetFixture {
  protected:
    SceneLoading() {
        events.clear();
        awakenings = 0;
        registry.Add<AwakeCounter>("AwakeCounter");
        registry.Add<SceneSwitcher>("SceneSwitcher")
            .Field("next", &SceneSwitcher::next)
            .Field("background", &SceneSwitcher::background);
        registry.Add<LoadingScreen>("LoadingScreen").Field("next", &LoadingScreen::next);
        loop.AddSystem(SystemSlot::SceneManager, &manager);
        WriteContent("scenes/Welcome.json", R"({"objects": [
          {"name": "UI"},
          {"name": "Bg", "components": [{"type": "Probe", "target": "UI"}]},
          {"name": "Music", "dontDestroyOnLoad": true, "components": [{"type": "Probe"}]}]})");
        // Main holds 22 objects: Truck, its children Part0 to Part19, and UI. The comma goes
        // before each part except the first, since JSON allows none at the end. UI refers to Truck
        // by name.
        std::string main = R"({"objects": [{"name": "Truck", "children": [)";
        for (int i = 0; i < 20; ++i) {
            main += std::string(i ? "," : "") + R"({"name": "Part)" + std::to_string(i) +
                    R"(", "components": [{"type": "Probe"}]})";
        }
        main += R"(]}, {"name": "UI", "components": [{"type": "Probe", "target": "Truck"}]}]})";
        WriteContent("scenes/Main.json", main);
    }
    // The manager is a member of this class and is destroyed straight after this body, before the
    // base fixture. The loop must drop its pointer first.
    ~SceneLoading() override { loop.RemoveSystem(&manager); }

    // Flush carries out the request without a Step, so the scene's first Update is left to the
    // test. ASSERT_EQ returns from this helper only; the calling test goes on after a failure.
    void StartIn(const char* name) {
        SceneManager::LoadScene(name);
        manager.Flush();
        ASSERT_EQ(SceneManager::ActiveSceneName(), name);
    }

    SceneManager manager{&registry};
};

TEST_F(SceneLoading, LoadSceneSwitchesAtTheEndOfTheFrame) {
    WriteContent("scenes/Menu.json", R"({"objects": [{"name": "Bg"},
      {"name": "Play", "components": [{"type": "SceneSwitcher", "next": "Main"}]}]})");
    StartIn("Menu");
    // A Ref turns false when its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> menuBg = Scene::Active()->Find("Bg");
    ASSERT_TRUE(menuBg);
    Step();  // the switcher asks for "Main" in this frame
    EXPECT_EQ(
        (std::vector<std::string>{"asked in Menu", "late update in Menu", "switcher destroyed"}),
        events);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    EXPECT_FALSE(menuBg);  // the old scene is gone
    GameObject* ui = GameObject::Find("UI");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetComponent<Probe>()->target.Get(), GameObject::Find("Truck"));
    // Finding the target in Awake means references are wired before components wake.
    EXPECT_TRUE(ui->GetComponent<Probe>()->awakeSawTarget);
    EXPECT_NE(GameObject::Find("Truck/Part19"), nullptr);
}

TEST_F(SceneLoading, SurvivorsMoveAndTheRestGoes) {
    StartIn("Welcome");
    GameObject* music = Scene::Active()->Find("Music");
    GameObject* extra = Scene::Active()->CreateGameObject("Ads");
    // Here the flag is set at run time, while Music gets it from the scene file; both ways must
    // keep the object.
    extra->dontDestroyOnLoad = true;
    Ref<GameObject> survivor = music;
    SceneManager::LoadScene("Main");
    manager.Flush();
    ASSERT_TRUE(survivor);
    // The same object now belongs to the new scene: it was moved, not copied or rebuilt.
    EXPECT_EQ(&music->scene(), manager.scene());
    EXPECT_EQ(GameObject::Find("Music"), music);
    EXPECT_EQ(GameObject::Find("Ads"), extra);
    EXPECT_EQ(music->GetComponent<Probe>()->awakeCount, 1);  // not woken again
    EXPECT_EQ(GameObject::Find("Bg"), nullptr);
    // It keeps running in the new scene.
    Step();
    EXPECT_TRUE(survivor);
}

TEST_F(SceneLoading, BackgroundLoadReportsRisingProgressAndSwitchesWhenDone) {
    StartIn("Welcome");
    manager.SetBuildBudget(0);  // one object per frame, so the progress has many steps
    auto op = SceneManager::LoadSceneAsync("Main");
    ASSERT_NE(op, nullptr);
    std::vector<float> seen{op->progress()};
    int frames = 0;
    while (!op->isDone() && frames < 20000) {
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Welcome");
        Step();
        ++frames;
        seen.push_back(op->progress());
        // Sleeping while progress stands at 0 gives the load real time; otherwise fast empty
        // frames could use up the 20000-frame cap.
        if (op->progress() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(seen.back(), 1.0f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    // 22 objects, one per frame: the bar moves in many small steps.
    std::vector<float> distinct(seen.begin(), seen.end());
    // std::unique drops only neighbouring duplicates, which is enough because the loop above has
    // checked that the values do not fall.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 20u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneLoading, BackgroundLoadAskedFromAFrameFinishesThatFrameInTheOldScene) {
    WriteContent("scenes/Start.json", R"({"objects": [{"name": "Play",
      "components": [{"type": "SceneSwitcher", "next": "Main", "background": true}]}]})");
    StartIn("Start");
    int frames = 0;
    while (SceneManager::ActiveSceneName() != "Main" && frames < 20000) {
        Step();
        ++frames;
        if (SceneManager::ActiveSceneName() == "Start") {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Main");
    // At least three entries: the request, one or more late updates in the old scene, and the
    // destruction at the switch.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "asked in Start");
    EXPECT_EQ(events.back(), "switcher destroyed");
    // The first and last entries are checked above. Writing i + 1 < size, not i < size - 1, avoids
    // unsigned wrap-around on a short list.
    for (size_t i = 1; i + 1 < events.size(); ++i) EXPECT_EQ(events[i], "late update in Start");
}

TEST_F(SceneLoading, ATimedRoutineFollowsTheLoadUntilItsSceneIsReplaced) {
    WriteContent("scenes/Start.json", R"({"objects": [{"name": "UI",
      "components": [{"type": "LoadingScreen", "next": "Main"}]}]})");
    StartIn("Start");
    manager.SetBuildBudget(0);
    for (int frames = 0; SceneManager::ActiveSceneName() != "Main" && frames < 20000; ++frames) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Main");
    // These extra frames give a routine that outlived its scene the chance to resume and write
    // after the destruction entry.
    Step(1.0f / 60.0f, 3);
    // The routine ran every frame in the old scene and went with it; it never ran on into
    // the new one.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.back(), "loading screen destroyed");
    EXPECT_EQ(std::count(events.begin(), events.end(), "routine saw the load done"), 0);
    EXPECT_EQ(events.front(), "progress 0.000000");
}

TEST_F(SceneLoading, AnOvertakenHalfBuiltSceneNeverWakes) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 10; ++i) {
        text += std::string(i ? "," : "") +
                R"({"name": "N", "components": [{"type": "AwakeCounter"}]})";
    }
    WriteContent("scenes/Counted.json", text + "]}");
    StartIn("Welcome");
    manager.SetBuildBudget(0);
    auto op = SceneManager::LoadSceneAsync("Counted");
    // Stops on the first frame at or past half. With one object built per frame the load is then
    // under way but unfinished, which the assertion after the loop confirms.
    for (int i = 0; i < 20000 && op->progress() < 0.5f; ++i) {
        Step();
        if (op->progress() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_LT(op->progress(), 1.0f);
    SceneManager::LoadScene("Main");
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    // An overtaken load counts as done but not succeeded, so code waiting on isDone is released
    // and must still ask succeeded.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_EQ(awakenings, 0);
}

TEST_F(SceneLoading, MissingSceneLeavesTheOldOneWithOneErrorLine) {
    StartIn("Welcome");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    for (int i = 0; i < 2000 && !op->isDone(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Welcome");
    ASSERT_EQ(errors.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests the prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(errors[0].rfind("scenes/Nowhere.json: no such file", 0), 0u) << errors[0];
}

TEST_F(SceneLoading, ALaterRequestOvertakesAPendingOne) {
    StartIn("Welcome");
    auto first = SceneManager::LoadSceneAsync("Main");
    auto second = SceneManager::LoadScene("Welcome");
    // The first operation is closed by the second request itself, before any frame runs. The
    // second stays open until Step, although Welcome is already the active scene.
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(first->succeeded());
    EXPECT_FALSE(second->isDone());
    Step();
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Welcome");
}

}  // namespace
}  // namespace lh::test
