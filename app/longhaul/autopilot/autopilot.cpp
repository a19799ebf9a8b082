/*
 * Plays whole jobs as a driver would, through taps and driving controls: engine, job board, offer,
 * trailer, road, an optional service stop, parking and pay. BeforeFrame refreshes rig_, then runs
 * the step for phase_, and the steps move on through Enter or give up through Fail. Manoeuvres
 * queue paths in legs_ for FollowLegs, while the route itself is roadLeg_ with its place in
 * roadS_. Both are driven by Follow, whose command Steer corrects before driver_ receives it. Taps
 * are pressed in one frame and lifted by BeforeFrame in the next.
 */
#include "app/longhaul/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/longhaul/play/virtual_player.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/screen_point.hpp"
#include "engine/ui/text.hpp"
#include "game/autopilot/service_detour.hpp"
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
constexpr float kRoadKmh = 70;
constexpr float kLateral = 1.0f;    // m/s^2 the rig corners at
constexpr float kBraking = 1.6f;    // m/s^2 it plans to brake with
constexpr float kPlanRadius = 11;   // m, the tightest bend a yard manoeuvre may ask for
constexpr float kCoupleRunUp = 10;  // m between fifth wheel and kingpin before backing under
// Shares of a full gauge, compared with the fillAmount of the dashboard images.
constexpr float kLowFuel = 0.25f;
constexpr float kLowCondition = 0.4f;
constexpr float kPhaseTimeout = 600;   // s of game time any one phase may take
constexpr float kTurnOff = 220;        // m before a station the detour into it begins
constexpr float kStationReach = 3000;  // m ahead a station is looked for
constexpr float kOfferWait = 5;        // s at a station for its offer to show

// Drops the height: the y of these ground vectors is the world's z.
Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }
// Yaw 0 faces +z and a quarter turn faces +x. The right-hand side of a heading h is therefore
// (h.y, -h.x), the form the lateral distances below rely on, with right positive.
Vector2 HeadingOf(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }

GameObject* Visible(const std::string& path) { return GameObject::Find(path); }

}  // namespace

Autopilot::Autopilot(VirtualPlayer& player, Options options)
    : player_(player), driver_(player), options_(std::move(options)) {}

Autopilot::~Autopilot() = default;

// One way: BeforeFrame returns at once from here on. A finger still down is lifted first, since no
// later frame would do it.
void Autopilot::HandOver() {
    if (handedOver_) return;
    handedOver_ = true;
    if (fingerAt_) player_.TouchUp(VirtualPlayer::kFinger, *fingerAt_);
    fingerAt_.reset();
    driver_.LetGo();
}

bool Autopilot::Tracing() {
    static const bool trace = std::getenv("LONGHAUL_AUTOPILOT_TRACE") != nullptr;
    return trace;
}

