// The automatic quality choice of the start screen.
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"
#include "game/start/quality_band.hpp"
#include "game/start/welcome_init.hpp"
#include "platform/benchmark/device_benchmark.hpp"
#include "platform/effects/post_processing.hpp"

namespace lh {
namespace {

#ifdef __ANDROID__
constexpr bool kOnAndroid = true;
#else
constexpr bool kOnAndroid = false;
#endif

}  // namespace

// Two stored flags choose the path. With both set, only the post-effect switches are applied; with
// just the first set, the device is measured to fill in the level; without the first, the full
// choice is made.
void WelcomeInit::SetQuality() {
    // A second call while the benchmark runs waits for the same result.
    if (rating_) return;
    const Store& store = Store::Instance();
    const bool rated = store.GetInt(store_keys::kIsQualitySet) != 0;
    const bool levelRecorded = store.GetInt(store_keys::kIsQualitySet1) != 0;
    if (rated && levelRecorded) {
        ApplyPostEffectSwitches();
        return;
    }
    auto* benchmark = GetComponent<DeviceBenchmark>();
    if (!benchmark) {
        Log::Error("Start screen: no device benchmark on \"" + gameObject().name +
                   "\"; quality not chosen");
        ApplyPostEffectSwitches();
        return;
    }
    // Set before the measurement starts, so that a repeated call returns early instead of starting
    // a second one.
    rating_ = true;
    // The measurement runs on its own thread; its result arrives in a later frame.
    benchmark->Detect([self = Ref<WelcomeInit>(this), rated](float score) {
        // The player may leave the start screen while the measurement runs; the Ref then yields
        // null and the result is dropped with both flags unchanged, so a later visit measures
        // again.
        WelcomeInit* init = self.Get();
        if (!init) return;
        init->rating_ = false;
        // `rated` was captured when the measurement was requested, so this follows the flags as
        // they stood then.
        if (rated) {
            init->RecordQualityLevel(score);
        } else {
            init->ChooseQuality(score);
        }
        init->ApplyPostEffectSwitches();
    });
}

// The full choice for a device without a rating: saves the band's settings, shows the result panel
// and sets both flags, so later calls skip the benchmark.
void WelcomeInit::ChooseQuality(float score) {
    const QualityBand& band = QualityBandForScore(score);
    Log::Info("Start screen: device score " + std::to_string(score) + ", quality " +
              std::string(band.quality));
    ApplyBand(band);
    SetActiveIfFound(FindIncludingHidden("UI/Quality"), true);
    Store& store = Store::Instance();
    store.SetInt(store_keys::kIsQualitySet, 1);
    store.SetInt(store_keys::kIsQualitySet1, 1);
    // Must follow ApplyBand, which writes the band's own level. Off Android a score of 10 still
    // saves "Low" and its settings, but the level goes from 0 to 2.
    if (!kOnAndroid) store.SetInt(store_keys::kQualityLevel, 2);
}

// For a device already rated but without a recorded level: the saved quality, shadows and colour
// grading stay as they are, and no panel is shown.
void WelcomeInit::RecordQualityLevel(float score) {
    Store& store = Store::Instance();
    store.SetInt(store_keys::kQualityLevel, QualityBandForScore(score).level);
    // Bloom is switched on to go with colour grading; when grading is off, the saved bloom value
    // is left alone.
    if (Prefs::ColorGrading()) Prefs::SetBloom(true);
    store.SetInt(store_keys::kIsQualitySet1, 1);
}

void WelcomeInit::ApplyBand(const QualityBand& band) {
    // The menu's preset swaps the driving scene's shaders; here it may find nothing to change,
    // so the saved values are written whatever it did.
    if (QualityPresetHandler preset = GetQualityPresetHandler()) preset(band.preset);
    Prefs::SetQuality(band.quality);
    Prefs::SetShadows(band.shadows);
    Prefs::SetColorGrading(band.postEffects);
    Prefs::SetBloom(band.postEffects);
    // This switches the whole component on or off; the single effects are set from the saved
    // values in ApplyPostEffectSwitches, which SetQuality's callback runs afterwards.
    if (auto* post = GetComponent<PostProcessing>()) post->SetEnabled(band.postEffects);
    Store::Instance().SetInt(store_keys::kQualityLevel, band.level);
    GameObject* ui = FindIncludingHidden("UI");
    // The marker path is relative to "UI". The tick and the text are set before ChooseQuality
    // shows the panel.
    SetActiveIfFound(DescendantByPath(ui, band.marker), true);
    if (auto* text = ComponentUnderPath<Text>(ui, "Quality/Bg/Text")) text->text = band.message;
}

// Copies the saved switches into the camera's profile, loading it on first use. Without the
// component or a profile it changes nothing.
void WelcomeInit::ApplyPostEffectSwitches() {
    auto* post = GetComponent<PostProcessing>();
    if (!post) return;
    if (!post->profile) post->profile = PostProfile::Load("PostProfile");
    if (!post->profile) return;
    post->profile->colorGrading.enabled = Prefs::ColorGrading();
    post->profile->bloom.enabled = Prefs::Bloom();
}

}  // namespace lh
