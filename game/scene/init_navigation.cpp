/*
 * Builds the route of the current job and measures how much of it has been driven. SetNavigation
 * copies template pieces under a fresh "NavigationPath" root; when the route is shown it starts
 * CalculateLength, which sums the spline lengths, restores saved progress and starts
 * ProgressRoutine. That loop calls MeasureProgress, which updates navperc, the distance label and
 * the fill image. The steps share _navPath, navperc and _calculatePerc, and FinishJob resets them
 * together with the stored record.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/culture.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/scene/init.hpp"
#include "game/scene/navigation_path.hpp"
#include "platform/spline/spline.hpp"

namespace lh {
namespace {

constexpr float kPickUpDistance = 120;  // a segment is picked up within this of its start
// The nearest point may never reach exactly 1 at a segment's end, so the last hundredth is
// forgiven.
constexpr float kCompleted = 0.99f;
constexpr float kLengthDelay = 1;
// ProgressRoutine waits this many seconds before each measurement, the first included.
constexpr float kProgressPeriod = 3;

// Segments with "-" in their name are decoration: they count neither in length nor progress.
bool Counted(const GameObject& segment) { return segment.name.find('-') == std::string::npos; }

// Tells whether the segment is driven from its last child towards its first. Either a
// NavigationPath with IsArrowsStraight off or "enter" in the name is enough.
bool Reversed(const GameObject& segment) {
    auto* nav = segment.GetComponent<NavigationPath>();
    if (nav && !nav->IsArrowsStraight) return true;
    // "enter" in any case, looked for in place: the progress is measured every half second.
    constexpr std::string_view kEnter = "enter";
    const std::string_view name = segment.name;
    const auto same = [](char a, char b) {
        // Only the name's character is lowered, since kEnter is already in lower case.
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    };
    return std::search(name.begin(), name.end(), kEnter.begin(), kEnter.end(), same) != name.end();
}

void DestroyRoutes(Scene& scene) {
    for (GameObject* root : scene.roots()) {
        if (root->name == "NavigationPath") Destroy(root);
    }
}

// Copies every piece under `group` of the template that serves the route `from` -> `to`,
// once per listing.
void CopyServingPieces(const GameObject* group, const std::string& from, const std::string& to,
                       Transform& route) {
    if (!group) return;
    for (Transform* piece : group->transform().children()) {
        auto* nav = piece->gameObject().GetComponent<NavigationPath>();
        // A piece without a NavigationPath serves no route and is not copied.
        const int copies = nav ? nav->MatchCount(from, to) : 0;
        for (int i = 0; i < copies; ++i) Instantiate(piece->gameObject(), &route);
    }
}

void CopyCityPiece(const GameObject& navigation, const std::string& name, Transform& route) {
    if (GameObject* piece = DescendantByPath(&navigation, "City/" + name)) {
        Instantiate(*piece, &route);
    } else {
        Log::Error("Route: the template has no piece \"City/" + name + "\"");
    }
}

void PlaceParkSpot(const std::string& destination) {
    GameObject* area = FindIncludingHidden(scene_paths::DeliverArea(destination));
    GameObject* point = DescendantByPath(area, "ParkPoint");
    // This also covers a missing area, provided DescendantByPath finds nothing under null; the
    // area is dereferenced below only once a point was found.
    if (!point) {
        Log::Error("Route: no park point at \"" + scene_paths::DeliverArea(destination) + "\"");
        return;
    }
    Instantiate(Resources::Load("ParkSpot"), point->transform().position(),
                point->transform().rotation(), &area->transform());
}

}  // namespace

// With instantiate the route is rebuilt, otherwise the existing one is reused. (true, false)
// prepares a hidden route without measuring it; a later (false, true) shows it and starts the
// measuring. (false, false) only empties navperc.
void Init::SetNavigation(bool instantiate, bool setActive) {
    // CalculateLength appends the saved entries to this list, so it has to start empty or segments
    // would be listed twice.
    navperc.clear();
    if (!instantiate) {
        if (!setActive) return;
        if (_navPath) _navPath->SetActive(true);
    } else {
        // Old routes go first, so that one root of this name remains and _navPath points to it.
        DestroyRoutes(scene());
        GameObject* route = scene().CreateGameObject("NavigationPath");
        route->transform().SetLocalRotation(Euler(180, 0, 0));
        route->transform().SetLocalPosition({0, -2, 0});
        if (!setActive) route->SetActive(false);
        _navPath = route;

        const std::string from = Prefs::Job::From();
        const std::string to = Prefs::Job::To();
        if (auto navigation = Resources::Load("Navigation")) {
            const GameObject& root = navigation->root();
            CopyCityPiece(root, from + "Exit", route->transform());
            CopyCityPiece(root, to + "Enter", route->transform());
            CopyServingPieces(DescendantByPath(&root, "Roads"), from, to, route->transform());
            CopyServingPieces(DescendantByPath(&root, "Junction"), from, to, route->transform());
        }
        PlaceParkSpot(to);
        if (!setActive) return;
    }
    // An earlier calculation still in its delay would append the saved record a second time.
    StopCoroutine(lengthRoutine_);
    lengthRoutine_ = StartCoroutine(CalculateLength());
    AimGuideArrowAtDestination();
}

void Init::AimGuideArrowAtDestination() {
    // The route is shown once the trailer is coupled: from then the arrow shows the way to
    // the depot until its area is entered, where the parking prompt takes over.
    if (Prefs::Job::JobID() == 0) return;
    GameObject* arrow = FindIncludingHidden(scene_paths::kGuideArrow);
    GameObject* depot = FindIncludingHidden(scene_paths::DeliverArea(Prefs::Job::To()));
    auto* guide = FindLinkOn<GuideArrowLink>(arrow);
    // The arrow is switched on only after both targets are set, so it does not appear pointing at
    // an old one.
    if (!guide || !depot) return;
    guide->SetLookAtTarget(depot);
    guide->SetFollowTarget(TruckChild("Chassis/Head"));
    arrow->SetActive(true);
}

// Sums the route after a short delay, then restores progress and starts the measuring loop. The
// total is rebuilt from zero each time, so it matches the pieces now under _navPath.
Coroutine Init::CalculateLength() {
    co_await WaitForSeconds{kLengthDelay};
    _navPercTotalLength = 0;
    if (_navPath) {
        for (Transform* child : _navPath->transform().children()) {
            if (!Counted(child->gameObject())) continue;
            if (auto* spline = child->gameObject().GetComponent<Spline>())
                _navPercTotalLength += spline->length();
        }
    }
    ParseNavRecord(savedPercentage, Culture::Current(), navperc);
    // Room for an entry per segment, so that reaching a new one while driving allocates
    // only its name.
    if (_navPath) navperc.reserve(navperc.size() + _navPath->transform().childCount());
    // This must be set before ProgressRoutine starts, because the loop tests it before its first
    // wait.
    _calculatePerc = true;
    _percTotatlKm = static_cast<float>(Prefs::Job::Km());
    if (NavPercImage) {
        NavPercImage->SetFillAmount(0);
        NavPercImage->gameObject().SetActive(true);
    }
    // One measuring loop at a time, even when a new job's route follows quickly.
    StopCoroutine(progressRoutine_);
    progressRoutine_ = StartCoroutine(ProgressRoutine());
}

Coroutine Init::ProgressRoutine() {
    while (_calculatePerc) {
        co_await WaitForSeconds{kProgressPeriod};
        // FinishJob can clear the flag during the wait, so it is read again before measuring.
        if (!_calculatePerc) break;
        MeasureProgress();
    }
}

// Adds up the driven length over the counted segments. A completed one gives its stored length, a
// started one gives its share, and one without an entry is ignored until the truck comes near its
// start.
void Init::MeasureProgress() {
    if (!_navPath || !truck) return;
    const Vector3 truckPosition = truck->transform().position();
    float sum = 0;
    for (Transform* child : _navPath->transform().children()) {
        GameObject& segment = child->gameObject();
        if (!Counted(segment)) continue;
        auto entry = std::find_if(navperc.begin(), navperc.end(),
                                  [&](const NavPercentage& e) { return e.Name == segment.name; });
        // Completed segments skip the geometry, so they keep counting in full however far away the
        // truck is.
        if (entry != navperc.end() && entry->Completed) {
            sum += entry->Lenght;
            continue;
        }
        auto* spline = segment.GetComponent<Spline>();
        if (!spline || child->childCount() == 0) continue;
        const bool reversed = Reversed(segment);
        const Transform* start =
            reversed ? child->GetChild(child->childCount() - 1) : child->GetChild(0);
        // The distance test applies only to segments without an entry; once picked up, a segment
        // is measured wherever the truck is.
        if (entry == navperc.end() &&
            glm::distance(start->position(), truckPosition) >= kPickUpDistance) {
            continue;
        }
        float p = spline->NearestParameter(child->InverseTransformPoint(truckPosition));
        // The parameter runs along the spline, not the drive: 0.2 on a reversed segment means 0.8
        // of it is done.
        if (reversed) p = 1 - p;
        if (p <= 0) continue;
        const float length = spline->length();
        if (entry == navperc.end()) {
            navperc.push_back({segment.name, false, length});
            // push_back may move the storage and invalidate iterators, so the new entry is looked
            // up afresh.
            entry = navperc.end() - 1;
        }
        // From the next measurement on, the segment counts with its full length.
        if (p >= kCompleted) entry->Completed = true;
        sum += p * length;
    }

    _navPercFinishedLength = sum;
    // A route without length (no counted segment) shows no progress rather than NaN.
    _navYuzde =
        _navPercTotalLength > 0 ? 100 - (_navPercTotalLength - sum) / _navPercTotalLength * 100 : 0;
    const float kmLeft = std::floor(_percTotatlKm + (_percTotatlKm / -100) * _navYuzde);
    Text* label = isInside ? KMLeftInside.Get() : KMLeft.Get();
    if (label) label->text = std::to_string(static_cast<long long>(kmLeft)) + " KM";
    if (NavPercImage) NavPercImage->SetFillAmount(_navYuzde / 100);
}

// Ends the measuring and wipes progress in memory and in the prefs, so that the next route does
// not inherit entries from this one. The loop itself stops at its next look at _calculatePerc.
void Init::FinishJob() {
    _calculatePerc = false;
    navperc.clear();
    Prefs::SetNavPercentage("");
    savedPercentage.clear();
    if (KMLeft) KMLeft->text.clear();
    if (KMLeftInside) KMLeftInside->text.clear();
    _navPercFinishedLength = 0;
    _navYuzde = 0;
    _percTotatlKm = 0;
    _navPercTotalLength = 0;
    if (NavPercImage) NavPercImage->gameObject().SetActive(false);
    if (_navPath) Destroy(_navPath.Get());
    _navPath.Reset();
}

}  // namespace lh
