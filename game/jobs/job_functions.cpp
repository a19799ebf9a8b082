/*
 * Pays out a delivered job, shows the result on a panel and brings the game back to driving
 * afterwards. AutoPark does the accounting: it reads the saved job, closes it, writes money,
 * experience and statistics, fills the panel and starts TimeStop. After a short delay TimeStop
 * mutes and slows the game and lets Update animate the experience ring from the old standing to
 * the new one. Continue undoes all this through BackToSpeed, which relies on muted_, music_ and
 * slowed_ to know what TimeStop has changed. The saved values are final before the animation
 * starts, so the ring and counters are display only.
 */
#include "game/jobs/job_functions.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/common/scene_paths.hpp"
#include "game/jobs/job_ui.hpp"
#include "game/jobs/payout.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace lh {
namespace {

constexpr float kSlowScale = 0.02f;
// Goes with kSlowScale: at 0.02 game seconds per real second, a step of 0.0004 game seconds is one
// step every 0.02 real seconds, so physics still runs about 50 times a second while slowed.
constexpr float kSlowStep = 0.0004f;
constexpr float kSlowDelay = 0.35f;
constexpr float kMusicVolume = 0.5f;

// The sky's clock, or 0 without a scene or a dome. AutoPark subtracts the job's saved time from it
// to get the duration.
int64_t SkyTicks() {
    Scene* scene = Scene::Active();
    SkyDome* sky = scene ? scene->FindObjectOfType<SkyDome>(true) : nullptr;
    return sky ? sky->ticks() : 0;
}

std::string XpLine(float value) { return RavoTools::NumberStr(value) + " XP"; }

PauseMenuLink* PauseMenu() {
    return FindLinkOn<PauseMenuLink>(FindIncludingHidden(scene_paths::kPause));
}

}  // namespace

void JobFunctions::Awake() {
    GameObject& self = gameObject();
    ring = ComponentUnderPath<Image>(&self, "Panel/Top/Logo/Ring");
    xpText = ComponentUnderPath<Text>(&self, "Panel/Top/XP");
    Rebind(ButtonAt(&self, "Panel/Double"), [this] { Double(); });
    Rebind(ButtonAt(&self, "Panel/Continue"), [this] { Continue(); });
}

void JobFunctions::OnEnable() { AskInterstitial("inter_aab"); }

// Shows exactly one of the prompt's three children, so a mode left from an earlier call is
// switched off by the next one.
void JobFunctions::ShowParkUi(std::string_view item) {
    GameObject* prompt = FindIncludingHidden(scene_paths::kAutopark);
    if (!prompt) return;
    prompt->SetActive(true);
    const bool slider = item == "slider";
    const bool wrong = item == "wrong";
    ShowAt(prompt, "Bg/Button", !slider && !wrong);
    ShowAt(prompt, "Bg/Slider", slider);
    ShowAt(prompt, "Bg/Wrong", wrong);
}

