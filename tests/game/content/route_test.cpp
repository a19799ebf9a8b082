#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/instantiate.hpp"
#include "engine/physics/collider.hpp"
#include "game/garage/custom.hpp"
#include "game/scene/navigation_path.hpp"
#include "platform/spline/spline.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {
namespace {

// A route piece as the truck drives it: from where it is picked up to where it is left.
struct Leg {
    std::string name;
    Vector3 start;
    Vector3 end;
};

// Pieces run against the driving direction when their arrows say so or they enter a city.
bool Reversed(const GameObject& piece) {
    std::string lower = piece.name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    auto* nav = piece.GetComponent<NavigationPath>();
    return (nav && !nav->IsArrowsStraight) || lower.find("enter") != std::string::npos;
}

Leg LegOf(const GameObject& piece) {
    const Transform& t = piece.transform();
    Vector3 first = t.GetChild(0)->position();
    Vector3 last = t.GetChild(t.childCount() - 1)->position();
    if (Reversed(piece)) std::swap(first, last);
    return {piece.name, first, last};
}

bool Inside(const GameObject& area, const Vector3& world) {
    auto* box = area.GetComponent<BoxCollider>();
    const Vector3 local = area.transform().InverseTransformPoint(world) - box->center();
    return glm::all(glm::lessThanEqual(glm::abs(local), box->size() * 0.5f));
}

class Routes : public ContentFixture {
  protected:
    Routes() {
        mainRoots = LoadScene("Main");
        navigation = Resources::Load("Navigation");
    }

    // The route object the scene controller builds for a job from `from` to `to`: the
    // origin's exit, the destination's entry and every road and junction piece that lists
    // the pair, copied under "NavigationPath" turned over and lowered as the game does.
    GameObject* BuildRoute(Custom::Cities from, Custom::Cities to) {
        GameObject* route = Make("NavigationPath");
        route->transform().SetLocalRotation(Euler(180, 0, 0));
        route->transform().SetLocalPosition({0, -2, 0});
        const std::string a(Custom::CityName(from));
        const std::string b(Custom::CityName(to));
        Transform& root = navigation->root().transform();
        Instantiate(root.Find("City/" + a + "Exit")->gameObject(), &route->transform());
        Instantiate(root.Find("City/" + b + "Enter")->gameObject(), &route->transform());
        for (const char* group : {"Roads", "Junction"}) {
            for (Transform* piece : root.Find(group)->children()) {
                auto* nav = piece->gameObject().GetComponent<NavigationPath>();
                if (nav && nav->Serves(from, to)) {
                    Instantiate(piece->gameObject(), &route->transform());
                }
            }
        }
        return route;
    }

    std::vector<GameObject*> mainRoots;
    std::shared_ptr<Prefab> navigation;
};

TEST_F(Routes, EveryCityPairJoinsUpFromExitToEntry) {
    ASSERT_NE(navigation, nullptr);
    constexpr float kGap = 0.5f;  // world units between the end of one piece and the next
    for (int i = 0; i < Custom::kCityCount; ++i) {
        for (int j = 0; j < Custom::kCityCount; ++j) {
            if (i == j) continue;
            const auto from = static_cast<Custom::Cities>(i);
            const auto to = static_cast<Custom::Cities>(j);
            const std::string a(Custom::CityName(from));
            const std::string b(Custom::CityName(to));
            SCOPED_TRACE(a + " to " + b);
            GameObject* route = BuildRoute(from, to);
            std::vector<Leg> legs;
            for (Transform* piece : route->transform().children()) {
                ASSERT_GE(piece->childCount(), 2u) << piece->gameObject().name;
                const std::string& name = piece->gameObject().name;
                // Names go into the saved progress record and must count towards it.
                EXPECT_EQ(name.find_first_of("-:|"), std::string::npos) << name;
                legs.push_back(LegOf(piece->gameObject()));
            }
            ASSERT_GE(legs.size(), 4u) << "no road piece lists this pair";

            // Walk from the exit: each next piece starts where the last one ended.
            Leg current = legs.front();
            ASSERT_EQ(current.name, a + "Exit(Clone)");
            EXPECT_TRUE(Inside(*FindIn(mainRoots, "Areas/DeliverAreas/" + a), current.start));
            std::vector<bool> used(legs.size(), false);
            used[0] = true;
            size_t walked = 1;
            while (current.name != b + "Enter(Clone)") {
                size_t next = legs.size();
                for (size_t k = 0; k < legs.size(); ++k) {
                    if (!used[k] && glm::distance(legs[k].start, current.end) < kGap) next = k;
                }
                ASSERT_LT(next, legs.size()) << "the route breaks after " << current.name;
                used[next] = true;
                current = legs[next];
                ++walked;
            }
            EXPECT_EQ(walked, legs.size()) << "pieces off the route";
            EXPECT_TRUE(Inside(*FindIn(mainRoots, "Areas/DeliverAreas/" + b), current.end));
            Destroy(route);
            Step();
        }
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(Routes, RoadPiecesHaveSplinesOfTheirLength) {
    ASSERT_NE(navigation, nullptr);
    for (const char* group : {"City", "Roads", "Junction"}) {
        for (Transform* piece : navigation->root().transform().Find(group)->children()) {
            auto* spline = piece->gameObject().GetComponent<Spline>();
            ASSERT_NE(spline, nullptr) << piece->gameObject().name;
            EXPECT_GT(spline->length(), 1.0f) << piece->gameObject().name;
            EXPECT_EQ(spline->controlPointCount(), piece->childCount());
        }
    }
    // Both directions of a road are separate pieces, one drawn against its direction.
    Transform* roads = navigation->root().transform().Find("Roads");
    int straight = 0;
    for (Transform* piece : roads->children()) {
        straight += piece->gameObject().GetComponent<NavigationPath>()->IsArrowsStraight;
    }
    EXPECT_EQ(static_cast<size_t>(straight) * 2, roads->childCount());
}

}  // namespace
}  // namespace lh::test
