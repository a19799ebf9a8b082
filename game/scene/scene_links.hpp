#pragma once
// What the driving-scene controller asks of components that other parts of the game provide.
// Each is looked up where the scene puts it; when it is not there the call does nothing.
#include <string_view>

namespace lh {

class GameObject;

// The guide arrow "Truck/Arrow": turns towards one object and stays at another's position.
class GuideArrowLink {
public:
    virtual ~GuideArrowLink() = default;
    virtual void SetLookAtTarget(GameObject* target) = 0;
    virtual void SetFollowTarget(GameObject* target) = 0;
};

// The settings menu's quality presets ("QualityLow", "QualityMedium", "QualityHigh"). The
// presets are a static operation of the menu, so it registers itself here when it is built.
using QualityPresetHandler = void (*)(std::string_view preset);
void SetQualityPresetHandler(QualityPresetHandler handler);
QualityPresetHandler GetQualityPresetHandler();

}  // namespace lh
