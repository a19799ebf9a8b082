#pragma once
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace lh {

class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class JobFunctions;
class Material;
class Slider;

// The marked spot at the destination depot into which the trailer is backed. While the
// trailer is in it, every physics step measures heading and distance; close enough, the job is
// paid with the parking bonus. The spot's outline turns from white to green and a short tone
// beeps faster and higher as the trailer comes in, to help a player backing on a small screen.
class ParkSpot : public Component {
  public:
    bool entered = false;  // the trailer is inside and the check is running
    float perc = 0;        // last parking progress, percent
    Ref<Slider> slider;    // "UI/Autopark/Bg/Slider"
    Ref<JobFunctions> jf;  // the delivery panel "UI/JobDone"
    std::string lastMenu;  // prompt mode last shown

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // One step of the check for the trailer's collider object.
    void Check(const GameObject& trailerPart);

    // What the parking aid shows: the outline's colour for a progress, and the tone's beat.
    static Color OutlineColour(float percent, bool wrongWay);
    static float BeepInterval(float percent);
    static float BeepPitch(float percent);

  private:
    bool PromptOpen() const;
    void SetOutline(const Color& colour);

    Ref<GameObject> prompt_;
    Ref<AudioSource> tone_;
    Material* outline_ = nullptr;  // the spot's own copy of its marking's material
    Color outlineColour_{1, 1, 1, 1};
    bool wrongWay_ = false;
    float sinceBeep_ = 0;
};

}  // namespace lh
