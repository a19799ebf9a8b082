#include "app/longhaul/autopilot/route_reader.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "platform/spline/spline.hpp"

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
    return route;
}

}  // namespace lh::app