// Restarts both clocks, so timeouts count from here. Queued legs are left alone on purpose of the
// callers: StepToTrailer enters BackUnder with the leg it has just queued, while other callers use
// ClearLegs where old legs must not carry over.
void Autopilot::Enter(Phase phase) {
    if (Tracing()) {
        std::printf("autopilot: %.1f s phase %d -> %d at (%.1f, %.1f) yaw %.0f legs %zu\n",
                    gameSeconds_, static_cast<int>(phase_), static_cast<int>(phase),
                    static_cast<double>(rig_.truckPosition.x),
                    static_cast<double>(rig_.truckPosition.z),
                    static_cast<double>(rig_.truckYaw * kRadToDeg), legs_.size());
    }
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

// Only presses; fingerAt_ tells BeforeFrame to lift the finger in the next frame. With settle the
// truck is held for 6 frames, so after a tap in frame 10 the next step runs in frame 17. False
// means nothing was found to tap, and no state has changed.
bool Autopilot::Tap(const std::string& path, bool settle) {
    const auto at = VirtualPlayer::ScreenCentreOf(path);
    if (!at) return false;
    player_.TouchDown(VirtualPlayer::kFinger, *at);
    fingerAt_ = *at;
    if (settle) waitFrames_ = 6;
    return true;
}

GroundPose Autopilot::TruckPose() const {
    return {Flat(rig_.truckPosition), HeadingOf(rig_.truckYaw)};
}
Vector2 Autopilot::Axle() const { return Flat(rig_.truckPosition); }

// A gauge that cannot be found reads as full, so a missing dashboard does not send the truck to a
// station. Condition answers the same way.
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

void Autopilot::Steer(DriveCommand& command) {
    // The wish is a wheel angle; what the controls make of a stick varies with the layout and
    // the speed, so the road wheels are watched and the stick corrected until they turn as
    // wanted, as a hand on a wheel does.
    const float lock = rig_.maxSteerAngle > 0.01f ? rig_.maxSteerAngle : 0.6f;
    // The -1 to 1 wish becomes a wheel angle, in the unit of rig_.steerAngle, so the two can be
    // compared.
    const float wanted = command.steer * lock;
    const float dt = 1.0f / 60.0f;
    // The trim adds up the error over frames: wheels short of the wish by a quarter of the lock
    // add 6 / 60 * 0.25 = 0.025 of stick per frame. The bound of 1.5 stops it growing without end
    // while the wheels cannot follow.
    steerTrim_ =
        std::clamp(steerTrim_ + 6.0f * dt * (wanted - rig_.steerAngle) / lock, -1.5f, 1.5f);
    float out = std::clamp(command.steer + steerTrim_, -1.0f, 1.0f);
    // The controls ignore a stick barely off centre; below that step the wish is dithered
    // over frames, so it holds on average.
    constexpr float kSmallest = 0.06f;
    if (std::abs(out) < kSmallest) {
        // A steady wish of 0.02 adds up to 0.04 in the second frame, which passes 0.03 and sends
        // 0.06, leaving -0.02 to pay back. From there one frame in three sends 0.06, an average of
        // 0.02.
        steerDither_ += out;
        out = 0;
        if (steerDither_ >= kSmallest * 0.5f) out = kSmallest;
        if (steerDither_ <= -kSmallest * 0.5f) out = -kSmallest;
        steerDither_ -= out;
    } else {
        steerDither_ = 0;
    }
    command.steer = out;
}

DriveCommand Autopilot::Hold() const {
    DriveCommand stop;
    stop.brake = 1;
    // The direction follows the gear already engaged, so holding still does not ask for the other
    // one.
    stop.reverse = rig_.gear < 0;
    return stop;
}

void Autopilot::BeforeFrame(float dt) {
    if (handedOver_ || done()) return;
    gameSeconds_ += dt;
    phaseSeconds_ += dt;
    rig_ = LookAtRig();
    // Lifted before anything else can press, so two taps do not overlap and a tap lasts one frame.
    if (fingerAt_) {
        player_.TouchUp(VirtualPlayer::kFinger, *fingerAt_);
        fingerAt_.reset();
    }
    // The settling frames come before the checks below, so a truck missing for a moment while the
    // screen changes is not a failure. The phase clock runs on meanwhile.
    if (waitFrames_ > 0) {
        --waitFrames_;
        driver_.Drive(Hold(), rig_);
        return;
    }
    if (!rig_.found) return Fail("no truck in the scene");
    // The safety banner is read and closed, as a player does, without stopping for it.
    if (!fingerAt_ && Shown("UI/Warn/Close")) Tap("UI/Warn/Close", false);
    // The drive gets time for its length on top: a long job is not a stuck one.
    const float limit = kPhaseTimeout + (phase_ == Phase::Drive ? route_.path.length() / 8 : 0);
    // A 48 km route gets 600 + 48000 / 8 = 6600 s; beyond the flat ten minutes that asks for an
    // average of 8 m/s, about 29 km/h.
    if (phaseSeconds_ > limit) return Fail("stuck (phase " + std::to_string(int(phase_)) + ")");
    switch (phase_) {
        case Phase::StartEngine:
            return StepStartEngine();
        case Phase::ToBoard:
            return StepToBoard();
        case Phase::OpenBoard:
            driver_.Drive(Hold(), rig_);
            if (Shown(std::string(kNav) + "Jobs")) return Enter(Phase::ChooseOffer);
            if (Shown("UI/ShowJobList/Bg/Yes")) Tap("UI/ShowJobList/Bg/Yes");
            // The prompt may have gone or the tap missed; driving to the board again brings it
            // back up.
            if (phaseSeconds_ > 10) Enter(Phase::ToBoard);
            return;
        case Phase::ChooseOffer:
            return StepChooseOffer();
        case Phase::ConfirmOffer:
            driver_.Drive(Hold(), rig_);
            // The offer was tapped in the previous phase; this second tap waits for a later frame.
            // Should either tap miss, no confirmation appears and after 3 s the choice starts
            // over.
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
            // This phase is visited until the panel is gone: the job's text is read while the
            // panel still shows, then the close button is tapped, and only a later frame moves on.
            if (!Shown("UI/SettingsPanel")) {
                ClearLegs();
                return Enter(Phase::ToTrailer);
            }
            job_.from = TextOf(std::string(kNav) + "Panel/CurrentJob/Path");
            // "A to B" gives from "A" and to "B". The destination is cut out first, because both
            // parts come from job_.from and shortening it would lose the second.
            if (const auto to = job_.from.find(" to "); to != std::string::npos) {
                job_.to = job_.from.substr(to + 4);
                job_.from = job_.from.substr(0, to);
            }
            jobStarted_ = gameSeconds_;
            if (!Tap("UI/SettingsPanel/Header/Close")) Fail("cannot close the menu");
            return;
        case Phase::ToTrailer:
            return StepToTrailer();
        case Phase::BackUnder:
            return StepBackUnder();
        case Phase::Couple:
            driver_.Drive(Hold(), rig_);
            if (rig_.coupled) {
                // Read once coupled, starting from where the truck now stands. An empty route, or
                // one with a reported problem, ends the run here instead of leaving the road half
                // known. The counters reset below belong to one job.
                route_ = ReadJobRoute(Axle());
                if (route_.path.empty() || !route_.problems.empty()) {
                    return Fail("cannot read the route: " + (route_.problems.empty()
                                                                 ? std::string("empty")
                                                                 : route_.problems.front()));
                }
                ClearLegs();
                onRoad_ = false;
                knocks_ = 0;
                dodge_ = 0;
                serviced_ = false;
                return Enter(Phase::Drive);
            }
            // True in the first frame after each even second, so the button is clicked about every
            // two seconds rather than in each frame. After 8 s without a coupling the truck lines
            // up again.
            if (phaseSeconds_ > 1 && std::fmod(phaseSeconds_, 2.0f) < dt)
                driver_.Click(Control::Couple);
            if (phaseSeconds_ > 8) Enter(Phase::ToTrailer);
            return;
        case Phase::Drive:
            return StepDrive(dt);
        case Phase::Service:
            return StepService();
        case Phase::Park:
            return StepPark(dt);
        case Phase::Collect:
            return StepCollect();
        case Phase::Done:
        case Phase::Failed:
            return;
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
    // stuckSeconds_ serves here as a timer of 4 s, counted at 60 frames a second; Enter clears it
    // for its usual use.
    if (rig_.engineRunning && rig_.takesCommands && phaseSeconds_ > 1) {
        // The controls fly in after the start.
        if (stuckSeconds_ += 1.0f / 60.0f; stuckSeconds_ < 4) return;
        // The run can begin in the middle of a job: a coupled rig goes to Couple, which finds it
        // coupled and reads the route, and a waiting trailer skips the board.
        Enter(rig_.hasTrailer ? (rig_.coupled ? Phase::Couple : Phase::ToTrailer) : Phase::ToBoard);
    }
}

// ---- following legs ----

DriveCommand Autopilot::Follow(Leg& leg, float& s, bool& ended) {
    const Vector2 axle = Axle();
    const Vector2 heading = HeadingOf(rig_.truckYaw);
    // s belongs to the caller and carries over between frames, so the projection starts from the
    // last known place and not from the whole path.
    s = leg.path.Project(axle, s, 30);
    const float v = std::abs(rig_.speedKmh) / 3.6f;
    // The aim moves out with speed: 7 m up to about 4.1 m/s, 17 m at 10 m/s, and 24 m from about
    // 14.1 m/s. Close aims at speed would make the steering twitch; far ones in the yard would cut
    // corners.
    const float lookahead = leg.reverse ? 5.0f : std::clamp(1.7f * v, 7.0f, 24.0f);
    const Vector2 target = leg.path.At(s + lookahead);
    DriveCommand command;
    command.reverse = leg.reverse;
    const float wheelbase = rig_.wheelbase > 0 ? rig_.wheelbase : 4.5f;
    const float lock = rig_.maxSteerAngle > 0.01f ? rig_.maxSteerAngle : 0.6f;
    if (leg.reverse) {
        // The target behind: pursuit on the path extended past its end.
        const float remaining = leg.path.length() - s;
        // With 2 m left of a lookahead of 5, the aim lies 3 m past the end along the last
        // direction. The aim so keeps its distance and the steering does not swing as the end
        // comes near. Driving forward does the same.
        Vector2 aim = target;
        if (remaining < lookahead)
            aim = leg.path.At(leg.path.length()) +
                  leg.path.DirectionAt(leg.path.length()) * (lookahead - remaining);
        command.steer = PursuitSteer(axle, heading, aim, wheelbase, lock);
    } else {
        const float remaining = leg.path.length() - s;
        Vector2 aim = target;
        if (remaining < lookahead)
            aim = leg.path.At(leg.path.length()) +
                  leg.path.DirectionAt(leg.path.length()) * (lookahead - remaining);
        // Recognised by address, so the road must be followed through roadLeg_ itself; a copy
        // would not dodge. The aim moves dodge_ metres to the right of the path.
        if (&leg == &roadLeg_ && dodge_ > 0) {
            const Vector2 way = leg.path.DirectionAt(s + lookahead);
            aim += Vector2(way.y, -way.x) * dodge_;
        }
        command.steer = PursuitSteer(axle, heading, aim, wheelbase, lock);
        if (Tracing() && !leg.reverse && leg.topKmh > 50 &&
            std::fmod(phaseSeconds_, 5.0f) < 1.0f / 60) {
            const Vector2 to = aim - axle;
            std::printf(
                "autopilot:     pursuit wb %.2f lock %.3f look %.1f lateral %.2f steer %.3f wheel "
                "%.3f\n",
                double(wheelbase), double(lock), double(lookahead),
                double(glm::dot(to, Vector2(heading.y, -heading.x))), double(command.steer),
                double(rig_.steerAngle));
        }
    }
    const float remaining = leg.path.length() - s;
    // Without a speed plan the leg brakes at 0.8 m/s^2 to stand 0.3 m before its end: with 10.3 m
    // left, sqrt(2 * 0.8 * 10) = 4 m/s.
    float want =
        leg.speeds.speeds.empty()
            ? std::min(leg.topKmh / 3.6f, std::sqrt(2 * 0.8f * std::max(remaining - 0.3f, 0.0f)))
            : leg.speeds.At(s);
    // TrafficLimit looks ahead of the truck, so it says nothing useful about backing.
    if (!leg.reverse) want = std::min(want, TrafficLimit(v * 3.6f) / 3.6f);
    ended = remaining < 0.8f;
    // A leg with handBack ends at that distance while still rolling; its path runs on beyond. It
    // is therefore spared the full brake that other legs get at their end.
    const bool handedBack = leg.handBack > 0 && s >= leg.handBack;
    // Off the path by more than a lane: the leg is lost; the phase plans again.
    if (glm::distance(leg.path.At(s), axle) > 5) lost_ = true;
    // The wrong way rolling: stop first.
    const bool wrongWay = leg.reverse ? rig_.speedKmh > 0.5f : rig_.speedKmh < -0.5f;
    if (handedBack) ended = true;
    if ((ended && !handedBack) || wrongWay) {
        command.gas = 0;
        command.brake = 1;
        return command;
    }
    const float error = want - v;
    // At the wanted speed 0.15 of gas remains to keep rolling, and full gas comes at about 1.4 m/s
    // too slow. Gas is gone at 0.25 m/s too fast, but the brake waits until 0.6, so the truck
    // coasts in between instead of switching pedals.
    command.gas = std::clamp(error * 0.6f + 0.15f, 0.0f, 1.0f);
    // Firm, not locking: a trailer pushed by locked truck wheels folds.
    command.brake = error < -0.6f ? std::clamp(-error * 0.2f, 0.0f, 0.8f) : 0.0f;
    if (command.brake > 0) command.gas = 0;
    return command;
}

// Answers true only with no legs left and the truck standing; the frame that finishes the last leg
// still answers false.
bool Autopilot::FollowLegs(float dt) {
    if (legs_.empty()) {
        driver_.Drive(Hold(), rig_);
        return std::abs(rig_.speedKmh) < 0.3f;
    }
    bool ended = false;
    DriveCommand command = Follow(legs_.front(), legS_, ended);
    // Follow only raises the flag. The whole queue goes, since later legs begin where the lost one
    // would have ended, and the phase plans again from the empty queue.
    if (lost_) {
        lost_ = false;
        if (Tracing())
            std::printf("autopilot:   lost the leg at (%.1f, %.1f)\n",
                        static_cast<double>(rig_.truckPosition.x),
                        static_cast<double>(rig_.truckPosition.z));
        ClearLegs();
        driver_.Drive(Hold(), rig_);
        return false;
    }
    Steer(command);
    driver_.Drive(command, rig_);
    const bool standing = std::abs(rig_.speedKmh) < 0.3f;
    // Only counts here; StepDrive decides what to do about it.
    if (command.gas > 0.3f && standing) {
        stuckSeconds_ += dt;
    } else {
        stuckSeconds_ = 0;
    }
    if (Tracing() && std::fmod(phaseSeconds_, 2.0f) < dt) {
        std::printf(
            "autopilot:   leg %s s %.1f / %.1f at (%.1f, %.1f) v %.1f steer %.2f gas %.2f brake "
            "%.2f\n",
            legs_.front().reverse ? "back" : "fwd", static_cast<double>(legS_),
            static_cast<double>(legs_.front().path.length()),
            static_cast<double>(rig_.truckPosition.x), static_cast<double>(rig_.truckPosition.z),
            static_cast<double>(rig_.speedKmh), static_cast<double>(command.steer),
            static_cast<double>(command.gas), static_cast<double>(command.brake));
    }
    // An ordinary leg is removed once the truck stands, so the next may change direction. One with
    // handBack is removed while moving.
    if (ended && (standing || legs_.front().handBack > 0)) {
        legs_.erase(legs_.begin());
        legS_ = 0;
    }
    return false;
}

bool Autopilot::PlanManoeuvre(const GroundPose& to, float topKmh, const GroundBox* keepOut) {
    // Inside the yard first; failing that, using the street before its gate as well.
    for (const float spill : {2.0f, 20.0f}) {
        if (PlanManoeuvre(to, topKmh, keepOut, spill)) return true;
    }
    return false;
}

bool Autopilot::PlanManoeuvre(const GroundPose& to, float topKmh, const GroundBox* keepOut,
                              float spill) {
    // Cleared first, so a failed plan leaves no legs. Success queues a single leg: either the way
    // forward to the goal or just a backing move. After a backing move the truck is not at the
    // goal yet, and the caller has to plan again when the queue runs empty.
    ClearLegs();
    const GroundPose from = TruckPose();
    const std::optional<GroundBox> yard = YardAround(from.at);
    auto fits = [&](const std::vector<Vector2>& points) {
        // A path passes if no bend is tighter than 11 m, it keeps 2.5 m from the box to avoid, and
        // every point lies in the yard widened by spill. Outside any yard the last test falls
        // away.
        if (TightestRadius(points) < kPlanRadius) return false;
        if (keepOut && Touches(points, *keepOut, 2.5f)) return false;
        if (yard) {
            for (const Vector2& p : points) {
                if (!yard->Contains(p, spill)) return false;
            }
        }
        return true;
    };
    auto forward = [&](const GroundPose& a, const GroundPose& b) {
        std::vector<Vector2> best;
        const float gap = glm::distance(a.at, b.at);
        // The shares are tried from small to large and the first bend that fits is taken, even if
        // a later one would be shorter. No fit gives an empty path.
        for (const float share : {0.3f, 0.45f, 0.6f, 0.8f}) {
            std::vector<Vector2> bend = Bend(a, b, gap * share);
            if (fits(bend)) return bend;
        }
        return best;
    };
    // Straight there, if a bend fits.
    if (std::vector<Vector2> bend = forward(from, to); !bend.empty()) {
        legs_.push_back({RoutePath(std::move(bend)), false, topKmh, {}});
        return true;
    }
    // Else back up to a turning point first, then forward: the shortest such pair.
    float bestLength = 1e9f;
    std::vector<Vector2> bestBack, bestOn;
    const Vector2 centre = yard ? yard->centre : from.at;
    const Vector2 along = yard ? yard->axis : from.heading;
    const Vector2 across{along.y, -along.x};
    // Turning points lie on a grid of 9 by 9 around the yard's centre, laid along its axes, each
    // with 8 headings 45 degrees apart: 648 candidates. Without a yard the grid lies around the
    // truck.
    for (float x = -32; x <= 32; x += 8) {
        for (float z = -32; z <= 32; z += 8) {
            const Vector2 mid = centre + across * x + along * z;
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * 0.785398f;
                const Vector2 heading = across * std::sin(a) + along * std::cos(a);
                const GroundPose turn{mid, heading};
                // Reversing, the path runs the way the tail goes.
                std::vector<Vector2> back = forward({from.at, -from.heading}, {mid, -heading});
                // Very short backing moves are dropped before the way on is planned, which also
                // saves that work.
                if (back.empty() || RoutePath(back).length() < 8) continue;
                std::vector<Vector2> on = forward(turn, to);
                // Room to settle after the turn-round.
                if (on.empty() || RoutePath(on).length() < 15) continue;
                const float length = RoutePath(back).length() + RoutePath(on).length();
                if (length < bestLength) {
                    bestLength = length;
                    bestBack = std::move(back);
                    bestOn = std::move(on);
                }
            }
        }
    }
    // bestBack and bestOn are set together, so one test covers both. bestOn proves that the goal
    // can be reached from the turning point and decides which pair is shortest.
    if (bestOn.empty()) return false;
    // Only the backing: the way on is planned again from where it ends.
    legs_.push_back({RoutePath(std::move(bestBack)), true, kReverseKmh, {}});
    if (Tracing()) {
        for (const Leg& leg : legs_) {
            const Vector2 a = leg.path.At(0), b = leg.path.At(leg.path.length());
            const Vector2 d = leg.path.DirectionAt(0.5f), h = HeadingOf(rig_.truckYaw);
            std::printf(
                "autopilot:   plan %s (%.1f, %.1f) -> (%.1f, %.1f) %.1f m, radius %.1f, "
                "starts (%.2f, %.2f) heading (%.2f, %.2f)\n",
                leg.reverse ? "back" : "fwd", double(a.x), double(a.y), double(b.x), double(b.y),
                double(leg.path.length()), double(TightestRadius(leg.path.points())), double(d.x),
                double(d.y), double(h.x), double(h.y));
        }
    }
    return true;
}

// Takes the first depot whose box, 40 m to each side and widened by 6, holds the point. The
// child's rotation gives the box its axis.
std::optional<GroundBox> Autopilot::YardAround(const Vector2& at) const {
    GameObject* depots = GameObject::Find("Areas/DeliverAreas");
    if (!depots) return std::nullopt;
    for (Transform* child : depots->transform().children()) {
        const Vector3 f = child->rotation() * kForward;
        GroundBox box{Flat(child->position()), glm::normalize(Vector2(f.x, f.z)), {40, 40}};
        if (box.Contains(at, 6)) return box;
    }
    return std::nullopt;
}

// In km/h; 1000 stands for no limit. The slowest demand among the cars ahead wins.
float Autopilot::TrafficLimit(float kmh) const {
    GameObject* container = GameObject::Find(TrafficSpawner::kContainerName);
    if (!container) return 1000;
    const Vector2 at = Axle(), heading = HeadingOf(rig_.truckYaw);
    const float v = std::max(kmh, 0.0f) / 3.6f;
    // Distances are measured from the axle, so the truck's nose lies a wheelbase and 2 m further
    // on.
    const float ourFront = (rig_.wheelbase > 0 ? rig_.wheelbase : 4.5f) + 2;
    float limit = 1000;
    for (Transform* child : container->transform().children()) {
        GameObject& car = child->gameObject();
        if (!car.activeInHierarchy()) continue;
        const Vector2 d = Flat(car.transform().position()) - at;
        const float ahead = glm::dot(d, heading);
        if (ahead < 0 || ahead > 150) continue;
        // The sideways distance from the truck's own line; beyond 2.8 m the car is in another
        // lane.
        if (std::abs(d.x * heading.y - d.y * heading.x) > 2.8f) continue;
        // Only those going our way: the oncoming lane is not ours to brake for.
        const Vector3 f = car.transform().rotation() * kForward;
        if (glm::dot(Vector2(f.x, f.z), heading) < 0.7f) continue;
        const TrafficCar* traffic = car.GetComponent<TrafficCar>();
        const float theirs = traffic ? traffic->speed() : 0;
        const float rear = traffic ? traffic->rearExtent() : 3;
        const float gap = ahead - rear - ourFront;
        // Keep a time gap, and never more speed than stops us short of them at a firm brake.
        const float keep = 10 + 1.8f * v;
        const float follow = theirs + 0.35f * (gap - keep);
        const float stop = std::sqrt(theirs * theirs + 2 * 2.0f * std::max(gap - 8, 0.0f));
        limit = std::min(limit, std::max(0.0f, std::min(follow, stop)) * 3.6f);
    }
    return limit;
}

float Autopilot::OncomingDodge() const {
    GameObject* container = GameObject::Find(TrafficSpawner::kContainerName);
    if (!container) return 0;
    constexpr float kClear = 3.2f;  // their half width, ours, and a little
    const Vector2 at = Axle(), heading = HeadingOf(rig_.truckYaw);
    float dodge = 0;
    for (Transform* child : container->transform().children()) {
        GameObject& car = child->gameObject();
        if (!car.activeInHierarchy()) continue;
        const Vector2 d = Flat(car.transform().position()) - at;
        const float ahead = glm::dot(d, heading);
        if (ahead < 0 || ahead > 40) continue;
        const Vector3 f = car.transform().rotation() * kForward;
        if (glm::dot(Vector2(f.x, f.z), heading) > -0.7f) continue;
        // Where a crossing cuts through the other lane, a car coming the other way can be on
        // our line: keep to the right of it.
        const float s = roadS_ + ahead;
        // Measured against the route at the car's distance and not against the truck's heading, so
        // that in a bend a car keeping to its own lane is not taken for one on our line.
        const Vector2 way = route_.path.DirectionAt(s);
        const float lateral =
            glm::dot(Flat(car.transform().position()) - route_.path.At(s), Vector2(way.y, -way.x));
        // A car 1 m left of our line asks for 3.2 - 1 = 2.2 m to the right. One further left than
        // 3.2 m is clear already, and one more than 0.5 m to the right is left out, as moving
        // right would bring it closer.
        if (lateral > 0.5f || lateral < -kClear) continue;
        dodge = std::max(dodge, std::min(kClear + lateral, 3.0f));
    }
    return dodge;
}

// ---- the depot ----

void Autopilot::StepToBoard() {
    // The prompt counts as arrival wherever it appears on the way. What remains of the leg stays
    // queued, so OpenBoard can send the truck on along it; CloseMenu clears it.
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
        // Where no manoeuvre fits, 20 m straight ahead brings the truck to another place to plan
        // from.
        if (!PlanManoeuvre(board, kYardKmh, nullptr)) {
            legs_.push_back(
                {RoutePath(Straight(Axle(), HeadingOf(rig_.truckYaw), 20)), false, kYardKmh, {}});
        }
    }
    FollowLegs(1.0f / 60.0f);
    if (legs_.empty()) ClearLegs();  // replan next frame if the corner was not reached
}

