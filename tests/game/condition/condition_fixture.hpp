#pragma once
// The cab's cut-down driving scene with what the services and road assistance touch: the
// offer panel "UI/RepairGas", the rescue menu, the dashboard's gauges and their panels, a
// stand-in for the ads bridge, and service zones and spawn points placed by each test.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/culture.hpp"
#include "engine/physics/collider.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/condition/rescue_truck.hpp"
#include "game/condition/road_service.hpp"
#include "game/condition/video_button.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/game/cab/cab_fixture.hpp"

namespace lh::test {

// The ads bridge: remembers each request and answers it when the test says.
class FakeAds : public Component, public RewardedVideoLink {
  public:
    void ShowRewardedVideo(std::string_view tag, std::function<void()> onUnavailable) override {
        tags.emplace_back(tag);
        unavailable = std::move(onUnavailable);
    }
    std::vector<std::string> tags;
    std::function<void()> unavailable;
};

class ConditionFixture : public CabFixture {
  protected:
    ConditionFixture() {
        Culture::SetCurrent(Culture::English());
        Time::SetFixedDeltaTime(0);
        MakeOfferPanel();
        MakeRescueMenu();
        ads = Add<FakeAds>("Assets/Ads/RewardedVideo");
        {
            Scene::LifecycleBatch batch(*scene);
            db = At("UI/DashBoard")->AddComponent<DashboardButtons>();
            inputs = At("UI/DashBoard")->AddComponent<DashboardInputs>();
            inputs->FuelGuage = fuelGauge;
            service = Path(Make("Areas"), "Services")->AddComponent<RoadService>();
        }
        fuelGauge->SetFillAmount(1);
        damageGauge->SetFillAmount(1);
        Prefs::SetMoney(10000);
        Step();
    }
    ~ConditionFixture() override { Culture::ResetCurrent(); }

    void MakeOfferPanel() {
        GameObject* bg = Path(At("UI"), "RepairGas/Bg");
        Path(bg, "Text")->AddComponent<Text>();
        for (const char* b : {"Pay", "Watch"}) {
            Path(bg, b)->AddComponent<Button>();
            Path(bg, std::string(b) + "/Text")->AddComponent<Text>();
        }
        Path(bg, "Watch")->AddComponent<VideoButton>();
        At("UI/RepairGas")->SetActive(false);
    }
    void MakeRescueMenu() {
        GameObject* window = Path(At("UI"), "RescueMenu/Window");
        Path(window, "Text")->AddComponent<Text>();
        for (const char* b : {"Yes", "Video"}) {
            Path(window, b)->AddComponent<Button>();
            Path(window, std::string(b) + "/Text")->AddComponent<Text>();
        }
        Path(window, "Video")->AddComponent<VideoButton>();
        rescue = At("UI/RescueMenu")->AddComponent<RescueTruck>();
        At("UI/RescueMenu")->SetActive(false);
    }

    RepairAndGas* AddStation(const char* type, float price) {
        GameObject* zone = Path(At("Areas"), std::string("Services/") + type);
        Scene::LifecycleBatch batch(*scene);
        auto* station = zone->AddComponent<RepairAndGas>();
        station->Type = type;
        station->price = price;
        return station;
    }
    // A collider of its own object, tagged as the game's objects are.
    Collider& Visitor(const char* name, const char* tag) {
        GameObject* go = Make(name);
        go->tag = tag;
        auto* box = go->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        return *box;
    }

    std::string TextAt(std::string_view path) {
        auto* text = ComponentAtPath<Text>(path);
        return text ? text->text : "<missing " + std::string(path) + ">";
    }
    bool Shown(std::string_view path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    void Click(std::string_view path) {
        auto* button = ComponentAtPath<Button>(path);
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    bool Usable(std::string_view path) {
        auto* button = ComponentAtPath<Button>(path);
        return button && button->interactable;
    }
    // The damage model's and the fuel gauge's own steps, as a crash or an empty tank leaves
    // the truck.
    void Wreck() {
        damageGauge->SetFillAmount(0);
        Prefs::SetTruckDamage(0);
        At("UI/DashBoard/TruckDamage/Wreck")->SetActive(true);
        db->isWreckOrFuelOut = true;
    }
    void RunDry() {
        fuelGauge->SetFillAmount(0.005f);
        inputs->FuelRunOut();
    }
    void Settle() { Step(0.5f, 4); }  // a started engine runs after a second

    DashboardButtons* db = nullptr;
    DashboardInputs* inputs = nullptr;
    RoadService* service = nullptr;
    RescueTruck* rescue = nullptr;
    FakeAds* ads = nullptr;
};

}  // namespace lh::test
