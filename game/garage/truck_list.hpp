#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

class GameObject;
class Rigidbody;

// The garage catalogue on "UI/SettingsPanel/Garage/Garage": the trucks and trailers that can
// be bought, in display order. The trailers' order is also the order in which levels unlock
// them for the job board.
class TruckList : public Component, public GarageLink {
  public:
    // One catalogue entry, truck or trailer.
    struct Truck {
        std::string Name;   // ownership key, model resource name and list item name
        float Price = 0;    // euros
        int Hp = 0;         // shown for trucks
        std::string Image;  // picture for lists, detail panel and job offers
        int Level = 1;      // level needed to buy it (and, for trailers, to haul it)
    };

    std::vector<Truck> Trucks;
    std::vector<Truck> Trailers;
    Ref<GameObject> sampleTruck;
    Ref<GameObject> sampleTrailer;
    bool isListSet = false;
    int lastLevel = 0;
    bool isNavTruckSet = false;

    // Binds the garage's own buttons (the tab is hidden until first shown).
    void Awake() override;
    // Whoever shows the garage tab, the lists are up to date.
    void OnEnable() override;

    // Builds both lists when they are missing or the level changed.
    void SetList() override;
    void Close();
    void ShowDetail(const std::string& Name);
    void Buy(const std::string& Name, bool isSure);
    void BuyTrailer(const std::string& Name, bool isSure);
    // Switches the driven truck, in place.
    void Drive(const std::string& Name);
    // The small truck model on the menu map.
    void SetNavTruck(std::string_view Truck) override;

    // Trucks first, then trailers; null when absent.
    const Truck* GetTruckByName(std::string_view name) const {
        for (const auto& t : Trucks) {
            if (t.Name == name) return &t;
        }
        for (const auto& t : Trailers) {
            if (t.Name == name) return &t;
        }
        return nullptr;
    }

    // Truck grid geometry: two columns of 210-unit rows.
    static float TruckContentHeight(size_t trucks);
    static float TrailerContentHeight(size_t trailers);

  private:
    void BuildTruckItems();
    void BuildTrailerItems();
    // Buying, shared by trucks and trailers.
    void Purchase(const std::string& Name, bool isSure, bool trailer);
    void MarkTruckOwned(const std::string& Name);
    void MarkTrailerOwned(const std::string& Name);
    void ShowBalance() const;
    void CheckAllOwned(bool trailers) const;
    GameObject* Tab() const;  // "UI/SettingsPanel/Garage"
    GameObject* TruckContent() const;
    GameObject* TrailerContent() const;
    GameObject* ItemUnder(GameObject* content, std::string_view name) const;

    // Drive's steps once the outgoing truck's values are saved.
    GameObject* ReplaceTruck(const std::string& Name);
    void RebindTrailer(GameObject& newTruck);
    void RebindWorld(GameObject& newTruck);
    void ApplySpecular(GameObject& newTruck) const;
    void StartOrHold(GameObject& newTruck) const;
};

}  // namespace lh
