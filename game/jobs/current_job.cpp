// The current-job half of the job board: the panel, the menu map's tractor on the route and
// the cancellation.
#include <algorithm>
#include <cmath>

#include "engine/assets/resources.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/common/scene_paths.hpp"
#include "game/jobs/job_list.hpp"
#include "game/jobs/job_rules.hpp"
#include "game/jobs/job_ui.hpp"
#include "game/jobs/offer_cargo.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "platform/spline/spline.hpp"
#include "platform/spline/spline_controller.hpp"

namespace lh {
namespace {

constexpr float kStartX = 1039, kStartY = -1065, kStartDistance = 70;
constexpr float kJobDistance = 50;
// Added to or taken from the route position, a fraction from 0 to 1, on each Update until the
// tractor has moved.
constexpr float kTractorStep = 0.00001f;
constexpr float kKmLabelFrom = 15;  // percent of the route before the kilometres show
constexpr Color kPinNormal{1, 1, 1, 1};
const Color kPinHere = Color::FromBytes(83, 255, 0, 255);

bool Contains(const std::string& name, const std::string& part) {
    return name.find(part) != std::string::npos;
}

// A pin is a flat image or, on the map's own model, a dot: tinted on its own material copy.
void ColourPin(GameObject* pin, const Color& colour) {
    // Both forms are tried, so a pin that has image and dot gets the colour on both.
    if (auto* image = ComponentUnderPath<Image>(pin, "Image")) image->color = colour;
    if (auto* dot = ComponentUnderPath<MeshRenderer>(pin, "Image/Dot")) {
        if (Material* own = dot->material()) own->SetColor(colour);
    }
}

}  // namespace

GameObject* JobList::Pin(const std::string& name) const {
    return FindIncludingHidden(scene_paths::MenuMapPin(name));
}

// The map link under this board's own "Nav/RawImage" comes first; the scene-wide search is the
// fallback when that has none.
MenuMapLink* JobList::Map() const {
    MenuMapLink* map = FindLinkOn<MenuMapLink>(DescendantByPath(&gameObject(), "Nav/RawImage"));
    return map ? map : FindLinkInScene<MenuMapLink>();
}

void JobList::SetMapView(float x, float y, float distance) const {
    if (MenuMapLink* map = Map()) map->SetMapView(x, y, distance);
}

void JobList::CentreMapOn(const Vector3& onMap, float distance) const {
    if (MenuMapLink* map = Map()) map->CentreOn(onMap, distance);
}

void JobList::FrameMapOn(const Vector3& a, const Vector3& b, float distance) const {
    if (MenuMapLink* map = Map()) map->Frame(a, b, distance);
}

// Undoes what an earlier job left on the pins: "To" marks off, plain images back, normal colour.
// The current city is tinted last, since the loop would otherwise paint over it. An empty name
// tints nothing.
void JobList::PinsToNormal(const std::string& current) const {
    GameObject* pins = FindIncludingHidden("Assets/MenuNavigation/Canvas/Pins");
    if (!pins) return;
    for (Transform* pin : pins->transform().children()) {
        ShowAt(&pin->gameObject(), "To", false);
        ShowAt(&pin->gameObject(), "Image", true);
        ColourPin(&pin->gameObject(), kPinNormal);
    }
    if (!current.empty()) ColourPin(Pin(current), kPinHere);
}

// Resets the whole view, then hands over to ShowCurrentJob or ShowNoJob depending on the job id.
// The resets come first because both branches build on them: each may move the map away from the
// start view, and ShowCurrentJob marks its destination on pins already back to normal.
void JobList::SetCurrentJobMenu() {
    if (tractor) {
        tractor->SetActive(false);
        // Remembered while the tractor is hidden; Update compares against it to tell when the
        // spline has really moved the tractor.
        tracPos = tractor->transform().position();
    }
    SetMapView(kStartX, kStartY, kStartDistance);
    ShowBalance();
    const std::string current = Prefs::CurrentCity();
    PinsToNormal(current);
    if (Prefs::Job::JobID() != 0) {
        ShowCurrentJob(current);
    } else {
        ShowNoJob(current);
    }
}

void JobList::ShowCurrentJob(const std::string& /*current*/) {
    GameObject& self = gameObject();
    const std::string from = Prefs::Job::From();
    const std::string to = Prefs::Job::To();
    const int km = Prefs::Job::Km();
    const float reward = Prefs::Job::Reward();

    Spline* route = nullptr;
    isDirectionCorrect = false;
    if (GameObject* navs = FindIncludingHidden(scene_paths::kMenuMapRoutes)) {
        for (Transform* child : navs->transform().children()) {
            GameObject& nav = child->gameObject();
            // A route serves the job when its name contains both cities, in either order, so one
            // spline can do for both directions. All others are switched off.
            const bool serves = Contains(nav.name, to) && Contains(nav.name, from);
            nav.SetActive(serves);
            if (!serves) continue;
            // The direction belongs to the route the tractor is put on: the last one that serves.
            route = nav.GetComponent<Spline>();
            // True when the route's name begins with the departure city, which means the job runs
            // the way the spline was drawn.
            isDirectionCorrect = nav.name.rfind(from, 0) == 0;
        }
    }
    if (GameObject* pin = Pin(to)) {
        ShowAt(pin, "To", true);
        ShowAt(pin, "Image", false);
    }
    GameObject* pinTo = Pin(to);
    GameObject* pinFrom = Pin(from);
    if (pinTo && pinFrom) {
        const Vector3 a = pinTo->transform().position();
        const Vector3 b = pinFrom->transform().position();
        FrameMapOn(a, b, kJobDistance);
    }

    DrivingSceneLink* init = FindDrivingScene();
    // Progress is in percent; without a driving scene the job is shown as not yet begun.
    const float p = init ? init->RouteProgress() : 0.0f;
    if (route && sc) {
        sc->SetSpline(route);
        sc->SetOrientationAxis(isDirectionCorrect ? SplineAxis::Forward : SplineAxis::Backward);
        const float c = isDirectionCorrect ? 0.0f : 1.0f;
        // Turns percent into a position on the spline, measured from the end where the job starts.
        // At 30 percent a forward job gives |0 - 0.3| = 0.3, and a backward one |1 - 0.3| = 0.7.
        // The clamp keeps progress beyond 100 percent on the route.
        pos = std::clamp(std::fabs(c - p / 100.0f), 0.0f, 1.0f);
        // Only asks for the placement; Update carries it out and shows the tractor.
        _update = true;
    } else {
        _update = false;  // no route to put the tractor on: it stays hidden
    }

    if (auto* slider = ComponentUnderPath<Slider>(&self, "Panel/CurrentJob/Perc"))
        slider->SetValue(p);
    GameObject* kmLabel = DescendantByPath(&self, "Panel/CurrentJob/Perc/Fill Area/Fill/Km");
    if (Text* label = kmLabel ? kmLabel->GetComponent<Text>() : nullptr) {
        label->text = std::to_string(KmLeft(km, p)) + " KM";
    }
    SetActiveIfFound(kmLabel, p >= kKmLabelFrom);

    ShowAt(&self, "Panel/NoJob", false);
    ShowAt(&self, "Panel/CurrentJob", true);

    // The catalogue is taken over on first need and kept; while the list is still empty, each
    // showing tries again.
    if (trailers.empty()) {
        if (auto* catalogue = ComponentAtPath<TruckList>(scene_paths::kGarage))
            trailers = catalogue->Trailers;
    }
    const std::string kind = Prefs::Job::Name();
    auto match = std::find_if(trailers.begin(), trailers.end(),
                              [&](const TruckList::Truck& t) { return t.Name == kind; });
    // A job whose name is not among the trailers leaves the picture as it was.
    if (match != trailers.end()) {
        ShowTrailerPicture(DescendantByPath(&self, "Panel/CurrentJob/Trailer"), *match);
    }

    SetTextAt(&self, "Panel/CurrentJob/Path", from + " to " + to);
    SetTextAt(&self, "Panel/CurrentJob/Reward/Value", RavoTools::MoneyStr(reward, false));
    SetTextAt(&self, "Panel/CurrentJob/Km/Value", std::to_string(km) + " KM");
    SetTextAt(&self, "Panel/CurrentJob/CargoDamage/Value", CargoDamageText(Prefs::TrailerDamage()));
    SetTextAt(&self, "Panel/CurrentJob/KMP/Value", PayPerKmText(reward, km));
    // The sum quoted here comes from CancelPenalty on the job's reward, just as CancelJob charges
    // it, so the two must stay on the same rule.
    SetTextAt(&self, "Panel/CurrentJob/Warn/Sure/Text",
              "Do you want to Cancel Job \r\nfor a penalty of " +
                  RavoTools::MoneyStr(CancelPenalty(reward)) + "?");
    if (auto* line = ComponentAtPath<Text>(scene_paths::kDashboardCurrentJob)) {
        line->text = "To: " + to + ", " + RavoTools::MoneyStr(reward, false);
    }
}

// The counterpart of ShowCurrentJob: it hides the tractor, stops a placement still pending in
// Update and switches off the routes, so nothing of an ended job stays on the map. Without a
// current city or its pin, the map keeps the start view set by the caller.
void JobList::ShowNoJob(const std::string& current) {
    GameObject& self = gameObject();
    ShowAt(&self, "Panel/NoJob", true);
    ShowAt(&self, "Panel/CurrentJob", false);
    if (auto* slider = ComponentUnderPath<Slider>(&self, "Panel/CurrentJob/Perc"))
        slider->SetValue(0);
    ShowAt(&self, "Panel/CurrentJob/Perc/Fill Area/Fill/Km", false);
    SetActiveIfFound(tractor.Get(), false);
    _update = false;
    if (GameObject* navs = FindIncludingHidden(scene_paths::kMenuMapRoutes)) {
        for (Transform* child : navs->transform().children()) child->gameObject().SetActive(false);
    }
    if (auto* line = ComponentAtPath<Text>(scene_paths::kDashboardCurrentJob)) line->text.clear();
    if (GameObject* pin = current.empty() ? nullptr : Pin(current)) {
        CentreMapOn(pin->transform().position(), kJobDistance);
    }
}

// Runs only while a placement is pending. Each pass hands the position to the spline controller,
// then nudges it one step in the direction of travel: a forward job at 0.3 goes on to 0.30001, a
// backward one to 0.29999.
void JobList::Update() {
    if (!_update) return;
    if (!sc || !tractor) {
        _update = false;
        return;
    }
    sc->SetInitialPosition(pos);
    pos = std::clamp(pos + (isDirectionCorrect ? kTractorStep : -kTractorStep), 0.0f, 1.0f);
    newTracPos = tractor->transform().position();
    // The tractor appears only once its position differs from the one remembered when it was
    // hidden, so it is not seen at its old place. Until then the next Update tries again.
    if (newTracPos != tracPos) {
        tractor->SetActive(true);
        _update = false;
    }
}

// Ends the job in two stages, first the saved state and then the scene. The job id is both guard
// and switch: a second call returns at once and charges nothing more, and once it is 0 the refresh
// further down takes the no-job branch.
void JobList::CancelJob() {
    if (Prefs::Job::JobID() == 0) return;
    // The bookkeeping first: nothing found missing in the scene may leave the job half ended.
    const std::string to = Prefs::Job::To();
    Prefs::Job::SetJobID(0);
    Prefs::SetMoney(Prefs::Money() - CancelPenalty(Prefs::Job::Reward()));
    Prefs::SetIsTrailerContacted(false);
    Prefs::SetTrailerDamage(1);
    // Inside the destination's area the prompt could still pay the cancelled job.
    CloseParkingPrompt();
    if (DrivingSceneLink* init = FindDrivingScene()) init->FinishJob();
    // Uses the destination copied at the top, before the job was cleared.
    DestroyParkSpot(to);

    GameObject* truck = PlayerTruckObject();
    SetActiveIfFound(DescendantByPath(truck, "Static"), true);
    if (GameObject* trailer = GameObject::FindWithTag("Trailer")) Destroy(trailer);
    ShowBalance();
    TellCabTrailerChanged();
    SetActiveIfFound(FindIncludingHidden(scene_paths::kGuideArrow), false);
    // Has to follow the clearing of the job id, or the panel would show the cancelled job again.
    SetCurrentJobMenu();
    ShowCityJobBoard(Prefs::CurrentCity(), true);
    Resources::UnloadUnusedAssets();
}

}  // namespace lh
