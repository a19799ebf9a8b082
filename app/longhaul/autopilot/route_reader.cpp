#include "app/longhaul/autopilot/route_reader.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_road.hpp"

namespace lh::app {
namespace {

constexpr float kSampleMetres = 4;
constexpr float kWidestJoin = 8;  // pieces meet at their ends; wider is a broken route

std::vector<Vector2> Sample(const Spline& spline) {
    const int n = std::max(2, static_cast<int>(spline.length() / kSampleMetres));
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const Vector3 p = spline.GetWorldPosition(static_cast<float>(i) / static_cast<float>(n));
        points.push_back({p.x, p.z});
    }
    return points;
}

// A traffic road with the box its curve stays in, to skip the far ones quickly.
struct Lanes {
    const TrafficRoad* road;
    Vector2 low, high;
};

std::vector<Lanes> RoadsOfTheMap() {
    std::vector<Lanes> roads;
    GameObject* map = GameObject::Find("Map");
    if (!map) return roads;
    for (const TrafficRoad* road : map->GetComponentsInChildren<TrafficRoad>(true)) {
        const Spline* spline = road->spline();
        if (!spline || spline->length() <= 0 || road->laneCount() == 0) continue;
        Lanes lanes{road, Vector2(1e9f), Vector2(-1e9f)};
        for (int i = 0; i <= 64; ++i) {
            const Vector3 p = spline->GetWorldPosition(static_cast<float>(i) / 64);
            lanes.low = glm::min(lanes.low, Vector2(p.x, p.z));
            lanes.high = glm::max(lanes.high, Vector2(p.x, p.z));
        }
        roads.push_back(lanes);
    }
    return roads;
}

// The route template draws each road with few points; the lanes the traffic drives (and the
// road under them) follow the road's own curve. Each point of the route moves onto the
// nearest lane going its way, where one is near; ramps and yards keep the template's line.
std::vector<Vector2> OntoTheLanes(const std::vector<Vector2>& points) {
    constexpr float kReach = 12;
    const std::vector<Lanes> roads = RoadsOfTheMap();
    std::vector<Vector2> out = points;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 p = points[i];
        const Vector2 a = points[i > 0 ? i - 1 : i], b = points[i + 1 < points.size() ? i + 1 : i];
        if (glm::distance(a, b) < 1e-3f) continue;
        const Vector2 way = glm::normalize(b - a);
        float best = kReach;
        for (const Lanes& lanes : roads) {
            if (p.x < lanes.low.x - 40 || p.y < lanes.low.y - 40 || p.x > lanes.high.x + 40 ||
                p.y > lanes.high.y + 40) {
                continue;
            }
            const Spline* spline = lanes.road->spline();
            const float along = spline->NearestParameterWorld({p.x, 0, p.y}) * spline->length();
            for (int lane = 0; lane < lanes.road->laneCount(); ++lane) {
                Vector3 at;
                Quaternion facing;
                lanes.road->LanePose(lane, along, at, facing);
                const Vector3 f = facing * kForward;
                if (glm::dot(glm::normalize(Vector2(f.x, f.z)), way) < 0.9f) continue;
                const float d = glm::distance(Vector2(at.x, at.z), p);
                if (d < best) {
                    best = d;
                    out[i] = {at.x, at.z};
                }
            }
        }
    }
    // Where the route goes from a ramp onto a lane the move starts at once: ease the moves
    // along the route, so the line bends over some twenty metres instead.
    std::vector<Vector2> moves(points.size(), Vector2(0));
    for (size_t i = 0; i < points.size(); ++i) moves[i] = out[i] - points[i];
    constexpr int kEase = 6;
    for (size_t i = 0; i < points.size(); ++i) {
        Vector2 sum(0);
        int n = 0;
        for (int k = -kEase; k <= kEase; ++k) {
            const auto j = static_cast<std::ptrdiff_t>(i) + k;
            if (j < 0 || j >= static_cast<std::ptrdiff_t>(points.size())) continue;
            sum += moves[static_cast<size_t>(j)];
            ++n;
        }
        out[i] = points[i] + sum / static_cast<float>(n);
    }
    return out;
}

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

}  // namespace

bool ReadRoute::IsJunction(float s) const {
    const size_t piece = path.PieceAt(s);
    return piece < pieceNames.size() && StartsWith(pieceNames[piece], "Junction");
}

bool ReadRoute::IsRoad(float s) const {
    const size_t piece = path.PieceAt(s);
    return piece < pieceNames.size() && StartsWith(pieceNames[piece], "Road");
}

ReadRoute ReadJobRoute(const Vector2& from) {
    ReadRoute route;
    GameObject* root = GameObject::Find("NavigationPath");
    if (!root) {
        route.problems.push_back("no route is shown");
        return route;
    }
    std::vector<std::vector<Vector2>> pieces;
    // The exit piece first: the chain starts from it.
    for (Transform* child : root->transform().children()) {
        const Spline* spline = child->gameObject().GetComponent<Spline>();
        if (!spline || spline->controlPointCount() < 2) continue;
        const std::string& name = child->gameObject().name;
        const bool exit = name.find("Exit") != std::string::npos;
        auto at = exit ? pieces.begin() : pieces.end();
        auto names = exit ? route.pieceNames.begin() : route.pieceNames.end();
        pieces.insert(at, Sample(*spline));
        route.pieceNames.insert(names, name);
    }
    if (pieces.empty()) {
        route.problems.push_back("the route has no pieces");
        return route;
    }
    route.path = RoutePath::Chain(pieces, from, kWidestJoin, route.problems);
    route.path = route.path.WithPoints(OntoTheLanes(route.path.points()));
    return route;
}

}  // namespace lh::app
