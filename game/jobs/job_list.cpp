/*
 * Builds the board of job offers for the city the truck is in and turns a taken offer into the
 * saved current job. SetList opens the board and calls RefreshList when new offers are due; that
 * draws them into jobs, and BuildItems makes one list item for each. Pressing an item leads to
 * ShowJob, which previews the route and arms the take button, and from there GetJob checks, asks
 * for confirmation and ends in Accept or Refuse. Offers are known by their place in the current
 * list, so an id means nothing after a rebuild; a refused offer is therefore kept as a copy for
 * GetJobFromAd. A saved job id other than 0 means a job is in progress and blocks taking another.
 */
#include "game/jobs/job_list.hpp"

#include <algorithm>

#include "engine/assets/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/common/scene_paths.hpp"
#include "game/jobs/job_rules.hpp"
#include "game/jobs/job_ui.hpp"
#include "game/jobs/offer_cargo.hpp"
#include "game/jobs/set_city.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/spline/spline_controller.hpp"

namespace lh {
namespace {

constexpr const char* kContent = "Jobs/ScrollView/Viewport/Content";
constexpr float kItemX = 25;
constexpr float kItemTop = -175;
constexpr float kItemStep = 168;
constexpr float kItemHeight = 170;
constexpr float kOfferMapDistance = 50;  // as the current job's view

bool Contains(const std::string& name, const std::string& part) {
    return name.find(part) != std::string::npos;
}

// The sky's clock, stamped into a job when it is accepted. It is 0 without a scene or a dome,
// which the payout takes as a job with no known duration.
int64_t SkyTicks() {
    Scene* scene = Scene::Active();
    SkyDome* sky = scene ? scene->FindObjectOfType<SkyDome>(true) : nullptr;
    return sky ? sky->ticks() : 0;
}

// A trailer of the job that is not on its way out.
bool TrailerInScene() {
    // A destroyed trailer can still be found by its tag until the end of the frame. Counting it
    // would make Accept believe that the new one had been spawned.
    for (GameObject* trailer : GameObject::FindGameObjectsWithTag("Trailer")) {
        if (!trailer->destroyRequested()) return true;
    }
    return false;
}

void SetHighlight(GameObject& item, bool on) {
    if (auto* highlight = ComponentUnderPath<Image>(&item, "Highlight")) highlight->SetEnabled(on);
}

}  // namespace

void JobList::Awake() {
    if (GameObject* t = FindIncludingHidden(scene_paths::kMenuMapTractor)) {
        tractor = t;
        sc = t->GetComponent<SplineController>();
    }
    WireButtons();
}

void JobList::WireButtons() {
    GameObject& self = gameObject();
    Rebind(ButtonAt(&self, "Panel/NoJob/Button"), [this] { SetList(); });
    Rebind(ButtonAt(&self, "Jobs/Header/Refresh"), [this] { RefreshList(); });
    // CancelSelection switches off all routes on the map, so the current-job panel is set up after
    // it and not before.
    Rebind(ButtonAt(&self, "Jobs/Header/Back"), [this] {
        ShowAt(&gameObject(), "Jobs", false);
        ShowAt(&gameObject(), "Panel", true);
        CancelSelection();
        SetCurrentJobMenu();
    });
    Rebind(ButtonAt(&self, "Jobs/Warn/NotOk/Ad"), [this] { WatchAd(); });
    Rebind(ButtonAt(&self, "Panel/Profile/Company"), [this] {
        ShowAt(&gameObject(), "Panel", false);
        ShowAt(&gameObject(), "Company", true);
    });
    Rebind(ButtonAt(&self, "Jobs/JobFromAd/Bg/Button"), [this] { GetJobFromAd(true); });
    // Opens the question and nothing more; the job is dropped by the Yes button below.
    Rebind(ButtonAt(&self, "Panel/CurrentJob/Cancel"), [this] {
        ShowAt(&gameObject(), "Panel/CurrentJob/Warn", true);
        ShowAt(&gameObject(), "Panel/CurrentJob/Warn/Sure", true);
    });
    Rebind(ButtonAt(&self, "Panel/CurrentJob/Warn/Sure/Yes"), [this] {
        ShowAt(&gameObject(), "Panel/CurrentJob/Warn", false);
        CancelJob();
    });
}

void JobList::OnEnable() { SetCurrentJobMenu(); }

void JobList::OnDisable() {
    // The block counts real seconds only while the board is open.
    StopCoroutine(blockRoutine_);
    // The stopped countdown no longer reaches its own reset, so the cover is hidden and the
    // counter set back to 3 here.
    ResetBlock();
}

// Opens the board at the top of its list. Offers are drawn anew if canRefresh is set or the city
// has changed since the last build; otherwise the same offers stand, so closing and reopening the
// board does not bring new ones.
void JobList::SetList() {
    GameObject& self = gameObject();
    ShowAt(&self, "Jobs", true);
    if (auto* content = ComponentUnderPath<RectTransform>(&self, kContent))
        content->SetAnchoredPosition({0, 0});
    ShowAt(&self, "Company", false);
    ShowAt(&self, "Panel", false);

    const std::string current = Prefs::CurrentCity();
    if (!canRefresh && city == current && !current.empty()) return;
    // Used up by this opening. It starts as true, so the first opening goes on to build.
    canRefresh = false;
    if (auto* catalogue = ComponentAtPath<TruckList>(scene_paths::kGarage)) {
        trailers = catalogue->Trailers;
    }
    if (!current.empty()) {
        ShowAt(&self, "Jobs/GoToCity", false);
        city = current;
        RefreshList();
    } else {
        // Outside every city: nothing to offer, and back in the last city it builds anew.
        DestroyItems();
        jobs.clear();
        city.clear();
        CancelSelection();
        ShowAt(&self, "Jobs/GoToCity", true);
    }
}

void JobList::DestroyItems() {
    GameObject* content = DescendantByPath(&gameObject(), kContent);
    if (!content) return;
    for (Transform* child : content->transform().children()) {
        // Renamed first: an item goes only at the end of the frame, and the new "Job1" must be
        // the one found by its name in the meantime.
        child->gameObject().name.clear();
        Destroy(&child->gameObject());
    }
}

// Replaces all offers with one for each destination of the current city, pairing each destination
// with a drawn trailer kind. Outside a city it leaves the board as it is. Without a zone or
// trailers the old offers still go and the list ends up empty.
void JobList::RefreshList() {
    const std::string current = Prefs::CurrentCity();
    if (current.empty()) return;
    const int level = Prefs::Level();
    jobs.clear();
    DestroyItems();
    // A confirmation still open names an offer by its place in the old list. (A video being
    // watched unlocks the offer it was asked for, which is kept as it was.)
    ShowAt(&gameObject(), "Jobs/Warn", false);
    // The listener carries the id of an old offer, which after the rebuild would name a different
    // one.
    if (Button* yes = ButtonAt(&gameObject(), "Jobs/Warn/Sure/Yes"))
        yes->onClick.RemoveAllListeners();

    // Refresh can get here without SetList having fetched the garage's trailers.
    if (trailers.empty()) {
        if (auto* catalogue = ComponentAtPath<TruckList>(scene_paths::kGarage)) {
            trailers = catalogue->Trailers;
        }
    }
    auto* zone = ComponentAtPath<SetCity>(scene_paths::CityZone(current));
    if (zone && !trailers.empty()) {
        // A reference, so the shuffle below reorders the zone's own list. That changes which
        // destination gets which draw, not which destinations there are.
        std::vector<SetCity::Job>& destinations = zone->jobs;
        const int n = static_cast<int>(destinations.size());
        // How many trailer kinds the player's level allows; the draw is made from this count and
        // the number of offers.
        const int unlocked = static_cast<int>(
            std::count_if(trailers.begin(), trailers.end(),
                          [level](const TruckList::Truck& t) { return t.Level <= level; }));
        const std::vector<int> drawn = DrawTrailerIndices(n, unlocked);
        ShuffleInPlace(destinations);
        jobs.reserve(static_cast<size_t>(n));
        // i counts from 1 because it becomes the JobID. Destinations are read at i - 1 but drawn
        // at i, so drawn must hold at least n + 1 entries. The draw is capped at the last trailer:
        // with 8 kinds, an 8 becomes 7.
        for (int i = 1; i <= n; ++i) {
            const SetCity::Job& e = destinations[static_cast<size_t>(i - 1)];
            const TruckList::Truck& t = trailers[static_cast<size_t>(std::min<int>(
                drawn[static_cast<size_t>(i)], static_cast<int>(trailers.size()) - 1))];
            // Drawn for each offer, so two offers over the same distance can pay differently.
            const float rate = Random::Range(kMinRate, kMaxRate);
            Job job;
            job.JobID = i;
            job.From = current;
            job.To = std::string(Custom::CityName(e.City));
            job.Km = e.Km;
            job.Reward = OfferReward(rate, e.Km, t.Level);
            job.RequiredLevel = t.Level;
            job.Name = t.Name;
            job.TrailerSprite = t.Image;
            job.Load = std::string(CargoOf(t.Name));
            jobs.push_back(std::move(job));
        }
    } else if (!zone) {
        Log::Error("Job board: no city zone \"" + scene_paths::CityZone(current) + "\"");
    }
    BuildItems();
    // After BuildItems, so that the take button lets go of the old id and the new items start
    // without a highlight.
    CancelSelection();

    // The first build is free and sets the count to 1. Each later one covers the refresh button
    // for three seconds: the second build starts a block and makes it 2.
    if (refreshedTime != 0) {
        StartBlock();
        refreshedTime += 1;
    } else {
        refreshedTime = 1;
    }
    AskInterstitial("inter_risk");
}

void JobList::BuildItems() {
    GameObject* content = DescendantByPath(&gameObject(), kContent);
    if (!content) return;
    const int level = Prefs::Level();
    if (sampleJob) {
        for (const Job& job : jobs) {
            GameObject* item = Instantiate(*sampleJob, &content->transform());
            if (!item) continue;
            item->SetActive(true);
            // SetHighlights finds the selected item by this name.
            item->name = "Job" + std::to_string(job.JobID);
            if (auto* rt = item->GetComponent<RectTransform>()) {
                // Offer 1 sits at -175 and each further one 168 lower, so offer 3 is at -175 - 2 *
                // 168 = -511.
                rt->SetAnchoredPosition(
                    {kItemX, kItemTop - kItemStep * static_cast<float>(job.JobID - 1)});
            }
            FillItem(*item, job, level);
            // The id is copied because job refers into the list, which the next refresh clears
            // while the button may still hold its handler.
            const int id = job.JobID;
            Rebind(item->GetComponent<Button>(), [this, id] { ShowJob(id, false); });
        }
    }
    // Sets the scroll height from the number of offers: five give 850, none gives 0.
    if (auto* rt = content->GetComponent<RectTransform>()) {
        rt->sizeDelta = {1, kItemHeight * static_cast<float>(jobs.size())};
    }
}

void JobList::FillItem(GameObject& item, const Job& job, int level) const {
    SetTextAt(&item, "Header/Text", "To " + job.To);
    SetTextAt(&item, "Reward/Value", RavoTools::MoneyStr(job.Reward, false));
    SetTextAt(&item, "Distance/Value", std::to_string(job.Km) + " KM");
    SetTextAt(&item, "Load/Value", job.Load);
    // 1500 for 300 km shows as 5 per km; a distance of 0 shows 0 instead of dividing by it.
    const float perKm = job.Km > 0 ? job.Reward / static_cast<float>(job.Km) : 0.0f;
    SetTextAt(&item, "Rating", RavoTools::MoneyStr(perKm, true) + " / KM");
    if (level < job.RequiredLevel) {
        SetTextAt(&item, "Lvl/Text", "Lvl " + std::to_string(job.RequiredLevel));
    } else {
        ShowAt(&item, "Lvl", false);
    }
    // Both are needed for the tick: the level reached and the trailer kind bought. Otherwise the
    // marks stay as the template has them.
    if (level >= job.RequiredLevel && Prefs::GetTruckBought(job.Name)) {
        ShowAt(&item, "IsOk/Ok", true);
        ShowAt(&item, "IsOk/NotOk", false);
    }
    const auto kind = std::find_if(trailers.begin(), trailers.end(),
                                   [&](const TruckList::Truck& t) { return t.Name == job.Name; });
    if (kind != trailers.end()) ShowTrailerPicture(DescendantByPath(&item, "Trailer"), *kind);
}

void JobList::StartBlock() {
    // Two countdowns at once would both take from wfs and lift the block early.
    StopCoroutine(blockRoutine_);
    wfs = 3;
    SetTextAt(&gameObject(), "Jobs/Header/Block/Text", "3");
    ShowAt(&gameObject(), "Jobs/Header/Block", true);
    blockRoutine_ = StartCoroutine(SetBlock());
}

// Does not stop the routine, because SetBlock calls this as its own last step; OnDisable stops it
// first.
void JobList::ResetBlock() {
    blockRoutine_ = {};
    ShowAt(&gameObject(), "Jobs/Header/Block", false);
    SetTextAt(&gameObject(), "Jobs/Header/Block/Text", "3");
    wfs = 3;
}

Coroutine JobList::SetBlock() {
    while (wfs > 0) {
        // Waits in real seconds, so the block ends on time even when the game is slowed or paused.
        co_await WaitForSecondsRealtime{1};
        wfs -= 1;
        SetTextAt(&gameObject(), "Jobs/Header/Block/Text", std::to_string(wfs));
    }
    ResetBlock();
}

// Returns a pointer into jobs, which holds until the list is rebuilt, or null for an id not in the
// list, such as 0.
const JobList::Job* JobList::GetJobByID(int ID) const {
    for (const Job& job : jobs) {
        if (job.JobID == ID) return &job;
    }
    return nullptr;
}

void JobList::SetHighlights(int JobID) const {
    GameObject* content = DescendantByPath(&gameObject(), kContent);
    if (!content) return;
    // An id of 0 gives an empty name and clears all highlights. Items on their way out have empty
    // names too, hence the extra check below.
    const std::string selected = JobID > 0 ? "Job" + std::to_string(JobID) : std::string();
    for (Transform* child : content->transform().children()) {
        GameObject& item = child->gameObject();
        SetHighlight(item, !selected.empty() && item.name == selected);
    }
}

// Shows the routes whose names contain both cities, in either order, and marks the destination's
// pin. With both arguments empty it clears the map: an empty text is found in any name, so it is
// the test on from that hides the routes.
void JobList::ShowRoutesAndPin(const std::string& from, const std::string& to) const {
    if (GameObject* navs = FindIncludingHidden(scene_paths::kMenuMapRoutes)) {
        for (Transform* route : navs->transform().children()) {
            const std::string& name = route->gameObject().name;
            route->gameObject().SetActive(!from.empty() && Contains(name, to) &&
                                          Contains(name, from));
        }
    }
    // The pins are set back first, or the destination of the previous offer would stay marked
    // beside the new one.
    PinsToNormal("");
    if (GameObject* pin = to.empty() ? nullptr : Pin(to)) {
        ShowAt(pin, "To", true);
        ShowAt(pin, "Image", false);
    }
}

// Only a preview: it highlights the item, draws the route and ties the take button to this offer.
// No job is saved until GetJob has been confirmed.
void JobList::ShowJob(int JobID, bool /*sure*/) {
    const Job* t = GetJobByID(JobID);
    if (!t) return;
    SetHighlights(JobID);
    ShowRoutesAndPin(t->From, t->To);
    // The player sees where the offer goes: both cities in the map's view.
    GameObject* to = Pin(t->To);
    GameObject* from = Pin(t->From);
    if (to && from) {
        FrameMapOn(from->transform().position(), to->transform().position(), kOfferMapDistance);
    }
    if (Button* take = ButtonAt(&gameObject(), "Jobs/GetJob/Button")) {
        take->interactable = true;
        Rebind(take, [this, JobID] { GetJob(JobID, false, false); });
    }
}

void JobList::CancelSelection() {
    if (Button* take = ButtonAt(&gameObject(), "Jobs/GetJob/Button")) {
        take->interactable = false;
        take->onClick.RemoveAllListeners();
    }
    ShowRoutesAndPin("", "");
    SetHighlights(0);
}

// Runs twice for a normal offer: first with sure false, which opens the question, then from its
// Yes button with sure true. The checks are made both times, so a job begun in between still stops
// it.
void JobList::GetJob(int JobID, bool sure, bool isRewarded) {
    const Job* t = GetJobByID(JobID);
    lastJobID = JobID;
    if (!t) return;
    if (Prefs::Job::JobID() != 0) {
        // Taking another would overwrite the job in progress and spawn a second trailer.
        ShowAt(&gameObject(), "Jobs/Warn", false);
        Log::Info("Job board: a job is already in progress");
        return;
    }
    const int level = Prefs::Level();
    // Level and ownership must both be met: at level 5, an offer asking for 5 is still refused if
    // its trailer kind has not been bought. isRewarded skips both conditions.
    const bool allowed =
        (level >= t->RequiredLevel && Prefs::GetTruckBought(t->Name)) || isRewarded;
    if (!allowed) {
        Refuse(*t, level);
        return;
    }
    if (!sure) {
        GameObject& self = gameObject();
        ShowAt(&self, "Jobs/Warn", true);
        ShowAt(&self, "Jobs/Warn/Sure", true);
        ShowAt(&self, "Jobs/Warn/NotOk", false);
        Rebind(ButtonAt(&self, "Jobs/Warn/Sure/Yes"),
               [this, JobID] { GetJob(JobID, true, false); });
        return;
    }
    Accept(*t);
}

void JobList::Refuse(const Job& job, int level) {
    GameObject& self = gameObject();
    // Kept as a full copy and not as an id, so a refresh during the video cannot swap the offer
    // for another.
    unlockOffer_ = job;
    SetTextAt(
        &self, "Jobs/Warn/NotOk/Text",
        RefusalText(job.RequiredLevel, level < job.RequiredLevel, Prefs::GetTruckBought(job.Name)));
    SetTextAt(&self, "Jobs/Warn/NotOk/Ad/Text", "Watch An Ad");
    if (Button* ad = ButtonAt(&self, "Jobs/Warn/NotOk/Ad")) ad->interactable = true;
    ShowAt(&self, "Jobs/Warn", true);
    ShowAt(&self, "Jobs/Warn/NotOk", true);
    ShowAt(&self, "Jobs/Warn/Sure", false);
}

void JobList::Accept(const Job& offer) {
    const Job job = offer;  // the list may be rebuilt by what follows
    GameObject& self = gameObject();
    Prefs::Job::SetJobID(job.JobID);
    ShowAt(&self, "Jobs/Warn", false);
    ShowAt(&self, "Jobs", false);
    ShowAt(&self, "Panel", true);
    Prefs::Job::SetName(job.Name);
    Prefs::Job::SetFrom(job.From);
    Prefs::Job::SetTo(job.To);
    Prefs::Job::SetKm(job.Km);
    Prefs::Job::SetReward(job.Reward);
    // The job is written out in full before the trailer is spawned, since SpawnTrailer takes no
    // arguments and has to work from what is saved.
    Prefs::Job::SetTime(SkyTicks());
    Prefs::SetIsTrailerContacted(false);

    DrivingSceneLink* init = FindDrivingScene();
    if (init) init->SpawnTrailer();
    // The id is read again because spawning may itself have dropped the job. Navigation is
    // switched on only after this check has passed.
    if (!init || Prefs::Job::JobID() == 0 || !TrailerInScene()) {
        // A job without its trailer could never be delivered.
        Prefs::Job::SetJobID(0);
        Log::Error("Job board: the trailer \"" + job.Name +
                   "\" could not be spawned; the job is dropped");
        SetCurrentJobMenu();
        return;
    }
    init->SetNavigation(true, false);
    SetCurrentJobMenu();
    ShowCityJobBoard(Prefs::CurrentCity(), false);
}

void JobList::WatchAd() { AskRewardedVideo("GetJob"); }

// Comes in two steps: false after the video closes the refusal and shows the unlocked box, and
// true from that box's button takes the job.
void JobList::GetJobFromAd(bool getJobNow) {
    GameObject& self = gameObject();
    if (!getJobNow) {
        ShowAt(&self, "Jobs/Warn", false);
        ShowAt(&self, "Jobs/JobFromAd", true);
        return;
    }
    ShowAt(&self, "Jobs/JobFromAd", false);
    if (!unlockOffer_) return;
    const Job job = *unlockOffer_;
    // Copied first, then cleared, so one video unlocks one job and a second press finds nothing to
    // accept.
    unlockOffer_.reset();
    lastJobID = job.JobID;
    // The unlock serves this one job, with no check and no confirmation; but never a second
    // job over one in progress.
    if (Prefs::Job::JobID() != 0) return;
    Accept(job);
}

}  // namespace lh
