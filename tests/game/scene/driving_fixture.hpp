/*
 * Puts the driving tests on a private content directory and a physics world of their own, and
 * takes both away again afterwards. The constructor prepares the directory and hooks physics into
 * the loop, but builds no objects: a test calls BuildScene, or loads a scene itself. Saved state
 * has to be written before AddInit or StartInit, because the controller reads it as it starts.
 * Path underlies the hand-built scene, since it finds or makes each object by its scene path. The
 * destructor resets process-wide state such as the store, the screen and the culture, so that one
 * test's settings don't reach the next.
 */
#pragma once
// The driving scene cut down to what start-up touches, built in code around the game's real
// truck, trailer and route resources: the main camera, the "Truck" holder with its arrow and
// traffic spawner, a map with one section per city, spawn points, depots with park points, the
// ad objects, the sky and the dashboard objects by their scene paths. Each test writes the
// saved state it starts from and then adds the scene controller.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/assets/content_root.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/culture.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "game/scene/init.hpp"
#include "platform/effects/post_profile.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {

class DrivingFixture : public ContentFixture {
  protected:
    DrivingFixture() {
        // The engine's state is reset by the scene fixture; these are the platform's.
        VehicleSettings::Reset();
        PostProfile::ResetAll();
        MakeContentRoot();
        // The loop is given the address of a member, so the destructor has to take it out again
        // before the member dies.
        loop.AddSystem(SystemSlot::Physics, &physics);
    }
    ~DrivingFixture() override {
        loop.RemoveSystem(&physics);
        // The inherited scene is dropped here because physics is still alive at this point. Left
        // to the base class, it would be destroyed after the physics world its bodies and
        // colliders belong to.
        scene.reset();
        Culture::ResetCurrent();
        VehicleSettings::Reset();
        Screen::Reset();
        RenderSettings::Reset();
        AudioListener::Reset();
        PostProfile::ResetAll();
        // A new memory backend discards what the test saved, so the next one starts from an empty
        // store.
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        // The error code keeps remove_all from throwing, which would end the process inside a
        // destructor.
        std::error_code ignored;
        // The links are removed without being followed, so the real content they point to stays.
        std::filesystem::remove_all(contentDir, ignored);
    }

