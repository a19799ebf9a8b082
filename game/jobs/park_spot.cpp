/*
 * Guides the player in backing the trailer onto the spot and completes the job once it is close
 * enough. Trigger events keep the entered flag; while it is set, each stay event runs Check, which
 * measures heading and distance and updates the slider, outline and prompt mode. Update reads the
 * progress and direction that Check left behind and turns them into beeps. Completion goes through
 * JobFunctions, which Awake looks up together with the prompt, so a scene lacking either still
 * runs the check without them.
 */
#include "game/jobs/park_spot.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/slider.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/jobs/job_functions.hpp"
#include "game/save/prefs.hpp"

namespace lh {
namespace {

constexpr float kFacingAway = 120;  // degrees between spot and trailer for backing in
// The root of 170 is about 13 units, which is where progress starts to rise above 0.
constexpr float kReach = 170;       // squared distance at which the progress is 0
// Against kReach this means a squared distance of at most 8.5, or about 2.9 units.
constexpr float kDone = 95;         // percent that completes the job
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGreen{0.25f, 1, 0.3f, 1};
constexpr Color kAmber{1, 0.62f, 0.12f, 1};

// The trailer's solid body; its coupling trigger at the front does not count.
bool IsTrailerPart(const Collider& other) {
    if (other.isTrigger()) return false;
    const Transform* parent = other.transform().parent();
    // The tag is read from the parent, so a collider sitting directly on the tagged object does
    // not count.
    return parent && parent->gameObject().CompareTag("Trailer");
}

float Heading(const Transform& t) { return t.eulerAngles().y; }

// A short soft beep, made once.
std::shared_ptr<AudioClip> Beep() {
    static const std::shared_ptr<AudioClip> clip = [] {
        // A twelfth of a second of an 880 Hz sine. The envelope rises over the first 200 samples
        // and then falls to zero at the end, which avoids clicks at either edge.
        constexpr int kSamples = AudioClip::kFrequency / 12;
        std::vector<float> samples(kSamples);
        for (int i = 0; i < kSamples; ++i) {
            const float t = static_cast<float>(i) / AudioClip::kFrequency;
            const float envelope =
                std::min(1.0f, i / 200.0f) * (1.0f - static_cast<float>(i) / kSamples);
            samples[static_cast<size_t>(i)] =
                0.35f * envelope * std::sin(2 * 3.14159265f * 880 * t);
        }
        return std::make_shared<AudioClip>("ParkBeep", std::move(samples));
    }();
    return clip;
}

}  // namespace

void ParkSpot::Awake() {
    prompt_ = FindIncludingHidden(scene_paths::kAutopark);
    slider = ComponentUnderPath<Slider>(prompt_.Get(), "Bg/Slider");
    jf = ComponentAtPath<JobFunctions>(scene_paths::kJobDone);
    if (Slider* s = slider.Get()) s->SetValue(0.1f);
    if (auto* marking = ComponentUnderPath<MeshRenderer>(&gameObject(), "Marking"))
        outline_ = marking->material();
    SetOutline(kWhite);
    auto* tone = gameObject().AddComponent<AudioSource>();
    tone->clip = Beep();
    tone->playOnAwake = false;
    tone->volume = 0.6f;
    tone_ = tone;
}

bool ParkSpot::PromptOpen() const { return prompt_ && prompt_->activeInHierarchy(); }

void ParkSpot::OnTriggerEnter(Collider& other) {
    if (IsTrailerPart(other)) entered = true;
}

void ParkSpot::OnTriggerExit(Collider& other) {
    if (!IsTrailerPart(other)) return;
    entered = false;
    if (PromptOpen() && jf) jf->ShowParkUi("button");
    // Forgetting the mode makes the next entry show its prompt again, even if it is the same mode
    // as before.
    lastMenu.clear();
    perc = 0;
    SetOutline(kWhite);
}

void ParkSpot::OnTriggerStay(Collider& other) {
    // Check clears entered on completion, so later stay events stop here until the trailer enters
    // anew.
    if (!entered || !IsTrailerPart(other)) return;
    Check(other.gameObject());
}

void ParkSpot::Check(const GameObject& trailerPart) {
    const Transform& self = transform();
    // The remainder folds the difference into -180 to 180. Headings of 350 and 10 differ by 20,
    // not 340, and count as the wrong way; 190 and 10 differ by 180, which is right for backing
    // in.
    const float d = std::remainder(Heading(trailerPart.transform()) - Heading(self), 360.0f);
    const char* mode = "wrong";
    wrongWay_ = std::fabs(d) <= kFacingAway;
    if (!wrongWay_) {
        const Vector3 offset = trailerPart.transform().position() - self.position();
        const float q = glm::dot(offset, offset);
        // A squared distance of 17 gives 90 percent, and one beyond 170 gives a negative value.
        // While the heading is wrong this line is not reached and perc keeps its last value.
        perc = q / -kReach * 100 + 100;
        if (Slider* s = slider.Get()) s->SetValue(perc / 100);
        // Only the job's own coupled trailer can finish it.
        if (perc >= kDone && Prefs::Job::JobID() != 0 && Prefs::IsTrailerContacted()) {
            if (Slider* s = slider.Get()) s->SetValue(1);
            // Cleared before the payout call so that the next physics step cannot complete the job
            // a second time.
            entered = false;
            SetOutline(kGreen);
            if (jf) jf->AutoPark(false);
            return;
        }
        mode = "slider";
    }
    SetOutline(OutlineColour(perc, wrongWay_));
    // The mode is remembered only once it has been shown, so a prompt that opens while the trailer
    // is already inside still gets it on the next step.
    if (lastMenu != mode && PromptOpen() && jf) {
        jf->ShowParkUi(mode);
        lastMenu = mode;
    }
}

void ParkSpot::Update() {
    AudioSource* tone = tone_.Get();
    if (!entered || !tone || Prefs::Audio() <= 0) return;
    // The beat runs in real time: the game may be slowed behind a panel.
    sinceBeep_ += Time::unscaledDeltaTime();
    // Facing the wrong way, perc may be left over from an earlier step, so the slowest beat is
    // used instead.
    const float progress = wrongWay_ ? 0.0f : perc;
    if (sinceBeep_ < BeepInterval(progress)) return;
    sinceBeep_ = 0;
    tone->pitch = wrongWay_ ? 0.6f : BeepPitch(progress);
    tone->Play();
}

Color ParkSpot::OutlineColour(float percent, bool wrongWay) {
    if (wrongWay) return kAmber;
    // Full green is reached exactly at the percentage that completes the job, not at 100.
    const float t = std::clamp(percent / kDone, 0.0f, 1.0f);
    return {Lerp(kWhite.r, kGreen.r, t), Lerp(kWhite.g, kGreen.g, t), Lerp(kWhite.b, kGreen.b, t),
            1};
}

float ParkSpot::BeepInterval(float percent) {
    const float t = std::clamp(percent / kDone, 0.0f, 1.0f);
    // From 0.9 seconds at no progress down to 0.12 at kDone; halfway, at 47.5 percent, it is 0.51.
    return 0.9f + (0.12f - 0.9f) * t;
}

float ParkSpot::BeepPitch(float percent) {
    const float t = std::clamp(percent / kDone, 0.0f, 1.0f);
    return 0.8f + 0.8f * t;
}

void ParkSpot::SetOutline(const Color& colour) {
    // Check calls this on each step, so an unchanged colour is dropped before it reaches the
    // material.
    if (!outline_ || colour == outlineColour_) return;
    outlineColour_ = colour;
    outline_->SetColor(colour);
}

}  // namespace lh