void JobFunctions::AutoPark(bool isAutoPark) {
    // Paid once: a spot and a button in one step, or a second tap, find no job.
    if (Prefs::Job::JobID() == 0) return;
    // The job id is zeroed a few lines below, before the payout is worked out, so a call that
    // comes back here from the later steps ends at the check above.
    CloseParkingPrompt();
    lvlRaised = 0;
    startAnimate = false;

    // Copied out before the job is closed, so the payout below does not depend on what closing it
    // does to the saved data.
    const float reward = Prefs::Job::Reward();
    const float condition = Prefs::TrailerDamage();
    const std::string destination = Prefs::Job::To();
    const int km = Prefs::Job::Km();
    const int64_t taken = Prefs::Job::Time();
    Prefs::SetIsTrailerContacted(false);
    Prefs::Job::SetJobID(0);

    // The panel is activated only near the end of this method, so Awake may not have filled these
    // two yet.
    if (!ring) ring = ComponentUnderPath<Image>(&gameObject(), "Panel/Top/Logo/Ring");
    if (!xpText) xpText = ComponentUnderPath<Text>(&gameObject(), "Panel/Top/XP");
    // The ring starts at the share held before the payout, for example 150 of 600 gives 0.25. A
    // cap of 0 would divide by zero.
    if (ring && Prefs::XpToLevelUp() != 0) {
        ring->SetFillAmount(static_cast<float>(Prefs::Xp()) /
                            static_cast<float>(Prefs::XpToLevelUp()));
    }
    if (DrivingSceneLink* init = FindDrivingScene()) init->FinishJob();
    DestroyParkSpot(destination);

    const Payout pay = ComputePayout(reward, condition, isAutoPark);
    GameObject& self = gameObject();
    SetTextAt(&self, "Panel/Content/Reward", RavoTools::MoneyStr(reward));
    SetTextAt(&self, "Panel/Content/Park", isAutoPark ? "-" : RavoTools::MoneyStr(pay.park));
    SetTextAt(&self, "Panel/Content/Damage", RavoTools::MoneyStr(pay.damage));
    SetTextAt(&self, "Panel/Content/Total", RavoTools::MoneyStr(pay.money));
    // A sixth of the reward counts as experience: a reward of 1200 shows as 200 XP.
    SetTextAt(&self, "Panel/Content/RewardXP", XpLine(reward / 6.0f));
    SetTextAt(&self, "Panel/Content/ParkXP", isAutoPark ? "-" : XpLine(pay.park));
    SetTextAt(&self, "Panel/Content/DamageXP", XpLine(pay.damageXp));
    SetTextAt(&self, "Panel/Content/TotalXP", XpLine(pay.xp));

    // The distance shown varies by -10 to +9 km around the job's own, cut off at 0: a job of 4 km
    // with -10 gives 0, not -6. The same figure goes into the driven total below.
    const int driven = std::max(km + Random::RangeInclusive(-10, 9), 0);
    SetTextAt(&self, "Panel/Top/Dist/Text", std::to_string(driven) + " KM");
    // A job saved without the clock of its taking (0) has no duration to show.
    SetTextAt(&self, "Panel/Top/Time/Text", DurationText(taken > 0 ? SkyTicks() - taken : 0));
    if (auto* line = ComponentAtPath<Text>(scene_paths::kDashboardCurrentJob)) line->text.clear();

    Prefs::SetMoney(pay.damage + (pay.park + (reward + Prefs::Money())));
    totalRew = pay.money;

    // Level, experience and cap are taken before the new ones are saved, because the animation
    // starts from them. The cap read again after SetLevel belongs to the level reached.
    lvlBefore = Prefs::Level();
    xpBefore = Prefs::Xp();
    xpToLevelUp = Prefs::XpToLevelUp();
    SetTextAt(&self, "Panel/Top/Lvl", "Lvl " + std::to_string(lvlBefore));
    ShowXp(xpBefore, xpToLevelUp);
    const LevelUp up = ApplyExperience(xpBefore, pay.xp, xpToLevelUp);
    if (up.levels >= 1) {
        lvlRaised = up.levels;
        Prefs::SetLevel(lvlBefore + up.levels);
    }
    Prefs::SetXp(up.xp);
    xp = static_cast<float>(Prefs::Xp());
    xp2lvl = static_cast<float>(Prefs::XpToLevelUp());

    Prefs::SetCompetedJobs(Prefs::CompetedJobs() + 1);
    Prefs::SetDistanceDriven(Prefs::DistanceDriven() + driven);
    Prefs::SetMoneyEarnt(Prefs::MoneyEarnt() + pay.money);
    // Reset for the next job, after the old value went into the payout as the condition.
    Prefs::SetTrailerDamage(1);

    self.SetActive(true);
    SetActiveIfFound(DescendantByPath(PlayerTruckObject(), "Static"), true);
    // Saved after all the changes above, so the stored game holds the payout and no open job.
    if (DrivingSceneLink* init = FindDrivingScene()) init->SaveGame();
    ShowCityJobBoard(Prefs::CurrentCity(), true);

    // A TimeStop still waiting from an earlier panel must not run beside the new one: the second
    // to run would clear muted_ and find the sources already muted, so nothing would unmute them.
    StopCoroutine(timeStop_);
    // Update has not run while the panel was hidden. Without this, its first step would span all
    // that time and the ring would jump to its end.
    lastRealTime = static_cast<float>(Time::realtimeSinceStartup());
    timeStop_ = StartCoroutine(TimeStop());
    SetTextAt(&self, "Panel/Double/Text", "Double reward");
    if (Button* twice = ButtonAt(&self, "Panel/Double")) twice->interactable = true;
    canDouble_ = true;
    Resources::UnloadUnusedAssets();
}

Coroutine JobFunctions::TimeStop() {
    co_await WaitForSeconds{kSlowDelay};
    muted_.clear();
    for (AudioSource* source : scene().FindObjectsOfType<AudioSource>(true)) {
        // Sources that were already muted are left out of the list, so BackToSpeed does not switch
        // them on. The panel's music is added after this loop and therefore stays audible.
        if (source->mute) continue;
        source->mute = true;
        muted_.emplace_back(source);
    }
    if (auto* old = GetComponent<AudioSource>()) Destroy(old);
    PauseMenuLink* pause = PauseMenu();
    auto* music = gameObject().AddComponent<AudioSource>();
    music->clip = pause ? pause->MenuSong() : AudioClip::Synthesize("MenuSong");
    music->volume = kMusicVolume;
    music->loop = true;
    music->Play();
    music_ = music;
    Time::SetTimeScale(kSlowScale);
    Time::SetFixedDeltaTime(kSlowStep);
    slowed_ = true;
    startAnimate = true;
}

// Measures the frame in real seconds, since game time runs at a fiftieth of its speed while the
// panel is open.
void JobFunctions::Update() {
    const float now = static_cast<float>(Time::realtimeSinceStartup());
    time = now - lastRealTime;
    lastRealTime = now;
    if (!startAnimate) return;
    Animate();
}