    // The real content with a small tutorial panel of our own beside it.
    void MakeContentRoot() {
        namespace fs = std::filesystem;
        const fs::path real = fs::path(LONGHAUL_SOURCE_DIR) / "content";
        // Process id and counter together keep directories apart, both between test processes
        // running side by side and between tests in one process: lh_scene_4321_0, then
        // lh_scene_4321_1.
        static int made = 0;
        contentDir = fs::path(::testing::TempDir()) /
                     ("lh_scene_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
        // An earlier process with the same id may have left a directory of this name, and creating
        // links over existing ones would fail.
        fs::remove_all(contentDir);
        // The resources directory is a real one with links inside it, not a link itself; otherwise
        // writing Tutorial.json below would write into the real content.
        fs::create_directories(contentDir / "resources");
        for (const char* entry : {"Truck", "Trailer"}) {
            fs::create_directory_symlink(real / "resources" / entry,
                                         contentDir / "resources" / entry);
        }
        for (const char* entry : {"Navigation.json", "ParkSpot.json"}) {
            fs::create_symlink(real / "resources" / entry, contentDir / "resources" / entry);
        }
        // These directories are optional: one that doesn't exist in the real content is left out
        // rather than linked to nothing.
        for (const char* entry : {"scenes", "textures", "materials", "models"}) {
            if (fs::exists(real / entry))
                fs::create_directory_symlink(real / entry, contentDir / entry);
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the content root is switched. The nesting gives the path
        // Tutorial/Start/Page1/Shadow/Welcome, with a Text on the last object.
        std::ofstream(contentDir / "resources" / "Tutorial.json")
            << R"({"name":"Tutorial","children":[{"name":"Start","children":[{"name":"Page1",)"
               R"("children":[{"name":"Shadow","children":[{"name":"Welcome",)"
               R"("components":[{"type":"Text","text":""}]}]}]}]}]})";
        SetContentRoot(contentDir);
        // Cleared after the switch, so that resources loaded under an earlier root are not handed
        // out for this one.
        Resources::Clear();
    }

    // A chain of objects by path from a root, made where missing; the last one is returned.
    GameObject* Path(std::string_view path) {
        // For "UI/DashBoard/Nav" the root is "UI" and the rest "DashBoard/Nav", which the loop
        // below takes one name at a time. Without a slash, find gives npos, the whole text is the
        // root name and the loop doesn't run.
        const size_t slash = path.find('/');
        const std::string rootName(path.substr(0, slash));
        GameObject* at = nullptr;
        // There is no break, so among roots of the same name the last one is used.
        for (GameObject* root : scene->roots()) {
            if (root->name == rootName) at = root;
        }
        if (!at) at = Make(rootName.c_str());
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (!path.empty()) {
            const size_t next = path.find('/');
            const std::string name(path.substr(0, next));
            // Existing children are reused, so paths with a common beginning share their parents
            // and a later call returns the same object.
            Transform* child = at->transform().Find(name);
            at = child ? &child->gameObject() : Make(name.c_str(), at);
            path = next == std::string_view::npos ? std::string_view{} : path.substr(next + 1);
        }
        return at;
    }
    template <class T>
    T* Add(std::string_view path) {
        // The object is reused but AddComponent runs on each call, so call this once per path and
        // type.
        return Path(path)->AddComponent<T>();
    }

    void BuildScene() {
        camera = Path("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        // Path returns the last object of the chain, so this hides the arrow and leaves "Truck"
        // active.
        Path("Truck/Arrow")->SetActive(false);
        Path("Truck/Camera/TrafficSpawner")->transform().SetLocalPosition({5, 0, 5});

        for (const char* city : {"Berlin", "Leipzig"}) {
            const std::string c = city;
            Path("Map/Cities/" + c);
            Path("Map/" + c + "Road/Grass");
            Path("Map/LoadMap/" + c + "Load");
            // The cities lie 2000 apart along x. Trailer spawn and depot share a spot, x = 40 for
            // Berlin and 2040 for Leipzig, while the truck spawn is 20 further along both x and z.
            const float x = c == "Berlin" ? 0.0f : 2000.0f;
            Path("Areas/SpawnPoints/" + c + "/TrailerSpawn")
                ->transform()
                .SetPosition({x + 40, 0, 0});
            GameObject* aside = Path("Areas/SpawnPoints/" + c + "/TruckSpawn");
            aside->transform().SetPositionAndRotation({x + 60, 0, 20}, Euler(0, 90, 0));
            GameObject* depot = Path("Areas/DeliverAreas/" + c);
            depot->transform().SetPosition({x + 40, 0, 0});
            auto* box = depot->AddComponent<BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({60, 10, 60});
            Path("Areas/DeliverAreas/" + c + "/ParkPoint")
                ->transform()
                .SetLocalPosition({0, 0, 10});
        }
        // This start lies far from the truck spawns of the cities, x = -300 against 60 and 2060,
        // so a truck's position shows which point placed it.
        spawnPoint = Path("Areas/Start");
        spawnPoint->tag = "SpawnPoint";
        spawnPoint->transform().SetPositionAndRotation({-300, 1, 20}, Euler(0, 45, 0));

        for (const char* ad : {"Interstitial", "Banner", "RewardedVideo"}) {
            Path(std::string("Assets/Ads/") + ad)->SetActive(false);
        }
        sky = Add<SkyDome>("Assets/Sky Dome");

        Add<Image>("UI/Transition")->color = Color{0, 0, 0, 1};
        Path("UI/Transition")->SetActive(false);
        fuelGauge = Add<Image>("UI/DashBoard/Fuel/Radial");
        damageGauge = Add<Image>("UI/DashBoard/TruckDamage/Radial");
        kmLeft = Add<Text>("UI/DashBoard/Nav/Text/KmLeft");
        kmLeftInside = Add<Text>("UI/DashBoard/InCam/KmLeft");
        progressBar = Add<Image>("UI/DashBoard/NavPercentage");
        Path("UI/DashBoard/NavPercentage")->SetActive(false);
        currentJob = Add<Text>("UI/DashBoard/BottomBg/CurrentJob");
        for (const char* panel : {"UI/StartEngine", "UI/Warn"}) Path(panel)->SetActive(false);
        for (const char* rect : {"UI/Controls", "UI/DashBoard/BottomBg", "UI/DashBoard/Nav",
                                 "UI/DashBoard/RPM", "UI/Controls/ManualGear/Down"}) {
            Add<RectTransform>(rect);
        }
        // Automatic gear objects start shown and manual ones hidden, so a test for manual gear
        // sees both change.
        Path("UI/Controls/Gear");
        Path("UI/Controls/ManualGear")->SetActive(false);
        for (const char* shrunk :
             {"UI/DashBoard/Change Camera Button", "UI/DashBoard/Headlights Button",
              "UI/DashBoard/Tow Button", "UI/Pause", "UI/OtherButtons", "UI/NavMask/Masked"}) {
            Path(shrunk);
        }
    }

    // A job in progress from Berlin to Leipzig with the CurtainSide trailer.
    static void SaveJob(bool coupled, std::string_view trailer = "CurtainSide",
                        std::string_view from = "Berlin") {
        // Call this before the controller is added. The starting city is saved both as the job's
        // origin and as the current city, while the destination is fixed to Leipzig.
        Prefs::Job::SetJobID(5);
        Prefs::Job::SetName(trailer);
        Prefs::Job::SetFrom(from);
        Prefs::Job::SetTo("Leipzig");
        Prefs::Job::SetReward(1234);
        Prefs::Job::SetKm(400);
        Prefs::SetIsTrailerContacted(coupled);
        Prefs::SetCurrentCity(from);
    }

    // The scene controller on the main camera, created as a loaded scene creates it.
    Init* AddInit(bool intro = false) {
        Init* init = nullptr;
        {
            // The flag is set inside the batch's scope, so it is in place before the batch closes.
            // BuildScene must have run, as the camera is null until then.
            Scene::LifecycleBatch batch(*scene);
            init = camera->AddComponent<Init>();
            init->setMobileButtons = !intro;
        }
        return init;
    }
    // Created and through its first frame.
    Init* StartInit(bool intro = false, float dt = 0.02f) {
        Init* init = AddInit(intro);
        Step(dt);
        return init;
    }

    // The name comes from the saved current truck, so changing that preference changes which
    // object is returned.
    GameObject* TruckObject() { return FindIncludingHidden("Truck/" + Prefs::CurrentTruck()); }

    std::filesystem::path contentDir;
    PhysicsWorld physics;
    // The scene owns these objects. BuildScene fills the pointers in; they stay null in a test
    // that loads a scene instead, and must not be used once the scene is reset.
    GameObject* camera = nullptr;
    GameObject* spawnPoint = nullptr;
    SkyDome* sky = nullptr;
    Image* fuelGauge = nullptr;
    Image* damageGauge = nullptr;
    Text* kmLeft = nullptr;
    Text* kmLeftInside = nullptr;
    Image* progressBar = nullptr;
    Text* currentJob = nullptr;
};

}  // namespace lh::test
