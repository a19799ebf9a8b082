/*
 * Builds the scene that the cab tests run in, together with recording fakes that the tests read
 * back. The CabFixture constructor first puts the process-wide store and vehicle settings into a
 * fresh state, then makes the truck, then the UI tree. The trailer and the dashboard component are
 * left to the tests, which add them through MakeTrailer and AddDashboard. Objects are reached by
 * slash-separated paths, so the strings used here and in the tests must match exactly. Lights and
 * warning panels start hidden, so finding one active later shows that something switched it on.
 */
#pragma once
// A driving scene cut down to what the cab touches: the player's truck with its lights and
// sounds, an optional coupled trailer, and the dashboard and control panel objects by their
// scene paths. Each test adds the cab components it exercises.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/projector.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {

// Stands in for the driving-scene controller and the other components the cab calls.
class FakeDrivingScene : public Component, public DrivingSceneLink {
  public:
    void StartEngine() override { ++startEngineCalls; }
    void SaveGame() override { ++saveCalls; }
    void SetNavigation(bool instantiate, bool setActive) override {
        // Calls are kept in order as (instantiate, setActive) pairs, so a test can check both the
        // flags and how often the call came.
        navigation.push_back({instantiate, setActive});
    }
    void SetCabView(bool inside) override { cabView = inside; }
    void SpawnTrailer() override {}
    void FinishJob() override {}
    void SetUpgrade() override {}
    float RouteProgress() const override { return 0; }
    int startEngineCalls = 0;
    int saveCalls = 0;
    std::vector<std::pair<bool, bool>> navigation;
    bool cabView = false;
};

// The starting values, -1 and muted, let a test tell an untouched fake from one that was given
// speed 0 or unmuted.
class FakeWeather : public Component, public WeatherLink {
  public:
    void SetWiperSpeed(int speed) override { wiperSpeed = speed; }
    void SetWiperSoundMuted(bool muted) override { wiperMuted = muted; }
    void SetWipers() override {}
    int wiperSpeed = -1;
    bool wiperMuted = true;
};

// Keeps one entry per rescue, holding its rewarded flag; the size of the list is the number of
// calls.
class FakeRescue : public Component, public RoadAssistanceLink {
  public:
    void Rescue(bool rewarded) override { calls.push_back(rewarded); }
    std::vector<bool> calls;
};

// Base for the cab tests. Derived constructors run after this one, so they can rely on the truck
// and the UI being there.
class CabFixture : public SceneFixture {
  protected:
    CabFixture() {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        VehicleSettings::Reset();
        VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Mobile;
        MakeTruck();
        MakeUi();
    }
    // The scene is dropped here and not left to the base class, so its components are destroyed
    // while the store they ran with is still open. Swapping in an empty store afterwards keeps
    // saved values from reaching the next test.
    ~CabFixture() override {
        VehicleSettings::Reset();
        scene.reset();
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    }

    // A chain of objects by path under `root`, made where missing; the last one is returned.
    GameObject* Path(GameObject* root, std::string_view path) {
        // Takes one name per round. "Sounds/Horn" first yields "Sounds" and leaves "Horn"; the
        // second round finds no slash, takes the rest as the name and empties the path, which ends
        // the loop. An empty path returns root itself.
        GameObject* at = root;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string name(path.substr(0, slash));
            Transform* child = at->transform().Find(name);
            // An existing child is reused, so paths with a common start share their parents, and
            // asking for a path twice gives the same object.
            at = child ? &child->gameObject() : Make(name.c_str(), at);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return at;
    }
    GameObject* At(std::string_view path) { return FindIncludingHidden(path); }
    // The first name is looked up among the scene's objects, hidden ones included, and made if
    // absent; the rest of the path goes through Path(). A component is added on each call, without
    // looking for one already there.
    template <class T>
    T* Add(std::string_view path) {
        const size_t slash = path.find('/');
        GameObject* root = FindIncludingHidden(path.substr(0, slash));
        if (!root) root = Make(std::string(path.substr(0, slash)).c_str());
        GameObject* go =
            slash == std::string_view::npos ? root : Path(root, path.substr(slash + 1));
        return go->AddComponent<T>();
    }
    // The result is used without a null check, so the name must be one of the sounds made in
    // MakeTruck.
    AudioSource* Sound(const char* name) {
        return DescendantByPath(truckObject, (std::string("Sounds/") + name).c_str())
            ->GetComponent<AudioSource>();
    }
    // Paths here start below the truck object, while At() takes them from the top of the scene.
    GameObject* TruckPart(std::string_view path) { return DescendantByPath(truckObject, path); }