void Autopilot::StepChooseOffer() {
    driver_.Drive(Hold(), rig_);
    // The nearest destination among the offers it may take: short runs, many jobs.
    std::string best;
    float bestKm = 1e9f;
    // Only offers inside the list's window can be tapped; the rest are scrolled away.
    GameObject* window = Visible(std::string(kNav) + "Jobs/ScrollView/Viewport");
    const auto view = window ? ScreenSpotOf(*window) : std::nullopt;
    for (int i = 1; i <= kMostOffers; ++i) {
        const std::string item = std::string(kOffers) + "Job" + std::to_string(i);
        if (!Shown(item) || !Shown(item + "/IsOk/Ok")) continue;  // a level or a trailer short
        const float km = JobLedger::NumberIn(TextOf(item + "/Distance/Value"));
        const auto at = VirtualPlayer::ScreenCentreOf(item);
        // An item must lie 20 inside the window's edge: with a radius of 200, up to 180 from the
        // centre. Nearer the edge the tap could land outside the list.
        if (!at || (view && std::abs(at->y - view->centre.y) > view->radius - 20)) continue;
        if (km > 0 && km < bestKm) {
            bestKm = km;
            best = item;
        }
    }
    if (!best.empty() && Tap(best)) {
        Enter(Phase::ConfirmOffer);
        // The offer is selected by the tap; the take button follows once it is shown.
        pendingTake_ = true;
        return;
    }
    // With nothing to take, the list is refreshed. Setting the clock back spaces the refreshes two
    // seconds apart and keeps the waiting from running into the phase timeout.
    if (phaseSeconds_ > 2 && Shown(std::string(kNav) + "Jobs/Header/Refresh")) {
        Tap(std::string(kNav) + "Jobs/Header/Refresh");
        phaseSeconds_ = 0;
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
    // The way the trailer faces, from its axle to its kingpin; the truck has to stand ahead of it,
    // facing the same way.
    const Vector2 forward = glm::normalize(kingpin - axle);
    if (legs_.empty()) {
        const Vector2 offset = Axle() - kingpin;
        const float along = glm::dot(offset, forward);
        const float lateral = std::abs(offset.x * forward.y - offset.y * forward.x);
        // In line means less than 1.5 m to the side, within about 11 degrees of the trailer's
        // direction and more than 5 m ahead of the kingpin.
        if (lateral < 1.5f && glm::dot(HeadingOf(rig_.truckYaw), forward) > 0.98f &&
            along > kCoupleRunUp * 0.5f) {
            // In line: straight back under the kingpin, the fifth wheel a little past it.
            const float back = along + rig_.hitchOffset + 2;
            // The path starts on the trailer's centre line level with the truck, not at the truck
            // itself, so pursuit takes out the remaining sideways error while backing. With along
            // at 20 and a hitchOffset of 0.5 it is 22.5 m long.
            legs_.push_back(
                {RoutePath(Straight(kingpin + forward * along, -forward, back)), true, 3, {}});
            return Enter(Phase::BackUnder);
        }
        // Counts plans, not couplings: a line-up that backs first and then drives forward uses two
        // of the twelve. StepCollect starts the count again for the next job.
        if (++coupleAttempts_ > 12) return Fail("cannot line up in front of the trailer");
        // Half sizes: with 8 m from kingpin to axle the box reaches 6.5 m each way from its
        // centre, 2.5 m past both points. PlanManoeuvre keeps the truck's path clear of it.
        const GroundBox body{
            (kingpin + axle) * 0.5f, forward, {1.4f, glm::distance(kingpin, axle) * 0.5f + 2.5f}};
        // Pull up well beyond the run-up, so the last metres before backing are straight.
        const GroundPose lineUp{kingpin + forward * (kCoupleRunUp + 10), forward};
        if (!PlanManoeuvre(lineUp, kYardKmh, &body)) return Fail("no way to the trailer");
    }
    FollowLegs(1.0f / 60.0f);
}

void Autopilot::StepBackUnder() {
    if (Shown("UI/Controls/ConnectTrailer")) {
        driver_.Drive(Hold(), rig_);
        // The couple button alone is not enough; the truck must stand before Couple clicks it.
        if (std::abs(rig_.speedKmh) < 0.2f) {
            ClearLegs();
            Enter(Phase::Couple);
        }
        return;
    }
    // True also after a lost leg, because FollowLegs empties the queue then and waits for the
    // truck to stand.
    if (FollowLegs(1.0f / 60.0f)) {
        // Backed the whole run-up without the couple button: line up again.
        ClearLegs();
        Enter(Phase::ToTrailer);
    }
}

void Autopilot::SignalAndCruise(float s, float targetKmh) {
    const RoutePath& path = route_.path;
    const size_t here = path.PieceAt(s);
    const size_t ahead = path.PieceAt(s + 90);
    // Each junction piece is judged once, 90 m ahead. signalledPiece_ is set even when the route
    // goes straight on, so the turn is not worked out again in every frame.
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
        // The indicator goes off after the piece has been entered and left again. Without
        // inSignalled_ it would be cancelled on the approach, where the truck is not yet on that
        // piece.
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
    // The gaps between on and off keep it from flickering. At 70 km/h it goes on with the target
    // within 3, the road ahead above 68 and traffic above 95; it drops with the target below 65 or
    // traffic below 75.
    if (!truck->isCCOn && cruiseCooldown_ <= 0 && route_.IsRoad(s) && kmh > 60 &&
        std::abs(targetKmh - kmh) < 3 && slowest > kmh - 2 && traffic > kmh + 25) {
        driver_.Click(Control::CruiseControl);
        // One click switches both ways, so a second one before isCCOn has changed would undo the
        // first; the pause of 5 s prevents that.
        cruiseCooldown_ = 5;
    } else if (truck->isCCOn &&
               // A bend or a car ahead drops it at once: held, it would keep the brakes off.
               (targetKmh < kmh - 5 || traffic < kmh + 5 ||
                (cruiseCooldown_ <= 0 && !route_.IsRoad(s)))) {
        driver_.Click(Control::CruiseControl);
        cruiseCooldown_ = 5;
    }
}

void Autopilot::StepDrive(float dt) {
    if (Shown("UI/Autopark") || Shown("UI/JobDone")) {
        ClearLegs();
        return Enter(Phase::Park);
    }
    // Queued legs come before the road: the bend onto the route, backing off after a knock, and
    // the ways into and out of a station. While one runs, roadS_ stands still, and FindRoad sets
    // it again afterwards.
    if (!legs_.empty()) {
        FollowLegs(dt);
        if (stuckSeconds_ > 3) ClearLegs();  // could not back off either: try the road again
        // The way into the station is done, so the stop comes before any return to the road.
        if (legs_.empty() && serviceStopPending_) {
            serviceStopPending_ = false;
            return Enter(Phase::Service);
        }
        if (legs_.empty()) {
            onRoad_ = true;
            SetIndicator(0);
            if (!FindRoad(rejoinS_)) return Fail("lost the road");
        }
        return;
    }
    if (!onRoad_) {
        // From the coupling spot onto the route, a bend that meets it past the gate.
        roadLeg_ = {route_.path, false, kRoadKmh,
                    PlanSpeeds(route_.path, kRoadKmh / 3.6f, kLateral, kBraking)};
        const float start = route_.path.Project(Axle(), 0, 60);
        // The nearest meeting point whose bend is no tighter than 14 m is taken, driven at 12
        // km/h. With start at 5 the first try meets the route at 35 m. If none fits, the truck
        // follows the route directly.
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
    // Asked once for a need: a station found is kept until the turn-off, and serviced_ ends the
    // search for this job where there is none.
    if (!serviced_ && !station_ && (Fuel() < kLowFuel || Condition() < kLowCondition)) {
        station_ = StationAhead(roadS_);
        // None on this route: the next job's may have one.
        serviced_ = !station_;
        if (station_ && Tracing()) {
            std::printf("autopilot:   stopping at %s, %.0f m on\n", station_->name.c_str(),
                        double(station_->along - roadS_));
        }
    }
    if (station_ && roadS_ > station_->along - kTurnOff && TurnIntoStation()) return;
    // Eased in and out, as a hand on the wheel would.
    const float dodge = OncomingDodge();
    // Out at 2 m/s and back at 1 m/s: a full dodge of 3 m takes 1.5 s to build and 3 s to fade.
    dodge_ += std::clamp(dodge - dodge_, -1.0f * dt, 2.0f * dt);
    bool ended = false;
    DriveCommand command = Follow(roadLeg_, roadS_, ended);
    // Pushed off the line (a knock, a swerve): find our place on it again before going on.
    if (lost_) {
        lost_ = false;
        if (!FindRoad(roadS_)) return Fail("lost the road");
    }
    // Stuck against something (a car, a kerb): back off a few metres and go on, as a driver
    // would after a knock.
    if (command.gas > 0.5f && std::abs(rig_.speedKmh) < 1) {
        stuckSeconds_ += dt;
    } else {
        stuckSeconds_ = 0;
    }
    if (stuckSeconds_ > 3) {
        stuckSeconds_ = 0;
        if (++knocks_ > 20) return Fail("stuck on the road");
        if (Tracing()) std::printf("autopilot:   stuck at s %.0f, backing off\n", double(roadS_));
        const Vector2 back = -HeadingOf(rig_.truckYaw);
        legs_.push_back({RoutePath(Straight(Axle(), back, 8)), true, kReverseKmh, {}});
        // A guess for FindRoad to search around after backing 8 m; the exact place comes from the
        // projection.
        rejoinS_ = std::max(0.0f, roadS_ - 20);
        onRoad_ = true;
        return;
    }
    const float targetKmh = roadLeg_.speeds.At(roadS_) * 3.6f;
    SignalAndCruise(roadS_, std::min(targetKmh, TrafficLimit(rig_.speedKmh)));
    GameObject* player = GameObject::FindWithTag("Player");
    const VehicleController* truck = player ? player->GetComponent<VehicleController>() : nullptr;
    if (truck && truck->isCCOn) {
        command.gas = 0;  // the cruise control holds the speed
        command.brake = 0;
    }
    Steer(command);
    driver_.Drive(command, rig_);
    if (Tracing() &&
        std::fmod(phaseSeconds_, (roadS_ > 4250 && roadS_ < 4300) ? 0.5f : 5.0f) < dt) {
        std::printf(
            "autopilot:   road s %.0f / %.0f at (%.1f, %.1f) v %.1f want %.1f steer %.2f "
            "gas %.2f brake %.2f cc %d fuel %.2f\n",
            double(roadS_), double(route_.path.length()), double(rig_.truckPosition.x),
            double(rig_.truckPosition.z), double(rig_.speedKmh), double(targetKmh),
            double(command.steer), double(command.gas), double(command.brake),
            truck && truck->isCCOn ? 1 : 0, double(Fuel()));
        {
            const Vector2 on = route_.path.At(roadS_), way = route_.path.DirectionAt(roadS_);
            const Vector2 d = Axle() - on;
            std::printf(
                "autopilot:     traffic %.1f trailer yaw %.0f off path %.2f (right +) path (%.1f, "
                "%.1f) way (%.2f, %.2f) piece %s\n",
                double(TrafficLimit(rig_.speedKmh)), double(rig_.trailerYaw * kRadToDeg),
                double(d.x * way.y - d.y * way.x), double(on.x), double(on.y), double(way.x),
                double(way.y), route_.pieceNames[route_.path.PieceAt(roadS_)].c_str());
        }
        if (GameObject* c = GameObject::Find(TrafficSpawner::kContainerName)) {
            for (Transform* child : c->transform().children()) {
                const Vector2 d = Flat(child->position()) - Axle();
                if (glm::length(d) > 60 || !child->gameObject().activeInHierarchy()) continue;
                const Vector3 f = child->rotation() * kForward;
                std::printf("autopilot:       car %s at %.1f, %.1f facing %.2f, %.2f\n",
                            child->gameObject().name.c_str(), double(d.x), double(d.y), double(f.x),
                            double(f.z));
            }
        }
    }
    // Arrival is noticed by the prompts at the top of this step, so reaching the end of the path
    // means that none appeared.
    if (ended) Fail("the route ended before the destination's depot");
}

std::optional<Autopilot::Station> Autopilot::StationAhead(float s) const {
    GameObject* services = GameObject::Find("Areas/Services");
    if (!services) return std::nullopt;
    // Fuel goes first when both are low.
    const char* kind = Fuel() < kLowFuel ? "Gas" : "Repair";
    std::optional<Station> nearest;
    for (Transform* child : services->transform().children()) {
        const std::string& name = child->gameObject().name;
        if (name.rfind(kind, 0) != 0) continue;
        const Vector2 at = Flat(child->position());
        if (glm::distance(at, route_.path.At(s)) > kStationReach) continue;
        const Vector3 f = child->rotation() * kForward;
        const GroundPose pose{at, glm::normalize(Vector2(f.x, f.z))};
        // Far enough on to turn off at ease.
        const auto detour = PlanServiceDetour(route_.path, s + kTurnOff, pose);
        // The station is compared by its place along the route, not by straight distance. One that
        // no detour can reach is passed over.
        if (!detour || (nearest && detour->along > nearest->along)) continue;
        nearest = Station{name, pose, detour->along};
    }
    return nearest;
}

bool Autopilot::TurnIntoStation() {
    // Copied before the reset, which would leave a reference with nothing behind it.
    const Station station = *station_;
    station_.reset();
    // Planned again from where the truck is now. If it no longer works out, serviced_ stops
    // further tries in this job and the truck stays on the road.
    const auto detour = PlanServiceDetour(route_.path, roadS_, station.pose);
    if (!detour) {
        serviced_ = true;
        return false;
    }
    // The way in is driven with gas and brake, which the cruise control would hold back.
    CruiseOff();
    SetIndicator(1);
    ClearLegs();
    RoutePath in(detour->in);
    SpeedPlan speeds = PlanSpeeds(in, kRoadKmh / 3.6f, kLateral, kBraking);
    legs_.push_back({std::move(in), false, kRoadKmh, std::move(speeds)});
    // Out past the rejoin, so the speeds plan on into the lane instead of stopping there.
    std::vector<Vector2> out = detour->out;
    // The length before the road is added, used as handBack. With a way out of 60 m the leg hands
    // over at 60, though its path runs on for up to 195 m along the route.
    const float back = RoutePath(out).length();
    for (float s = detour->rejoin + 5; s < detour->rejoin + 200; s += 5) {
        out.push_back(route_.path.At(s));
    }
    RoutePath way(std::move(out));
    SpeedPlan outSpeeds = PlanSpeeds(way, kRoadKmh / 3.6f, kLateral, kBraking);
    serviceBack_ = {std::move(way), false, kRoadKmh, std::move(outSpeeds), back};
    rejoinS_ = detour->rejoin;
    serviceName_ = station.name;
    onRoad_ = false;
    serviceStopPending_ = true;
    return true;
}

bool Autopilot::FindRoad(float near) {
    // Starts 200 m before the guess, but not below 0, and covers 400 m. Searching the whole route
    // could match another stretch that passes close by. More than 40 m away counts as not found.
    roadS_ = route_.path.Project(Axle(), std::max(0.0f, near - 200), 400);
    return glm::distance(route_.path.At(roadS_), Axle()) < 40;
}

// A click switches its own side on or off, so going from right to left takes one click for each.
// The last line sets a piece number that matches none, so the next junction is judged afresh.
void Autopilot::SetIndicator(int side) {
    if (indicator_ == side) return;
    if (indicator_ != 0)
        driver_.Click(indicator_ > 0 ? Control::IndicatorRight : Control::IndicatorLeft);
    if (side != 0) driver_.Click(side > 0 ? Control::IndicatorRight : Control::IndicatorLeft);
    indicator_ = side;
    signalledPiece_ = static_cast<size_t>(-1);
}

void Autopilot::CruiseOff() {
    GameObject* player = GameObject::FindWithTag("Player");
    const VehicleController* truck = player ? player->GetComponent<VehicleController>() : nullptr;
    if (truck && truck->isCCOn) driver_.Click(Control::CruiseControl);
}

void Autopilot::StepService() {
    driver_.Drive(Hold(), rig_);
    const bool fuel = serviceName_.rfind("Gas", 0) == 0;
    const float gauge = fuel ? Fuel() : Condition();
    // A price below 0 means not yet paid. The first visits wait for the offer and pay; later ones
    // wait for the panel to close and then report.
    if (servicePrice_ < 0) {
        SetIndicator(0);
        if (Shown("UI/RepairGas/Bg/Pay") && std::abs(rig_.speedKmh) < 0.3f) {
            // Paid at the price the offer shows, as a player does.
            servicePrice_ = JobLedger::NumberIn(TextOf("UI/RepairGas/Bg/Pay/Text"));
            serviceBefore_ = gauge;
            Tap("UI/RepairGas/Bg/Pay");
            return;
        }
        // The 5 s run from entering the phase and cover both waits; payment does not restart them.
        if (phaseSeconds_ < kOfferWait) return;
    } else if (Shown("UI/RepairGas") && phaseSeconds_ < kOfferWait) {
        return;
    }
    char line[160];
    if (servicePrice_ >= 0) {
        servicesPaid_ += servicePrice_;
        std::snprintf(line, sizeof line, "service: %s, paid %.0f, %s %.0f %% -> %.0f %%",
                      serviceName_.c_str(), double(servicePrice_), fuel ? "fuel" : "condition",
                      double(serviceBefore_ * 100), double(gauge * 100));
    } else {
        std::snprintf(line, sizeof line, "service: %s, no offer; driving on", serviceName_.c_str());
    }
    if (options_.print) options_.print(line);
    servicePrice_ = -1;
    ClearLegs();
    // Queued before Drive is entered, so StepDrive takes the way out first and joins the road at
    // rejoinS_.
    legs_.push_back(serviceBack_);
    SetIndicator(-1);
    // If the other gauge is still low, or no offer came, StepDrive looks for a further station on
    // this route.
    serviced_ = Fuel() >= kLowFuel && Condition() >= kLowCondition;
    Enter(Phase::Drive);
}

void Autopilot::StepPark(float dt) {
    if (Shown("UI/JobDone/Panel/Continue")) {
        driver_.Drive(Hold(), rig_);
        return Enter(Phase::Collect);
    }
    // Begin runs once for each job; StepCollect clears the flag when the pay is done.
    if (!parking_) {
        park_.Begin(rig_, LookAtSpot());
        parking_ = true;
        if (Tracing()) std::printf("autopilot:   parking begins\n");
    }
    if (park_.state() == ParkManoeuvre::State::Driving) {
        driver_.Drive(park_.Step(rig_, dt), rig_);
        return;
    }
    // Backed in as far as the manoeuvre could; the prompt's auto-park does the rest.
    if (!parkReported_ && park_.wantsAutoPark()) {
        parkReported_ = true;
        std::printf("autopilot: parking by the prompt's button (%s)\n", park_.failure().c_str());
    }
    driver_.Drive(Hold(), rig_);
    // The manoeuvre is over, so the truck is held, and the button is tapped only once it stands.
    if (std::abs(rig_.speedKmh) < 0.5f && Shown(ParkManoeuvre::kAutoParkButton)) {
        Tap(ParkManoeuvre::kAutoParkButton);
    }
}

void Autopilot::StepCollect() {
    driver_.Drive(Hold(), rig_);
    const std::string panel = "UI/JobDone/Panel/";
    // Reached in two ways: before the tap below the panel is read, and after it this branch waits
    // for 3 s on the clock before the next job or the end.
    if (!Shown(panel + "Continue")) {
        if (phaseSeconds_ < 3) return;
        // The pay is collected; on to the next job once the game runs at full speed again.
        parking_ = parkReported_ = false;
        // The ledger already holds the job just paid, so with jobs set to 2 the run ends after the
        // second.
        if (static_cast<int>(ledger_.jobs().size()) >= options_.jobs) return Enter(Phase::Done);
        ClearLegs();
        onRoad_ = false;
        coupleAttempts_ = 0;
        return Enter(Phase::ToBoard);
    }
    if (phaseSeconds_ < 0.5f) return;
    // All figures are taken before Continue is tapped, since they are read off the panel that the
    // tap closes.
    job_.km = static_cast<int>(JobLedger::NumberIn(TextOf(panel + "Top/Dist/Text")));
    job_.pay = JobLedger::NumberIn(TextOf(panel + "Content/Total"));
    job_.time = TextOf(panel + "Top/Time/Text");
    job_.damage = TextOf(panel + "Content/Damage");
    job_.autoParked = TextOf(panel + "Content/Park") == "-";
    ledger_.Add(job_);
    if (options_.print) options_.print(JobLedger::Line(ledger_.jobs().size(), job_));
    job_ = {};
    Tap(panel + "Continue");
    // The wait of 3 s counts from the tap, not from when the panel came up.
    phaseSeconds_ = 0;
}

}  // namespace lh::app
