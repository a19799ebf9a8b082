#include "app/longhaul/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "app/longhaul/play/virtual_player.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh::app {
namespace {

constexpr const char* kTutorialClose = "UI/Tutorial(Clone)/Start/Page1/Close";
constexpr const char* kNav = "UI/SettingsPanel/Navigation/";
constexpr const char* kOffers = "UI/SettingsPanel/Navigation/Jobs/ScrollView/Viewport/Content/";
constexpr int kMostOffers = 12;

constexpr float kYardKmh = 9;
constexpr float kReverseKmh = 5;
constexpr float kRoadKmh = 80;
constexpr float kLateral = 1.3f;     // m/s^2 the rig corners at
constexpr float kBraking = 1.6f;     // m/s^2 it plans to brake with
constexpr float kPlanRadius = 11;    // m, the tightest bend a yard manoeuvre may ask for
constexpr float kCoupleRunUp = 10;   // m between fifth wheel and kingpin before backing under
constexpr float kLowFuel = 0.25f;
constexpr float kLowCondition = 0.4f;
constexpr float kPhaseTimeout = 600;  // s of game time any one phase may take

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }
Vector2 HeadingOf(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }

GameObject* Visible(const std::string& path) { return GameObject::Find(path); }

// The area's inward direction on the ground: its forward axis.
std::optional<GroundPose> PoseOf(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) return std::nullopt;
    const Vector3 forward = go->transform().rotation() * kForward;
    return GroundPose{Flat(go->transform().position()), glm::normalize(Vector2(forward.x, forward.z))};
}

}  // namespace

Autopilot::Autopilot(VirtualPlayer& player, Options options)
    : player_(player), driver_(player), options_(std::move(options)) {}

Autopilot::~Autopilot() = default;

void Autopilot::HandOver() {
    if (handedOver_) return;
    handedOver_ = true;
    if (fingerAt_) player_.TouchUp(VirtualPlayer::kFinger, *fingerAt_);
    fingerAt_.reset();
    driver_.LetGo();
}

void Autopilot::Enter(Phase phase) {
    phase_ = phase;
    phaseSeconds_ = 0;
    stuckSeconds_ = 0;
}

void Autopilot::Fail(const std::string& why) {
    failure_ = why;
    Log::Error("autopilot: " + why);
    driver_.LetGo();
    Enter(Phase::Failed);
}

bool Autopilot::Shown(const std::string& path) const { return Visible(path) != nullptr; }

