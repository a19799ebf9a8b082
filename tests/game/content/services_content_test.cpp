// The service stations and road assistance as the driving scene authors them.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/ui/button.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/condition/rescue_menu_button.hpp"
#include "game/condition/rescue_truck.hpp"
#include "game/condition/road_service.hpp"
#include "game/condition/video_button.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {
namespace {

// The whole scene is loaded in the constructor, and gtest builds a new fixture for each test, so
// the tests here don't share loaded objects. `roots` holds the scene's top objects, from which the
// paths are looked up.
class ServicesContent : public ContentFixture {
  protected:
    ServicesContent() : roots(LoadScene("Main")) {}
    // The object named `name` somewhere under `root`.
    static GameObject* Under(GameObject* root, const std::string& name) {
        // A null root gives null, so a failed lookup of the map ends in the caller's ASSERT_NE and
        // not in a null dereference here.
        if (!root) return nullptr;
        // Depth first: a child is compared before its own subtree is searched, and the first match
        // wins. The root's own name is not compared.
        for (Transform* child : root->transform().children()) {
            if (child->gameObject().name == name) return &child->gameObject();
            if (GameObject* found = Under(&child->gameObject(), name)) return found;
        }
        return nullptr;
    }
    std::vector<GameObject*> roots;
};

TEST_F(ServicesContent, EveryStationIsSignedBeforeItsTurnOffLitAndOnTheMenuMap) {
    GameObject* services = FindIn(roots, "Areas/Services");
    ASSERT_NE(services, nullptr);
    EXPECT_NE(services->GetComponent<RoadService>(), nullptr);
    // An empty list would let the loop below pass without having checked a station.
    ASSERT_GT(services->transform().childCount(), 0u);
    GameObject* map = FindIn(roots, "Map");
    for (Transform* zone : services->transform().children()) {
        const std::string name = zone->gameObject().name;
        SCOPED_TRACE(name);
        auto* station = zone->gameObject().GetComponent<RepairAndGas>();
        ASSERT_NE(station, nullptr);
        EXPECT_TRUE(station->Type == "Gas" || station->Type == "Repair");
        EXPECT_GT(station->price, 0);

        // The trigger zone and its visible station are separate objects tied by name alone, so
        // renaming one without the other fails here.
        GameObject* look = Under(map, name);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(glm::distance(look->transform().position(), zone->position()), 0);
        auto* light = ComponentUnderPath<MeshRenderer>(look, "Light");
        ASSERT_NE(light, nullptr);
        ASSERT_NE(light->sharedMaterial()->shader(), nullptr);
        EXPECT_GT(light->sharedMaterial()->GetFloat("_NightEmission"), 0);  // glows at night

        // The sign stands beside the road, a few hundred metres ahead of the turn-off as the
        // traffic comes.
        GameObject* sign = Under(map, name + "Sign");
        ASSERT_NE(sign, nullptr);
        // The dot product is the distance to the station along the sign's forward axis, and the
        // length is the straight distance. A station 300 ahead and 40 aside gives 300 and about
        // 303 and passes; the same sign turned round gives -300 and fails.
        const Vector3 ahead = zone->position() - sign->transform().position();
        const Vector3 facing = sign->transform().rotation() * Vector3(0, 0, 1);
        EXPECT_GT(glm::dot(ahead, facing), 150);
        EXPECT_LT(glm::length(ahead), 400);

        EXPECT_NE(FindIn(roots, "Assets/MenuNavigation/Services/" + name), nullptr);
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(ServicesContent, TheOffersAndTheRescueMenuAreWired) {
    EXPECT_NE(FindIn(roots, "UI/RescueMenu")->GetComponent<RescueTruck>(), nullptr);
    for (const char* watch : {"UI/RepairGas/Bg/Watch", "UI/RescueMenu/Window/Video"}) {
        GameObject* button = FindIn(roots, watch);
        ASSERT_NE(button, nullptr) << watch;
        EXPECT_NE(button->GetComponent<VideoButton>(), nullptr) << watch;
    }
    struct Action {
        const char* path;
        const char* action;
    };
    for (const Action& a :
         {Action{"UI/DashBoard/Tow Button", "ShowUI"}, Action{"UI/RescueMenu/Window/Yes", "Pay"},
          Action{"UI/RescueMenu/Window/No", "HideUI"}}) {
        // Each button needs the binding with its action text and also a Button beside it.
        GameObject* button = FindIn(roots, a.path);
        ASSERT_NE(button, nullptr) << a.path;
        auto* binding = button->GetComponent<RescueMenuButton>();
        ASSERT_NE(binding, nullptr) << a.path;
        EXPECT_EQ(binding->action, a.action);
        EXPECT_NE(button->GetComponent<Button>(), nullptr) << a.path;
    }
}

}  // namespace
}  // namespace lh::test