void JobFunctions::Animate() {
    Image* fill = ring.Get();
    if (!fill) {
        startAnimate = false;
        return;
    }
    // One level at a time: the ring fills, drops to 0 and lvlRaised counts down. Each frame covers
    // a share of the gap left, about 0.05 at 60 frames a second, so the end is approached but not
    // met; hence the limits of 0.93 and 0.99.
    if (lvlRaised != 0) {
        fill->SetFillAmount(Lerp(fill->fillAmount(), 1, time * 3));
        xpBefore = fill->fillAmount() >= 0.93f
                       ? xpToLevelUp
                       : static_cast<int>(Lerp(static_cast<float>(xpBefore),
                                               static_cast<float>(xpToLevelUp), time * 4));
        ShowXp(xpBefore, xpToLevelUp);
        if (fill->fillAmount() >= 0.99f) {
            lvlBefore += 1;
            // Worked out from the level shown, as the saved level is already the final one.
            xpToLevelUp = RavoTools::XpToLevelUp(lvlBefore);
            SetTextAt(&gameObject(), "Panel/Top/Lvl", "Lvl " + std::to_string(lvlBefore));
            fill->SetFillAmount(0);
            lvlRaised -= 1;
        }
        return;
    }
    const float target = xp2lvl > 0 ? xp / xp2lvl : 0.0f;
    fill->SetFillAmount(Lerp(fill->fillAmount(), target, time));
    // The cast drops fractions, so the counter can stop short of the goal. The exact figures are
    // written once the ring is within 0.01 of its target.
    xpBefore = static_cast<int>(Lerp(static_cast<float>(xpBefore), xp, time / 1.5f));
    ShowXp(xpBefore, static_cast<int>(xp2lvl));
    if (fill->fillAmount() >= target - 0.01f) {
        ShowXp(static_cast<int>(xp), static_cast<int>(xp2lvl));
        startAnimate = false;
    }
}

void JobFunctions::ShowXp(int shown, int cap) {
    // Formatted only when the counter moved.
    if (shown == shownXp_ && cap == shownCap_) return;
    shownXp_ = shown;
    shownCap_ = cap;
    if (Text* label = xpText.Get())
        label->text = std::to_string(shown) + " / " + std::to_string(cap);
}

void JobFunctions::Double() {
    Button* twice = ButtonAt(&gameObject(), "Panel/Double");
    if (!canDouble_) return;
    // One video at a time: pressed again only when this one brought nothing.
    if (twice) twice->interactable = false;
    // The panel may be gone when the video ends, so the callback holds a Ref and checks it. The
    // reward itself arrives through DoubleReward.
    Ref<JobFunctions> self = this;
    const bool asked = AskRewardedVideo("Double", [self] {
        if (JobFunctions* panel = self.Get()) panel->OnRewardDeclined("Double");
    });
    if (!asked && twice) twice->interactable = true;
}

// Pays the job's total a second time, once per delivery: canDouble_ is cleared first and set again
// only by AutoPark. A total of 500 then shows as 1000.
void JobFunctions::DoubleReward() {
    if (!canDouble_) return;
    canDouble_ = false;
    Prefs::SetMoney(Prefs::Money() + totalRew);
    GameObject& self = gameObject();
    SetTextAt(&self, "Panel/Double/Text", "Doubled");
    if (Button* twice = ButtonAt(&self, "Panel/Double")) twice->interactable = false;
    SetTextAt(&self, "Panel/Content/Total", RavoTools::MoneyStr(totalRew * 2));
}

void JobFunctions::OnRewardDeclined(std::string_view type) {
    if (type != "Double" || !canDouble_) return;
    if (Button* twice = ButtonAt(&gameObject(), "Panel/Double")) twice->interactable = true;
}

void JobFunctions::Continue() {
    // Pressed within the first 0.35 seconds, this keeps TimeStop from slowing the game after the
    // panel has closed.
    StopCoroutine(timeStop_);
    timeStop_ = {};
    if (GameObject* trailer = GameObject::FindWithTag("Trailer")) Destroy(trailer);
    TellCabTrailerChanged();
    Resources::UnloadUnusedAssets();
    BackToSpeed();
    startAnimate = false;
    gameObject().SetActive(false);
    if (Prefs::member()) {
        auto* pacing =
            FindLinkOn<InterstitialAdLink>(FindIncludingHidden(scene_paths::kInterstitialAds));
        if (pacing) pacing->ShowAd(false);
    }
}

// Also works when TimeStop has not got that far: there is then no music, muted_ is empty and
// slowed_ ends the method before the speed is touched.
void JobFunctions::BackToSpeed() {
    if (AudioSource* music = music_.Get()) {
        music->Stop();
        Destroy(music);
    }
    music_.Reset();
    for (const Ref<AudioSource>& source : muted_) {
        if (AudioSource* s = source.Get()) s->mute = false;
    }
    muted_.clear();
    if (!slowed_) return;
    slowed_ = false;
    if (PauseMenuLink* pause = PauseMenu()) {
        pause->RampToFullSpeed();
    } else {
        Time::SetTimeScale(1);
        // Scale and step go back together. The slow step at full speed would mean 2500 physics
        // steps a second.
        Time::SetFixedDeltaTime(VehicleSettings::Instance().fixedTimeStep);
    }
}

}  // namespace lh