std::string Autopilot::TextOf(const std::string& path) const {
    GameObject* go = Visible(path);
    const Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

bool Autopilot::Tap(const std::string& path) {
    const auto at = VirtualPlayer::ScreenCentreOf(path);
    if (!at) return false;
    player_.TouchDown(VirtualPlayer::kFinger, *at);
    fingerAt_ = *at;
    waitFrames_ = 6;
    return true;
}

GroundPose Autopilot::TruckPose() const { return {Flat(rig_.truckPosition), HeadingOf(rig_.truckYaw)}; }
Vector2 Autopilot::Axle() const { return Flat(rig_.truckPosition); }

float Autopilot::Fuel() const {
    GameObject* go = Visible("UI/DashBoard/Fuel/Radial");
    const Image* gauge = go ? go->GetComponent<Image>() : nullptr;
    return gauge ? gauge->fillAmount() : 1.0f;
}

float Autopilot::Condition() const {
    GameObject* go = Visible("UI/DashBoard/TruckDamage/Radial");
    const Image* gauge = go ? go->GetComponent<Image>() : nullptr;
    return gauge ? gauge->fillAmount() : 1.0f;
}

DriveCommand Autopilot::Hold() const {
    DriveCommand stop;
    stop.brake = 1;
    stop.reverse = rig_.gear < 0;
    return stop;
}

void Autopilot::BeforeFrame(float dt) {
    if (handedOver_ || done()) return;
    gameSeconds_ += dt;
    phaseSeconds_ += dt;
    rig_ = LookAtRig();
    if (fingerAt_) {
        player_.TouchUp(VirtualPlayer::kFinger, *fingerAt_);
        fingerAt_.reset();
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        driver_.Drive(Hold(), rig_);
        return;
    }
    if (!rig_.found) return Fail("no truck in the scene");
    if (phaseSeconds_ > kPhaseTimeout) return Fail("stuck (phase " + std::to_string(int(phase_)) + ")");
    switch (phase_) {
        case Phase::StartEngine: return StepStartEngine();
        case Phase::ToBoard: return StepToBoard();
        case Phase::OpenBoard:
            driver_.Drive(Hold(), rig_);
            if (Shown(std::string(kNav) + "Jobs")) return Enter(Phase::ChooseOffer);
            if (Shown("UI/ShowJobList/Bg/Yes")) Tap("UI/ShowJobList/Bg/Yes");
            if (phaseSeconds_ > 10) Enter(Phase::ToBoard);
            return;
        case Phase::ChooseOffer: return StepChooseOffer();
        case Phase::ConfirmOffer:
            driver_.Drive(Hold(), rig_);
            if (pendingTake_) {
                pendingTake_ = false;
                Tap(std::string(kNav) + "Jobs/GetJob/Button");
                return;
            }
            if (Shown(std::string(kNav) + "Jobs/Warn/Sure/Yes")) {
                Tap(std::string(kNav) + "Jobs/Warn/Sure/Yes");
                return Enter(Phase::CloseMenu);
            }
            if (phaseSeconds_ > 3) Enter(Phase::ChooseOffer);
            return;
        case Phase::CloseMenu:
            driver_.Drive(Hold(), rig_);
            if (!Shown("UI/SettingsPanel")) {
                legs_.clear();
                return Enter(Phase::ToTrailer);
            }
            job_.from = TextOf(std::string(kNav) + "Panel/CurrentJob/Path");
            if (const auto to = job_.from.find(" to "); to != std::string::npos) {
                job_.to = job_.from.substr(to + 4);
                job_.from = job_.from.substr(0, to);
            }
            jobStarted_ = gameSeconds_;
            if (!Tap("UI/SettingsPanel/Header/Back") && !Tap("UI/Pause")) Fail("cannot close the menu");
            return;
        case Phase::ToTrailer: return StepToTrailer();
        case Phase::BackUnder: return StepBackUnder();
        case Phase::Couple:
            driver_.Drive(Hold(), rig_);
            if (rig_.coupled) {
                route_ = ReadJobRoute(Axle());
                if (route_.path.empty() || !route_.problems.empty()) {
                    return Fail("cannot read the route: " +
                                (route_.problems.empty() ? std::string("empty") : route_.problems.front()));
                }
                legs_.clear();
                onRoad_ = false;
                serviced_ = false;
                return Enter(Phase::Drive);
            }
            if (phaseSeconds_ > 1 && std::fmod(phaseSeconds_, 2.0f) < dt) driver_.Click(Control::Couple);
            if (phaseSeconds_ > 8) Enter(Phase::ToTrailer);
            return;
        case Phase::Drive: return StepDrive(dt);
        case Phase::Service: return StepService();
        case Phase::Park: return StepPark(dt);
        case Phase::Collect: return StepCollect();
        case Phase::Done:
        case Phase::Failed: return;
    }
}

void Autopilot::StepStartEngine() {
    driver_.Drive(Hold(), rig_);
    if (Shown(kTutorialClose)) {
        Tap(kTutorialClose);
        return;
    }
    if (Shown("UI/StartEngine")) {
        Tap("UI/StartEngine");
        return;
    }
    if (rig_.engineRunning && rig_.takesCommands && phaseSeconds_ > 1) {
        // The controls fly in after the start.
        if (stuckSeconds_ += 1.0f / 60.0f; stuckSeconds_ < 4) return;
        Enter(rig_.hasTrailer ? (rig_.coupled ? Phase::Couple : Phase::ToTrailer) : Phase::ToBoard);
    }
}

// ---- following legs ----

DriveCommand Autopilot::Follow(Leg& leg, float& s, bool& ended) {
    const Vector2 axle = Axle();
    const Vector2 heading = HeadingOf(rig_.truckYaw);
    s = leg.path.Project(axle, s, 30);
    const float v = std::abs(rig_.speedKmh) / 3.6f;
    const float lookahead = leg.reverse ? 5.0f : std::clamp(2.2f * v, 7.0f, 28.0f);
    const Vector2 target = leg.path.At(s + lookahead);
    DriveCommand command;
    command.reverse = leg.reverse;
    const float wheelbase = rig_.wheelbase > 0 ? rig_.wheelbase : 4.5f;
    const float lock = rig_.maxSteerAngle > 0.01f ? rig_.maxSteerAngle : 0.6f;
    if (leg.reverse) {
        // The target behind: pursuit on the path extended past its end.
        const float remaining = leg.path.length() - s;
        Vector2 aim = target;
        if (remaining < lookahead) aim = leg.path.At(leg.path.length()) +
                                         leg.path.DirectionAt(leg.path.length()) * (lookahead - remaining);
        command.steer = PursuitSteer(axle, heading, aim, wheelbase, lock);
    } else {
        const float remaining = leg.path.length() - s;
        Vector2 aim = target;
        if (remaining < lookahead) aim = leg.path.At(leg.path.length()) +
                                         leg.path.DirectionAt(leg.path.length()) * (lookahead - remaining);
        command.steer = PursuitSteer(axle, heading, aim, wheelbase, lock);
    }
    const float remaining = leg.path.length() - s;
    float want = leg.speeds.speeds.empty()
                     ? std::min(leg.topKmh / 3.6f, std::sqrt(2 * 0.8f * std::max(remaining - 0.3f, 0.0f)))
                     : leg.speeds.At(s);
    if (!leg.reverse) want = std::min(want, TrafficLimit(v * 3.6f) / 3.6f);
    ended = remaining < 0.8f;
    // The wrong way rolling: stop first.
    const bool wrongWay = leg.reverse ? rig_.speedKmh > 0.5f : rig_.speedKmh < -0.5f;
    if (ended || wrongWay) {
        command.gas = 0;
        command.brake = 1;
        return command;
    }
    const float error = want - v;
    command.gas = std::clamp(error * 0.6f + 0.15f, 0.0f, 1.0f);
    command.brake = error < -0.6f ? std::clamp(-error * 0.25f, 0.0f, 1.0f) : 0.0f;
    if (command.brake > 0) command.gas = 0;
    return command;
}

bool Autopilot::FollowLegs(float dt) {
    if (legs_.empty()) {
        driver_.Drive(Hold(), rig_);
        return std::abs(rig_.speedKmh) < 0.3f;
    }
    bool ended = false;
    const DriveCommand command = Follow(legs_.front(), legS_, ended);
    driver_.Drive(command, rig_);
    const bool standing = std::abs(rig_.speedKmh) < 0.3f;
    if (command.gas > 0.3f && standing) {
        stuckSeconds_ += dt;
    } else {
        stuckSeconds_ = 0;
    }
    if (ended && standing) {
        legs_.erase(legs_.begin());
        legS_ = 0;
    }
    return false;
}

bool Autopilot::PlanManoeuvre(const GroundPose& to, float topKmh, const GroundBox* keepOut) {
    legs_.clear();
    legS_ = 0;
    const GroundPose from = TruckPose();
    for (const float back : {0.0f, 12.0f, 24.0f, 36.0f}) {
        GroundPose start = from;
        start.at = from.at - from.heading * back;
        const float gap = glm::distance(start.at, to.at);
        for (const float share : {0.35f, 0.5f, 0.7f, 0.9f}) {
            std::vector<Vector2> bend = Bend(start, to, gap * share);
            if (TightestRadius(bend) < kPlanRadius) continue;
            if (keepOut && Touches(bend, *keepOut, 3)) continue;
            if (back > 0) {
                std::vector<Vector2> reverse = Straight(from.at, -from.heading, back);
                if (keepOut && Touches(reverse, *keepOut, 3)) continue;
                legs_.push_back({RoutePath(std::move(reverse)), true, kReverseKmh, {}});
            }
            legs_.push_back({RoutePath(std::move(bend)), false, topKmh, {}});
            return true;
        }
    }
    return false;
}

float Autopilot::TrafficLimit(float kmh) const {
    GameObject* container = GameObject::Find(TrafficSpawner::kContainerName);
    if (!container) return 1000;
    const Vector2 at = Axle(), heading = HeadingOf(rig_.truckYaw);
    const float v = kmh / 3.6f;
    float limit = 1000;
    for (Transform* child : container->transform().children()) {
        GameObject& car = child->gameObject();
        if (!car.activeInHierarchy()) continue;
        const Vector2 d = Flat(car.transform().position()) - at;
        const float ahead = glm::dot(d, heading);
        if (ahead < 0 || ahead > 90) continue;
        if (std::abs(d.x * heading.y - d.y * heading.x) > 2.6f) continue;
        const TrafficCar* traffic = car.GetComponent<TrafficCar>();
        const float theirs = traffic ? traffic->speed() : 0;
        const float gap = ahead - 12;  // from our bumper to their middle
        const float wanted = 8 + 1.6f * v;
        limit = std::min(limit, std::max(0.0f, theirs + 0.4f * (gap - wanted)) * 3.6f);
    }
    return limit;
}

// ---- the depot ----

void Autopilot::StepToBoard() {
    if (Shown("UI/ShowJobList")) {
        driver_.Drive(Hold(), rig_);
        if (std::abs(rig_.speedKmh) < 0.3f) Enter(Phase::OpenBoard);
        return;
    }
    if (legs_.empty()) {
        // The board's corner of the depot we are in: the nearest one.
        GameObject* boards = GameObject::Find("Areas/JobLists");
        GameObject* nearest = nullptr;
        float best = 1e9f;
        if (boards) {
            for (Transform* child : boards->transform().children()) {
                const float d = glm::distance(Flat(child->position()), Axle());
                if (d < best) {
                    best = d;
                    nearest = &child->gameObject();
                }
            }
        }
        if (!nearest || best > 200) return Fail("no job board near the truck");
        GroundPose board{Flat(nearest->transform().position()), HeadingOf(rig_.truckYaw)};
        const Vector3 f = nearest->transform().rotation() * kForward;
        // Arrive facing out of the depot, as it is laid out (the board is at the gate).
        board.heading = -glm::normalize(Vector2(f.x, f.z));
        if (!PlanManoeuvre(board, kYardKmh, nullptr)) {
            legs_.push_back({RoutePath(Straight(Axle(), HeadingOf(rig_.truckYaw), 20)), false, kYardKmh, {}});
        }
    }
    FollowLegs(1.0f / 60.0f);
    if (legs_.empty()) legs_.clear();  // replan next frame if the corner was not reached
}

void Autopilot::StepChooseOffer() {
    driver_.Drive(Hold(), rig_);
    for (int i = 1; i <= kMostOffers; ++i) {
        const std::string item = std::string(kOffers) + "Job" + std::to_string(i);
        if (!Shown(item)) continue;
        if (!Shown(item + "/IsOk/Ok")) continue;  // a level or a trailer short
        if (!Tap(item)) continue;
        Enter(Phase::ConfirmOffer);
        // The offer is selected by the tap; the take button follows once it is shown.
        pendingTake_ = true;
        return;
    }
    if (phaseSeconds_ > 2 && Shown(std::string(kNav) + "Jobs/Header/Refresh")) {
        Tap(std::string(kNav) + "Jobs/Header/Refresh");
        phaseSeconds_ = 0;
        return;
    }
}

void Autopilot::StepToTrailer() {
    if (!rig_.hasTrailer) {
        if (phaseSeconds_ > 5) Fail("the job's trailer is not in the depot");
        driver_.Drive(Hold(), rig_);
        return;
    }
    const Vector2 kingpin = Flat(rig_.hitchPosition);
    const Vector2 axle = Flat(rig_.trailerAxlePosition);
    const Vector2 forward = glm::normalize(kingpin - axle);
    const Vector2 setUp = kingpin + forward * (kCoupleRunUp - rig_.hitchOffset);
    if (legs_.empty()) {
        if (glm::distance(Axle(), setUp) < 1.2f &&
            glm::dot(HeadingOf(rig_.truckYaw), forward) > 0.995f) {
            legs_.push_back({RoutePath(Straight(Axle(), -forward, kCoupleRunUp + 3)), true, 3, {}});
            return Enter(Phase::BackUnder);
        }
        if (++coupleAttempts_ > 6) return Fail("cannot line up in front of the trailer");
        const GroundBox body{(kingpin + axle) * 0.5f, forward,
                             {1.4f, glm::distance(kingpin, axle) * 0.5f + 2.5f}};
        // Come in a little beyond the set-up point, so the last metres are straight.
        GroundPose before{setUp + forward * 6.0f, forward};
        if (!PlanManoeuvre(before, kYardKmh, &body)) return Fail("no way to the trailer");
        legs_.push_back({RoutePath(Straight(before.at, -forward, 6)), true, kReverseKmh, {}});
    }
    FollowLegs(1.0f / 60.0f);
}

void Autopilot::StepBackUnder() {
    if (Shown("UI/Controls/ConnectTrailer")) {
        driver_.Drive(Hold(), rig_);
        if (std::abs(rig_.speedKmh) < 0.2f) {
            legs_.clear();
            Enter(Phase::Couple);
        }
        return;
    }
    if (FollowLegs(1.0f / 60.0f)) {
        // Backed the whole run-up without the couple button: line up again.
        legs_.clear();
        Enter(Phase::ToTrailer);
    }
}

void Autopilot::SignalAndCruise(float s, float targetKmh) {
    const RoutePath& path = route_.path;
    const size_t here = path.PieceAt(s);
    const size_t ahead = path.PieceAt(s + 90);
    if (indicator_ == 0 && ahead != signalledPiece_ && route_.IsJunction(s + 90)) {
        const float turn = TurnAhead(path, s + 40, 140);
        if (std::abs(turn) > 0.25f) {
            indicator_ = turn > 0 ? 1 : -1;
            driver_.Click(indicator_ > 0 ? Control::IndicatorRight : Control::IndicatorLeft);
        }
        signalledPiece_ = ahead;
        inSignalled_ = false;
    }
    if (indicator_ != 0) {
        if (here == signalledPiece_) inSignalled_ = true;
        if (inSignalled_ && here != signalledPiece_) {
            driver_.Click(indicator_ > 0 ? Control::IndicatorRight : Control::IndicatorLeft);
            indicator_ = 0;
        }
    }

    // Cruise control on the open motorway: set at the speed the road allows, dropped before
    // a bend or traffic asks for less.
    GameObject* player = GameObject::FindWithTag("Player");
    const VehicleController* truck = player ? player->GetComponent<VehicleController>() : nullptr;
    if (!truck) return;
    cruiseCooldown_ = std::max(0.0f, cruiseCooldown_ - 1.0f / 60.0f);
    const float kmh = rig_.speedKmh;
    const float traffic = TrafficLimit(kmh);
    const float slowest = std::min(roadLeg_.speeds.At(s + 250), roadLeg_.speeds.At(s + 120)) * 3.6f;
    if (!truck->isCCOn && cruiseCooldown_ <= 0 && route_.IsRoad(s) && kmh > 60 &&
        std::abs(targetKmh - kmh) < 3 && slowest > kmh - 2 && traffic > kmh + 25) {
        driver_.Click(Control::CruiseControl);
        cruiseCooldown_ = 5;
    } else if (truck->isCCOn && cruiseCooldown_ <= 0 &&
               (targetKmh < kmh - 5 || traffic < kmh + 5 || !route_.IsRoad(s))) {
        driver_.Click(Control::CruiseControl);
        cruiseCooldown_ = 5;
    }
}

void Autopilot::StepDrive(float dt) {
    if (Shown("UI/Autopark") || Shown("UI/JobDone")) {
        legs_.clear();
        return Enter(Phase::Park);
    }
    if (!legs_.empty()) {
        FollowLegs(dt);
        if (legs_.empty() && serviceStopPending_) {
            serviceStopPending_ = false;
            return Enter(Phase::Service);
        }
        if (legs_.empty()) {
            onRoad_ = true;
            roadS_ = route_.path.Project(Axle(), rejoinS_, 80);
        }
        return;
    }
    if (!onRoad_) {
        // From the coupling spot onto the route, a bend that meets it past the gate.
        roadLeg_ = {route_.path, false, kRoadKmh,
                    PlanSpeeds(route_.path, kRoadKmh / 3.6f, kLateral, kBraking)};
        const float start = route_.path.Project(Axle(), 0, 60);
        for (const float join : {30.0f, 45.0f, 60.0f, 80.0f, 100.0f}) {
            const float at = start + join;
            GroundPose to{route_.path.At(at), route_.path.DirectionAt(at)};
            const float gap = glm::distance(to.at, Axle());
            std::vector<Vector2> bend = Bend(TruckPose(), to, gap * 0.45f);
            if (TightestRadius(bend) < 14) continue;
            legs_.push_back({RoutePath(std::move(bend)), false, 12, {}});
            rejoinS_ = at;
            return;
        }
        onRoad_ = true;
        roadS_ = start;
        return;
    }
    if (!serviced_ && (Fuel() < kLowFuel || Condition() < kLowCondition) && PlanServiceStop(roadS_)) {
        return;
    }
    bool ended = false;
    DriveCommand command = Follow(roadLeg_, roadS_, ended);
    const float targetKmh = roadLeg_.speeds.At(roadS_) * 3.6f;
    SignalAndCruise(roadS_, std::min(targetKmh, TrafficLimit(rig_.speedKmh)));
    GameObject* player = GameObject::FindWithTag("Player");
    const VehicleController* truck = player ? player->GetComponent<VehicleController>() : nullptr;
    if (truck && truck->isCCOn) {
        command.gas = 0;  // the cruise control holds the speed
        command.brake = 0;
    }
    driver_.Drive(command, rig_);
    if (ended) Fail("the route ended before the destination's depot");
}

bool Autopilot::PlanServiceStop(float s) {
    const bool gas = Fuel() < kLowFuel;
    GameObject* services = GameObject::Find("Areas/Services");
    if (!services) return false;
    const RoutePath& path = route_.path;
    for (Transform* child : services->transform().children()) {
        const std::string& name = child->gameObject().name;
        if (name.rfind(gas ? "Gas" : "Repair", 0) != 0) continue;
        const Vector2 at = Flat(child->position());
        if (glm::distance(at, path.At(s)) > 3000) continue;
        const float along = path.Project(at, s + 200, 2500);
        if (along < s + 250 || glm::distance(path.At(along), at) > 45) continue;
        const Vector2 way = path.DirectionAt(along);
        // On our side of the road: the right.
        if (glm::dot(at - path.At(along), Vector2(way.y, -way.x)) < 0) continue;
        const GroundPose leave{path.At(along - 140), path.DirectionAt(along - 140)};
        const GroundPose stop{at, way};
        const GroundPose back{path.At(along + 160), path.DirectionAt(along + 160)};
        legs_.clear();
        legs_.push_back({RoutePath(Bend(leave, stop, 60)), false, 40, {}});
        serviceBack_ = {RoutePath(Bend(stop, back, 60)), false, 40, {}};
        rejoinS_ = along + 160;
        serviceName_ = name;
        onRoad_ = false;
        serviceStopPending_ = true;
        return true;
    }
    serviced_ = true;  // none ahead on this route; try again on the next job
    return false;
}

void Autopilot::StepService() {
    driver_.Drive(Hold(), rig_);
    if (Shown("UI/RepairGas/Bg/Pay")) {
        Tap("UI/RepairGas/Bg/Pay");
        return;
    }
    if (phaseSeconds_ > 4) {
        legs_.clear();
        legs_.push_back(serviceBack_);
        serviced_ = Fuel() >= kLowFuel && Condition() >= kLowCondition;
        Enter(Phase::Drive);
    }
}

void Autopilot::StepPark(float dt) {
    (void)dt;
    if (Shown("UI/JobDone/Panel/Continue")) {
        driver_.Drive(Hold(), rig_);
        return Enter(Phase::Collect);
    }
    // Until a manoeuvre can back the rig in, the prompt's auto-park does it.
    driver_.Drive(Hold(), rig_);
    if (std::abs(rig_.speedKmh) < 0.5f && Shown("UI/Autopark/Bg/Button")) Tap("UI/Autopark/Bg/Button");
}

void Autopilot::StepCollect() {
    driver_.Drive(Hold(), rig_);
    const std::string panel = "UI/JobDone/Panel/";
    if (!Shown(panel + "Continue")) {
        if (phaseSeconds_ < 3) return;
        // The pay is collected; on to the next job once the game runs at full speed again.
        if (static_cast<int>(ledger_.jobs().size()) >= options_.jobs) return Enter(Phase::Done);
        legs_.clear();
        onRoad_ = false;
        coupleAttempts_ = 0;
        return Enter(Phase::ToBoard);
    }
    if (phaseSeconds_ < 0.5f) return;
    job_.km = static_cast<int>(JobLedger::NumberIn(TextOf(panel + "Top/Dist/Text")));
    job_.pay = JobLedger::NumberIn(TextOf(panel + "Content/Total"));
    job_.time = TextOf(panel + "Top/Time/Text");
    job_.damage = TextOf(panel + "Content/Damage");
    ledger_.Add(job_);
    if (options_.print) options_.print(JobLedger::Line(ledger_.jobs().size(), job_));
    job_ = {};
    Tap(panel + "Continue");
    phaseSeconds_ = 0;
}

}  // namespace lh::app