    void MakeTruck() {
        // The holder sits above the truck so that MakeTrailer can put the trailer beside the
        // truck, not under it.
        GameObject* holder = Make("Truck");
        truckObject = Make("Renault", holder);
        truckObject->tag = "Player";
        {
            Scene::LifecycleBatch batch(*scene);
            body = truckObject->AddComponent<Rigidbody>();
            truck = truckObject->AddComponent<VehicleController>();
        }
        // One clip of 4410 zero samples is shared by all the sources, so they have something to
        // play that makes no sound.
        auto clip = std::make_shared<AudioClip>("Click", std::vector<float>(4410, 0.0f));
        for (const char* s :
             {"Stick", "Reverse", "Blinker", "Horn", "AirBrake", "BrakeOff", "Retarder"}) {
            auto* source =
                Path(truckObject, std::string("Sounds/") + s)->AddComponent<AudioSource>();
            source->playOnAwake = false;
            source->clip = clip;
        }
        // These groups are switched off before the projector and lens are added below. Path()
        // finds the same groups again, so the new parts end up under a hidden parent.
        for (const char* light :
             {"IndicatorLeft", "IndicatorRight", "Reverse", "Brake", "HeadLight"}) {
            Path(truckObject, std::string("Chassis/Lights/") + light)->SetActive(false);
        }
        projector =
            Path(truckObject, "Chassis/Lights/HeadLight/Projector")->AddComponent<Projector>();
        auto* head =
            Path(truckObject, "Chassis/Lights/HeadLight/Head")->AddComponent<MeshRenderer>();
        head->SetSharedMaterial(std::make_shared<Material>());
        auto* lens = Path(truckObject, "Chassis/Lights/Brake/Brake")->AddComponent<MeshRenderer>();
        // The fixture keeps its own pointer to the lens material, so a test can read the colour
        // after cab code has changed it. The starting alpha is 0.35.
        brakeLens = std::make_shared<Material>();
        brakeLens->SetColor(Color{0.7f, 0, 0, 0.35f});
        lens->SetSharedMaterial(brakeLens);
    }

    // Needs MakeTruck to have run, since it hangs the trailer under "Truck". The coupled flag is
    // only written to the preferences: no joint is made, and both objects stay where they are.
    GameObject* MakeTrailer(bool coupled) {
        trailerObject = Make("CurtainSide", At("Truck"));
        trailerObject->tag = "Trailer";
        {
            Scene::LifecycleBatch batch(*scene);
            trailerObject->AddComponent<Rigidbody>();
            trailerObject->AddComponent<TruckTrailer>();
        }
        for (const char* light : {"IndicatorLeft", "IndicatorRight", "Reverse", "Brake"}) {
            Path(trailerObject, std::string("Chassis/Lights/") + light)->SetActive(false);
        }
        Prefs::SetIsTrailerContacted(coupled);
        return trailerObject;
    }

    // Where a panel has text inside, the deepest path is made first, which creates the panel on
    // the way; the panel is then hidden by its shorter path.
    void MakeUi() {
        GameObject* ui = Make("UI");
        GameObject* dash = Path(ui, "DashBoard");
        fuelGauge = Path(dash, "Fuel/Radial")->AddComponent<Image>();
        Path(dash, "Fuel/Message/Image/Text")->AddComponent<Text>();
        Path(dash, "Fuel/Message")->SetActive(false);
        Path(dash, "Fuel/FuelRunOut")->SetActive(false);
        damageGauge = Path(dash, "TruckDamage/Radial")->AddComponent<Image>();
        Path(dash, "TruckDamage/Message/Image/Text")->AddComponent<Text>();
        Path(dash, "TruckDamage/Message")->SetActive(false);
        Path(dash, "TruckDamage/Wreck")->SetActive(false);
        Path(dash, "BottomBg/CurrentJob");
        Path(dash, "BottomBg/CargoDamage")->SetActive(false);
        cameraLabel = Path(dash, "Change Camera Button/Text")->AddComponent<Text>();
        ccImage = Path(ui, "Controls/CC/CC")->AddComponent<Image>();
        Path(ui, "Controls/ConnectTrailer")->SetActive(false);
        // Each image is stored under its object name, and AddDashboard looks it up by the same
        // string. A misspelt key there would not fail but give a null image.
        for (const char* b : {"Headlights", "LeftLamp", "RightLamp", "LeftButton", "RightButton",
                              "HazardButton", "WiperButton"}) {
            images[b] = Path(dash, std::string("Lamps/") + b)->AddComponent<Image>();
        }
    }

    // Added and through its first frame, where it sets itself up.
    DashboardButtons* AddDashboard() {
        DashboardButtons* db = nullptr;
        {
            // The image fields are filled before Step() runs the first frame, because the
            // component sets itself up in that frame and should find them in place.
            Scene::LifecycleBatch batch(*scene);
            db = At("UI/DashBoard")->AddComponent<DashboardButtons>();
            db->Headlights = images["Headlights"];
            db->leftIndicator = images["LeftLamp"];
            db->rightIndicator = images["RightLamp"];
            db->leftIndicatorButton = images["LeftButton"];
            db->rightIndicatorButton = images["RightButton"];
            db->hazardButton = images["HazardButton"];
            db->wiperButton = images["WiperButton"];
        }
        Step();
        return db;
    }

    // Both the body (for physics steps) and the reading (for tests without them).
    void SetSpeed(float kmh) {
        // The body takes metres per second and the truck's reading km/h, so 90 km/h becomes 25 m/s
        // along +Z.
        body->SetVelocity({0, 0, kmh / 3.6f});
        truck->speed = kmh;
    }

    // Plain pointers to objects that live in the scene, valid until it is reset. trailerObject
    // stays null until MakeTrailer is called.
    GameObject* truckObject = nullptr;
    GameObject* trailerObject = nullptr;
    Rigidbody* body = nullptr;
    VehicleController* truck = nullptr;
    Projector* projector = nullptr;
    std::shared_ptr<Material> brakeLens;
    Image* fuelGauge = nullptr;
    Image* damageGauge = nullptr;
    Text* cameraLabel = nullptr;
    Image* ccImage = nullptr;
    std::map<std::string, Image*> images;
};

}  // namespace lh::test
