#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class GameObject;

// The paint and accessory shop of the current truck, on "UI/SettingsPanel/Garage/Customise".
// A stripped copy of the truck stands on the stage "Assets/TruckDetail"; every change shows
// on it at once and is priced: a new colour costs a flat 500 per part, an accessory the price
// on its button unless this truck owns it already. Applying charges, stores and refits the
// driving truck.
class TruckDetail : public Component {
  public:
    static constexpr float kColourPrice = 500;

    Ref<GameObject> truck;  // the preview copy
    std::string truckName;  // the truck the preview was built for
    float total = 0;
    float refIntencity = 1;
    std::string selectedHeadColor, selectedBottomColor;  // "" = unchanged
    bool topPriceAdded = false, bottomPriceAdded = false;
    int32_t selectedTop = 0, selectedMiddle = 0, selectedBottom = 0;  // 0 = none
    float TopPrice = 0, MiddlePrice = 0, BottomPrice = 0;

    // Binds the panel's buttons (the panel is hidden until first opened).
    void Awake() override;
    // Showing the panel lights the stage; hiding it restores the scene.
    void OnEnable() override;
    void OnDisable() override;

    // Opens the shop for the current truck.
    void SetTruck();
    void ChangeHeadColor(const std::string& color);
    void ChangeColor(const std::string& color);
    void InstiateTop(int32_t item);
    void InstiateMiddle(int32_t item);
    void InstiateBottom(int32_t item);
    // type: "Top", "Middle" or "Bottom".
    void RemoveSelection(const std::string& type);
    void InstiateItem(int32_t item, const std::string& type);
    void SetPrice();
    void ApplyChanges();

  private:
    struct Slot {
        int32_t* selected;
        float* price;
        bool (*owned)(std::string_view truck, int32_t item);
    };
    Slot SlotOf(std::string_view type);
    void Choose(int32_t item, const std::string& type);
    void BuildPreview();
    void Paint(std::string_view part, const std::string& color);
    void MarkSwatch(std::string_view part, const std::string& color);
    void ClearSelectedMarks(std::string_view type);
    void ShowOwnership();
    GameObject* Stage() const;
    GameObject* Panel(std::string_view path) const;
};

}  // namespace lh
