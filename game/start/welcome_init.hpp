#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/start/wheel_spin.hpp"

namespace lh {

class GameObject;
struct QualityBand;

// The start screen's controller on its render camera "Bg/RenderCam": the showroom copy of
// the current truck with its paint and accessories and the trailer of the last job, the
// profile header, the first-start records, and the automatic quality choice by device score.
class WelcomeInit : public Component {
  public:
    // Authored: how the showroom's wheels turn, and the haze over the scenery (the driving
    // scene's sky leaves its own behind).
    SpinClip spin;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogEndDistance = 300;
    // The showroom copies.
    Ref<GameObject> truck;
    Ref<GameObject> trailer;

    // Creation-time set-up.
    void Awake() override;
    // First frame: a named player's quality choice, then "Voted".
    void Start() override;

    // The current truck's saved paint and accessories on the showroom truck.
    void SetUpgrade();
    // Rates the device once per installation and chooses the graphics from the score; the
    // benchmark runs beside the frame loop and the choice is made when its result is in. Every
    // call ends by putting the saved post-effect switches on this camera.
    void SetQuality();
    // A rating is waiting for the benchmark.
    bool isRating() const { return rating_; }

  private:
    void LightShowroom();
    void BuildShowroomTruck();
    void BuildShowroomTrailer();
    void RecordFirstStart();
    void ApplyResolution();
    void ShowProfile();
    void RefreshRenderCamera();
    // Slot: an index of fleet::kAccessorySlots.
    void FitAccessory(int slot, int item);
    // The rating's two branches, once the score is in.
    void ChooseQuality(float score);
    void RecordQualityLevel(float score);
    void ApplyBand(const QualityBand& band);
    void ApplyPostEffectSwitches();

    bool rating_ = false;
};

}  // namespace lh
