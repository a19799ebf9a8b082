#pragma once
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/selectable.hpp"

namespace lh {

class ComponentRegistry;

class Toggle;

// At most one toggle of the group is on; switching one on switches the one before off.
// With allowSwitchOff false, clicking the toggle that is on leaves it on.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    // Switches every other toggle of the group off (firing their events when asked).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

  private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    std::vector<Ref<Toggle>> toggles_;
};

// An on/off switch. onValueChanged fires with the new value whenever it changes, whether by a
// click, by code or because its group switched it off.
class Toggle : public Selectable {
  public:
    Event<bool> onValueChanged;
    // The check mark, shown while on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Changes the value without firing onValueChanged (restoring a saved state quietly).
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    uint32_t pointerEvents() const override;
    void OnPointerClick(const PointerEventData& e) override;

    void Awake() override;
    void OnDestroy() override;

  private:
    friend void RegisterUiTypes(ComponentRegistry& registry);
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace lh
