/*
 * Checks the real content directory against what the game's code expects of it. Scenes are built
 * into the fixture and models are loaded as resources; the tests then walk the object trees by
 * path and check components, tags, layers, materials and catalogue values. The lists of cities,
 * trucks and trailers come from the game's own code, so content that lacks an entry fails here.
 * Error lines logged while loading are collected by the fixture, and many tests report them at the
 * end, after the loads that could have caused them. Helpers near the top resolve paths, and others
 * further down check meshes and renderers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/core/layers.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "game/common/scene_paths.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/environment/mirror_camera.hpp"
#include "game/environment/navigation_camera.hpp"
#include "game/environment/splat_change.hpp"
#include "game/environment/tunnel_enter_exit.hpp"
#include "game/garage/truck_list.hpp"
#include "game/jobs/deliver_area.hpp"
#include "game/jobs/load_map.hpp"
#include "game/jobs/open_job_list.hpp"
#include "game/jobs/park_spot.hpp"
#include "game/jobs/set_city.hpp"
#include "game/scene/navigation_path.hpp"
#include "game/start/move_road.hpp"
#include "platform/effects/rain_effect.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/spline/spline.hpp"
#include "platform/spline/spline_controller.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {
namespace {

// References to the function-local lists, which are built on first use, so no copy is made and the
// order stays that of the catalogue.
const std::vector<std::string>& kTrucks = TruckMakes();
const std::vector<std::string>& kTrailers = TrailerKinds();

// Every name the game's code looks up in the content: scene paths in a scene, child paths
// in a resource, and the resources themselves.
struct Lookup {
    std::string where;  // "Main", "Welcome" or "resource:<path>"
    std::string path;   // "" for the resource itself
};

// Builds the table without loading anything, so a failed lookup can be reported by its place and
// path. A name that the code starts to look up is covered once it is added here.
std::vector<Lookup> NamedLookups() {
    std::vector<Lookup> t;
    auto main = [&](const std::string& p) { t.push_back({"Main", p}); };
    for (const char* p :
         // "Truck/Camera/TrafficSpawner" moves under the spawned truck at start-up (below).
         {"Truck", "Truck/Camera", "Map", "Map/Cities", "Map/LoadMap", "Areas", "Areas/SpawnPoints",
          "Assets/Ads/Banner", "Assets/Sky Dome/Light", "Assets/Sky Dome/Lightning",
          "Assets/Sky Dome/Lightning/1", "Assets/Sky Dome/Lightning/2", "Assets/Rain/Ligtning",
          "Assets/MenuNavigation/Canvas/Pins", "Assets/MenuNavigation/Tractor/Shadow",
          "Assets/TruckDetail", "Assets/TruckDetail/Camera", "UI"}) {
        main(p);
    }
    // The objects that several parts of the code share, in the scene each names.
    for (const auto& entry : scene_paths::kAll) t.push_back({entry.scene, entry.path});
    // The paths come from the scene_paths helpers where there is one, so a change in naming there
    // is followed here. The loader's path is put together by hand from the city's name and "Load".
    for (const auto& c : CityNames()) {
        main(scene_paths::MapSection(c));
        main(scene_paths::MapSection(c) + "/Grass");
        main(scene_paths::JobBoardMarker(c));
        main("Map/LoadMap/" + c + "Load");
        main(scene_paths::CityZone(c));
        main(scene_paths::DeliverArea(c));
        main(scene_paths::DeliverArea(c) + "/ParkPoint");
        main(scene_paths::TrailerSpawn(c));
        main(scene_paths::TruckSpawn(c));
        main(scene_paths::MenuMapPin(c) + "/Image");
        main(scene_paths::MenuMapPin(c) + "/To");
    }
    for (const char* p : {"Bg", "Bg/RenderCam", "UI"}) t.push_back({"Welcome", p});

    // The empty path asks for the resource itself, so a truck that doesn't load is reported under
    // its own entry as well as under every child path below.
    for (const auto& truck : kTrucks) {
        const std::string r = "resource:Truck/" + truck;
        t.push_back({r, ""});
        for (const char* p : {"Chassis/Body",
                              "Chassis/Head",
                              "Chassis/Head/Interior",
                              "Chassis/Head/Interior/Interior",
                              "Chassis/Head/Interior/Wheel",
                              "Chassis/Head/Interior/Mirror/Sag",
                              "Chassis/Head/Interior/Wiper",
                              "Chassis/Head/Interior/Wiper/Wiper1",
                              "Chassis/Head/Interior/Wiper/Wiper2",
                              "Chassis/Head/Interior/Wiper/Rain",
                              "Chassis/Head/Interior/Wiper/Rain2",
                              "Chassis/Head/Interior/Canvas/RpmNeedle",
                              "Chassis/Head/Interior/Canvas/KmhNeedle",
                              "Chassis/Upgrade/Middle",
                              "Chassis/Upgrade/Bottom",
                              "Chassis/Head/Upgrade/Top",
                              "Chassis/Lights",
                              "Chassis/Lights/HeadLight",
                              "Chassis/Lights/HeadLight/Projector",
                              "Chassis/Lights/HeadLight/Head",
                              "Chassis/Lights/Brake",
                              "Chassis/Lights/IndicatorLeft",
                              "Chassis/Lights/IndicatorRight",
                              "Chassis/Lights/Reverse",
                              "Chassis/Shadow",
                              "CameraPos/1",
                              "COM",
                              "Sounds/Stick",
                              "Sounds/Reverse",
                              "Sounds/AirBrake",
                              "Sounds/BrakeOff",
                              "Sounds/Retarder",
                              "All Audio Sources",
                              "All Contact Particles",
                              "Wheel Colliders",
                              "Wheel Models",
                              "Static",
                              "Static/ConnectPoint",
                              "TrafficSpawner",
                              "PlayerTraffic"}) {
            t.push_back({r, p});
        }
    }
    for (const auto& trailer : kTrailers) {
        const std::string r = "resource:Trailer/" + trailer;
        t.push_back({r, ""});
        for (const char* p : {"Chassis", "Chassis/Body", "Chassis/Shadow", "Chassis/Lights/Brake",
                              "Chassis/Lights/Reverse", "Chassis/Lights/IndicatorLeft",
                              "Chassis/Lights/IndicatorRight", "Wheel Models", "Wheel Colliders",
                              "Static", "Static/ConnectPoint", "ConnectCollider"}) {
            t.push_back({r, p});
        }
    }
    // The child lookup covers the resource too, since a roof item that doesn't load also resolves
    // to null. The items in the next loop have no child to look for and are listed by themselves.
    for (const char* item : {"Top/1", "Top/2"}) {
        t.push_back({std::string("resource:Truck/Upgrade/") + item, "Light"});
    }
    for (const char* item :
         {"Middle/1", "Middle/2", "Middle/3", "Bottom/1", "Bottom/2", "Bottom/3"}) {
        t.push_back({std::string("resource:Truck/Upgrade/") + item, ""});
    }
    for (const char* p : {"City", "Roads", "Junction"}) t.push_back({"resource:Navigation", p});
    for (const auto& c : CityNames()) {
        t.push_back({"resource:Navigation", "City/" + c + "Exit"});
        t.push_back({"resource:Navigation", "City/" + c + "Enter"});
    }
    t.push_back({"resource:ParkSpot", ""});
    t.push_back({"resource:Tutorial", "Start/Page1/Shadow/Welcome"});
    return t;
}

// Holds the roots of the two scenes for path lookups. A test fills what it needs, either with
// LoadBoth or by assigning the result of LoadScene, before it calls FindIn or Resolve.
class Content : public ContentFixture {
  protected:
    // "Main" and "Welcome" are searched in roots already loaded, so the scenes must be loaded
    // first. For anything else the "resource:" prefix is cut off and the rest is loaded:
    // "resource:ParkSpot" asks for "ParkSpot". A missing resource and a missing child both give
    // null, and the caller tests for nothing more.
    GameObject* Resolve(const Lookup& l) {
        if (l.where == "Main" || l.where == "Welcome") {
            auto& roots = l.where == "Main" ? mainRoots : welcomeRoots;
            return FindIn(roots, l.path);
        }
        auto prefab = Resources::Load(l.where.substr(std::string("resource:").size()));
        if (!prefab) return nullptr;
        if (l.path.empty()) return &prefab->root();
        Transform* t = prefab->root().transform().Find(l.path);
        return t ? &t->gameObject() : nullptr;
    }

    // LoadScene builds into the fixture's current scene, so an empty scene is swapped in for the
    // second load and swapped out again. Afterwards the fixture's scene holds Main, which the
    // tests search by tag and type, and the start screen has a scene of its own.
    void LoadBoth() {
        mainRoots = LoadScene("Main");
        auto welcome = std::make_unique<Scene>("Welcome");
        std::swap(scene, welcome);
        welcomeRoots = LoadScene("Welcome");
        std::swap(scene, welcome);
        welcomeScene = std::move(welcome);
    }

    std::vector<GameObject*> mainRoots;
    std::vector<GameObject*> welcomeRoots;
    // Keeps the objects behind welcomeRoots alive. As a member of the derived class it is
    // destroyed before the fixture's destructor takes away the registry and the log sink.
    std::unique_ptr<Scene> welcomeScene;
};

TEST_F(Content, EveryNamedPathResolvesWithoutErrorLines) {
    LoadBoth();
    // Stops here if a scene didn't build, since otherwise every path in the table would be
    // reported as missing.
    ASSERT_FALSE(mainRoots.empty());
    ASSERT_FALSE(welcomeRoots.empty());
    for (const auto& lookup : NamedLookups()) {
        EXPECT_NE(Resolve(lookup), nullptr) << lookup.where << " -> " << lookup.path;
    }
    // Read after the lookups, because loading the resources can add error lines as well as
    // building the scenes.
    for (const auto& line : errors) ADD_FAILURE() << line;
    // The scene's traffic spawner has gone to ride on the player's truck.
    auto* spawner = scene->FindObjectOfType<TrafficSpawner>(true);
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(spawner->transform().parent(), nullptr);
    // Either a parent tagged Player is accepted, or one that sits directly under the scene's Truck
    // object. The parent's name is printed on failure to show where the spawner ended up.
    EXPECT_TRUE(spawner->transform().parent()->gameObject().CompareTag("Player") ||
                spawner->transform().parent()->parent() == &FindIn(mainRoots, "Truck")->transform())
        << spawner->transform().parent()->gameObject().name;
}

TEST_F(Content, TagsAndLayersTheGameLooksFor) {
    LoadBoth();
    // Exactly one of each is required, since a lookup by tag that expects a single object could
    // otherwise pick the wrong one.
    EXPECT_EQ(scene->FindGameObjectsWithTag("MainCamera").size(), 1u);
    auto starts = scene->FindGameObjectsWithTag("SpawnPoint");
    ASSERT_EQ(starts.size(), 1u);
    // The first run starts at a depot, inside its area.
    bool inDepot = false;
    for (const auto& c : CityNames()) {
        auto* area = FindIn(mainRoots, "Areas/DeliverAreas/" + c);
        auto* box = area->GetComponent<BoxCollider>();
        const Vector3 local =
            area->transform().InverseTransformPoint(starts[0]->transform().position());
        // The start position has been brought into the area's local space, so the area's rotation
        // and scale are accounted for. It is inside if its distance from the box centre is at most
        // half the size on all three axes: in a box 40 wide, a point 15 from the centre passes and
        // one 21 away does not. One matching depot is enough.
        inDepot |=
            glm::all(glm::lessThanEqual(glm::abs(local - box->center()), box->size() * 0.5f));
    }
    EXPECT_TRUE(inDepot);

    for (const auto& name : kTrucks) {
        auto prefab = Resources::Load("Truck/" + name);
        ASSERT_NE(prefab, nullptr) << name;
        Transform& root = prefab->root().transform();
        // Zones know the truck by the tag of its colliders and of their parents.
        EXPECT_EQ(root.Find("Chassis/Body")->gameObject().tag, "Player") << name;
        EXPECT_EQ(root.Find("Chassis")->gameObject().tag, "Player") << name;
        // This is the collider that opens the offer at a service station, so it needs both its own
        // tag and a box that acts as a trigger.
        GameObject& traffic = root.Find("PlayerTraffic")->gameObject();
        EXPECT_EQ(traffic.tag, "PlayerTraffic") << name;
        ASSERT_NE(traffic.GetComponent<BoxCollider>(), nullptr) << name;
        EXPECT_TRUE(traffic.GetComponent<BoxCollider>()->isTrigger()) << name;
    }
    for (const auto& name : kTrailers) {
        auto prefab = Resources::Load("Trailer/" + name);
        ASSERT_NE(prefab, nullptr) << name;
        EXPECT_EQ(prefab->root().tag, "Trailer") << name;
        // The trailer's colliders sit directly under its tagged root.
        auto* chassis = &prefab->root().transform().Find("Chassis")->gameObject();
        EXPECT_NE(chassis->GetComponent<BoxCollider>(), nullptr) << name;
        EXPECT_EQ(chassis->tag, "Untagged") << name;
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(Content, SectionsHaveLoadersAndGrass) {
    mainRoots = LoadScene("Main");
    GameObject* map = FindIn(mainRoots, "Map");
    ASSERT_NE(map, nullptr);
    std::set<std::string> sections;
    for (Transform* child : map->transform().children()) {
        const std::string& name = child->gameObject().name;
        // These two are containers under Map and not sections: one holds cities, the other the
        // loaders checked below.
        if (name == "Cities" || name == "LoadMap") continue;
        sections.insert(name);
        // Loader names are a section's name plus "Load", so a section must not have that word in
        // its own name.
        EXPECT_EQ(name.find("Load"), std::string::npos) << name;
        EXPECT_NE(child->Find("Grass"), nullptr) << name;
    }
    for (const auto& c : CityNames()) sections.insert(c);
    // The cities were just added to the set, so a size above their number proves that there are
    // sections besides the cities.
    EXPECT_GT(sections.size(), CityNames().size());

    std::set<std::string> loaded;
    for (Transform* loader : FindIn(mainRoots, "Map/LoadMap")->transform().children()) {
        std::string name = loader->gameObject().name;
        // Must stop the test on failure: with fewer than four characters, size() - 4 would wrap
        // round and substr would throw.
        ASSERT_GE(name.size(), 4u);
        ASSERT_EQ(name.substr(name.size() - 4), "Load");
        // What is left is the section's name: "LeipzigLoad" is entered as "Leipzig".
        loaded.insert(name.substr(0, name.size() - 4));
        EXPECT_NE(loader->gameObject().GetComponent<LoadMap>(), nullptr) << name;
        auto* box = loader->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        // A solid box here would stop the truck instead of noticing it.
        EXPECT_TRUE(box->isTrigger()) << name;
    }
    // Comparing the sets catches both kinds of mismatch: a section that has no loader and a loader
    // whose section doesn't exist.
    EXPECT_EQ(loaded, sections);
}

TEST_F(Content, CityZonesOfferEveryOtherCityAtTheRoadDistance) {
    mainRoots = LoadScene("Main");
    std::vector<std::string> zones;
    for (Transform* child : FindIn(mainRoots, "Areas/Cities")->transform().children()) {
        zones.push_back(child->gameObject().name);
    }
    // The order matters as well as the names, because jobs store a city as a number and the loop
    // below takes the position in this list as that number.
    EXPECT_EQ(zones, CityNames()) << "the generator's cities, in the game's stored order";
    std::map<std::pair<int, int>, int> km;
    for (size_t i = 0; i < CityNames().size(); ++i) {
        const std::string& c = CityNames()[i];
        GameObject* zone = FindIn(mainRoots, "Areas/Cities/" + c);
        ASSERT_NE(zone, nullptr);
        auto* city = zone->GetComponent<SetCity>();
        ASSERT_NE(city, nullptr) << c;
        EXPECT_TRUE(zone->GetComponent<BoxCollider>()->isTrigger());
        std::set<int> listed;
        for (const auto& job : city->jobs) {
            const int to = static_cast<int>(job.City);
            // A job to the city it starts from is ruled out, and the insert below returns false
            // for a repeat. Together with the count after the loop, that leaves one job to each of
            // the other cities.
            EXPECT_NE(to, static_cast<int>(i)) << c;
            EXPECT_TRUE(listed.insert(to).second) << c << " lists a city twice";
            // Distances are multiples of 5 and at least 100, so 100 and 105 pass while 95 and 103
            // don't.
            EXPECT_EQ(job.Km % 5, 0) << c;
            EXPECT_GE(job.Km, 100) << c;
            km[{static_cast<int>(i), to}] = job.Km;
        }
        EXPECT_EQ(listed.size(), CityNames().size() - 1) << c;

        GameObject* depot = FindIn(mainRoots, "Areas/DeliverAreas/" + c);
        EXPECT_NE(depot->GetComponent<DeliverArea>(), nullptr) << c;
        ASSERT_NE(depot->GetComponent<BoxCollider>(), nullptr) << c;
        EXPECT_TRUE(depot->GetComponent<BoxCollider>()->isTrigger()) << c;
        EXPECT_NE(FindIn(mainRoots, "Areas/JobLists/" + c)->GetComponent<OpenJobList>(), nullptr);
    }
    for (const auto& [pair, distance] : km) {
        // The road must be as long one way as the other. For a missing return leg, operator[]
        // inserts 0, which can't match a distance of 100 or more, so the gap shows as a failure.
        // Inserting during the loop is allowed, as it leaves std::map iterators valid.
        EXPECT_EQ(distance, (km[{pair.second, pair.first}])) << pair.first << "-" << pair.second;
    }
}

TEST_F(Content, ServiceStationsTunnelsAndGround) {
    mainRoots = LoadScene("Main");
    // Anything whose type isn't exactly "Repair" is counted as a filling station.
    int repair = 0, gas = 0;
    for (Transform* t : FindIn(mainRoots, "Areas/Services")->transform().children()) {
        auto* station = t->gameObject().GetComponent<RepairAndGas>();
        ASSERT_NE(station, nullptr) << t->gameObject().name;
        // The price is a multiplier on the base cost. By the cases in the quote tests, at 1.5 a
        // full repair costs 750 and a full tank 1,200, which stays below the road service with its
        // fee, at 1,000 and up to 1,580.
        EXPECT_GE(station->price, 0.8f);
        EXPECT_LE(station->price, 1.5f);
        (station->Type == "Repair" ? repair : gas)++;
    }
    EXPECT_GT(repair, 0);
    EXPECT_GT(gas, 0);
    auto tunnels = FindIn(mainRoots, "Areas/Tunnels")->transform().children();
    // An empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(tunnels.empty());
    for (Transform* t : tunnels) {
        EXPECT_NE(t->gameObject().GetComponent<TunnelEnterExit>(), nullptr);
        // Tunnels have to let the truck through and so need a trigger, while the ground tiles
        // below have to carry it and must be solid.
        EXPECT_TRUE(t->gameObject().GetComponent<BoxCollider>()->isTrigger());
    }
    auto tiles = FindIn(mainRoots, "Areas/Ground")->transform().children();
    EXPECT_FALSE(tiles.empty());
    for (Transform* t : tiles) {
        EXPECT_EQ(t->gameObject().layer, Layers::kTerrain);
        auto* splat = t->gameObject().GetComponent<SplatChange>();
        ASSERT_NE(splat, nullptr);
        // The component needs at least one material to choose from.
        EXPECT_FALSE(splat->materials.empty());
        EXPECT_FALSE(t->gameObject().GetComponent<BoxCollider>()->isTrigger());
    }
}

TEST_F(Content, MenuMapHasARouteForEveryCityPair) {
    mainRoots = LoadScene("Main");
    auto navs = FindIn(mainRoots, "Assets/MenuNavigation/Navs")->transform().children();
    for (size_t i = 0; i < CityNames().size(); ++i) {
        // Goes through ordered pairs, so each pair of cities is checked twice, once from each end,
        // and both must find the same single route.
        for (size_t j = 0; j < CityNames().size(); ++j) {
            if (i == j) continue;
            const auto& a = CityNames()[i];
            const auto& b = CityNames()[j];
            int shown = 0;
            for (Transform* nav : navs) {
                const std::string& name = nav->gameObject().name;
                // A route belongs to a pair if its name contains both cities in either order. This
                // works as long as no city's name is part of another's; otherwise a route could
                // match a pair it wasn't made for and push the count above 1.
                if (name.find(a) == std::string::npos || name.find(b) == std::string::npos) {
                    continue;
                }
                // The count goes up before the route is examined, so a badly named or incomplete
                // route is reported for what is wrong with it and not also as missing. In the
                // check below, rfind from position 0 is a test for a prefix.
                ++shown;
                // Named after the city it starts from.
                EXPECT_TRUE(name.rfind(a, 0) == 0 || name.rfind(b, 0) == 0) << name;
                EXPECT_NE(nav->gameObject().GetComponent<Spline>(), nullptr) << name;
            }
            EXPECT_EQ(shown, 1) << a << " " << b;
        }
    }
    auto* tractor = FindIn(mainRoots, "Assets/MenuNavigation/Tractor");
    EXPECT_NE(tractor->GetComponent<SplineController>(), nullptr);
}

TEST_F(Content, CatalogueMatchesTheModelsAndUnlocksInOrder) {
    mainRoots = LoadScene("Main");
    auto* list = FindIn(mainRoots, "UI/SettingsPanel/Garage/Garage")->GetComponent<TruckList>();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> trucks, trailers;
    for (const auto& t : list->Trucks) trucks.push_back(t.Name);
    for (const auto& t : list->Trailers) trailers.push_back(t.Name);
    // Compares the order too, because the checks below and the unlocking of offers go by position
    // in the list.
    EXPECT_EQ(trucks, kTrucks);
    EXPECT_EQ(trailers, kTrailers);

    EXPECT_EQ(list->GetTruckByName(fleet::kStarterTruck)->Level, 1);
    // Trailers are found through the same lookup as trucks, despite its name. Both starters must
    // be at level 1, so that a new player may use them.
    EXPECT_EQ(list->GetTruckByName(fleet::kStarterTrailer)->Level, 1);
    // At least two trailers at the first level give the first offers something to choose between.
    EXPECT_GE(std::count_if(list->Trailers.begin(), list->Trailers.end(),
                            [](const auto& t) { return t.Level == 1; }),
              2);
    // Offers draw among the first trailers a level unlocks: levels must not fall along the list.
    for (size_t i = 1; i < list->Trailers.size(); ++i) {
        EXPECT_GE(list->Trailers[i].Level, list->Trailers[i - 1].Level) << trailers[i];
        EXPECT_GE(list->Trailers[i].Price, list->Trailers[i - 1].Price) << trailers[i];
    }
    // Trucks must rise strictly in level, price and power, so a later one is an upgrade on all
    // three counts. Trailers above may share a level or a price with the one before.
    for (size_t i = 1; i < list->Trucks.size(); ++i) {
        EXPECT_GT(list->Trucks[i].Level, list->Trucks[i - 1].Level) << trucks[i];
        EXPECT_GT(list->Trucks[i].Price, list->Trucks[i - 1].Price) << trucks[i];
        EXPECT_GT(list->Trucks[i].Hp, list->Trucks[i - 1].Hp) << trucks[i];
    }
    for (const auto& t : list->Trucks) EXPECT_FALSE(t.Image.empty()) << t.Name;
    for (const auto& t : list->Trailers) EXPECT_FALSE(t.Image.empty()) << t.Name;
}

TEST_F(Content, TrucksAreTunedPerMakeAndTrailersCoupleAtTheirLength) {
    // A set drops repeats, so its size equals the number of trucks only if no two makes have the
    // same top speed.
    std::set<float> topSpeeds;
    for (const auto& name : kTrucks) {
        auto prefab = Resources::Load("Truck/" + name);
        ASSERT_NE(prefab, nullptr);
        auto* vc = prefab->root().GetComponent<VehicleController>();
        ASSERT_NE(vc, nullptr) << name;
        topSpeeds.insert(vc->maxspeed);
        EXPECT_NE(prefab->root().GetComponent<Rigidbody>(), nullptr) << name;
        auto* cab = prefab->root().transform().Find("Chassis/Head");
        auto* joint = cab->gameObject().GetComponent<ConfigurableJoint>();
        ASSERT_NE(joint, nullptr) << name;
        // The cab is hinged to the truck's own root body. A joint tied to another body, or to
        // none, would let the cab move apart from the chassis.
        EXPECT_EQ(joint->connectedBody(), prefab->root().GetComponent<Rigidbody>()) << name;
        EXPECT_GE(prefab->root().transform().Find("Wheel Colliders")->childCount(), 4u);
    }
    EXPECT_EQ(topSpeeds.size(), kTrucks.size());

    std::vector<std::pair<float, int>> byLength;
    for (const auto& name : kTrailers) {
        auto prefab = Resources::Load("Trailer/" + name);
        ASSERT_NE(prefab, nullptr);
        auto* coupling = prefab->root().GetComponent<TruckTrailer>();
        ASSERT_NE(coupling, nullptr) << name;
        EXPECT_NE(prefab->root().GetComponent<ConfigurableJoint>(), nullptr) << name;
        EXPECT_NE(prefab->root().GetComponent<Rigidbody>(), nullptr) << name;
        auto* box =
            prefab->root().transform().Find("Chassis")->gameObject().GetComponent<BoxCollider>();
        // Pairs the chassis length with the coupling distance, so that sorting puts the trailers
        // in order of length.
        byLength.push_back({box->size().z, coupling->MinDistance});
        // The coupling point is at the front, the trailer's trigger over it.
        const Vector3 pin = prefab->root().transform().Find("Static/ConnectPoint")->localPosition();
        // Above zero is the front half of the trailer, and half the box's length is the limit at
        // its front end, so the pin can't stick out beyond the chassis.
        EXPECT_GT(pin.z, 0) << name;
        EXPECT_LT(pin.z, box->size().z * 0.5f) << name;
        EXPECT_NE(prefab->root()
                      .transform()
                      .Find("ConnectCollider")
                      ->gameObject()
                      .GetComponent<BoxCollider>(),
                  nullptr);
    }
    // Pairs sort by length first and by distance second. Two trailers of equal length are
    // therefore already in order of distance, and the check below can fail just where a longer
    // trailer has a smaller distance.
    std::sort(byLength.begin(), byLength.end());
    for (size_t i = 1; i < byLength.size(); ++i) {
        EXPECT_GE(byLength[i].second, byLength[i - 1].second);
    }
    // Ties the whole-number distance to the length: for a trailer 12 long, from 9 (9.6 cut off) to
    // 22 (21.6 cut off, plus 1). The extra 1 makes up for the cut at the upper end.
    for (const auto& [length, distance] : byLength) {
        EXPECT_GE(distance, static_cast<int>(length * 0.8f));
        EXPECT_LE(distance, static_cast<int>(length * 1.8f) + 1);
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(Content, StartScreenScrollsItsScenery) {
    welcomeRoots = LoadScene("Welcome");
    MoveRoad* road = nullptr;
    // The scroller may sit anywhere below a root, so each root is searched with its children.
    for (GameObject* root : welcomeRoots) {
        if (auto* m = root->GetComponentInChildren<MoveRoad>()) road = m;
    }
    ASSERT_NE(road, nullptr);
    EXPECT_GE(road->roads.size(), 2u);
    EXPECT_FALSE(road->mountains.empty());
    EXPECT_FALSE(road->trees.empty());
    ASSERT_FALSE(road->traffic.empty());
    for (const auto& car : road->traffic) {
        // Stops before the reference is used if an entry in the list points to nothing.
        ASSERT_TRUE(car);
        // One front and one rear wheel are looked up by name as a sample of the car's wheels.
        EXPECT_NE(car->transform().Find("Wheels/FL"), nullptr);
        EXPECT_NE(car->transform().Find("Wheels/RL"), nullptr);
    }
    // Tiles recycle from -166 to 83: they must tile that span without a gap.
    std::vector<float> z;
    // Positions are gathered and sorted first, so the order of the tiles in the list doesn't
    // matter. Neighbours must then be 83 apart; the span from -166 to 83 is 249, or three such
    // steps.
    for (const auto& tile : road->roads) z.push_back(tile->transform().localPosition().z);
    std::sort(z.begin(), z.end());
    for (size_t i = 1; i < z.size(); ++i) EXPECT_NEAR(z[i] - z[i - 1], 83.0f, 0.01f);
    EXPECT_NE(road->gameObject().transform().Find("Traffic"), nullptr);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(Content, TheDashboardsNavigationViewShowsWhatItsCameraDraws) {
    mainRoots = LoadScene("Main");
    GameObject* view = FindIn(mainRoots, "Assets/NavigationCamera");
    ASSERT_NE(view, nullptr);
    auto* camera = view->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // Stops here without a texture, since its name and its identity are both used below.
    ASSERT_NE(camera->targetTexture, nullptr);
    EXPECT_EQ(camera->targetTexture->name, "Render/Navigation");
    EXPECT_TRUE(camera->renderOnDemand) << "its own loop paces it";
    EXPECT_NE(view->GetComponent<NavigationCamera>(), nullptr);
    EXPECT_TRUE(camera->SeesLayer(Layers::kVehicle)) << "the truck is on the map";
    // Both layers are checked because the camera looks down on the world: it must take in the
    // vehicles and leave out the interface.
    EXPECT_FALSE(camera->SeesLayer(Layers::kUI)) << "the menu map lies below the world";

    GameObject* mask = FindIn(mainRoots, "UI/NavMask");
    ASSERT_NE(mask, nullptr);
    EXPECT_NE(mask->GetComponent<Mask>(), nullptr);
    GameObject* masked = FindIn(mainRoots, "UI/NavMask/Masked");
    ASSERT_NE(masked, nullptr);
    auto* image = masked->GetComponent<RawImage>();
    ASSERT_NE(image, nullptr);
    // Compares the texture objects and not their names. A second texture of the same name would
    // pass a comparison by name but would never receive the camera's picture.
    EXPECT_EQ(image->texture.get(), camera->targetTexture.get());
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(Content, EachTrucksRightMirrorShowsWhatItsCameraDraws) {
    for (const auto& name : kTrucks) {
        SCOPED_TRACE(name);
        auto prefab = Resources::Load("Truck/" + name);
        ASSERT_NE(prefab, nullptr);
        Transform& root = prefab->root().transform();
        Transform* sag = root.Find("Chassis/Head/Interior/Mirror/Sag");
        ASSERT_NE(sag, nullptr);
        // The camera sits on the Sag object itself, while the picture it draws is shown on the
        // separate Glass object checked further down.
        auto* camera = sag->gameObject().GetComponent<Camera>();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->targetTexture, nullptr);
        EXPECT_TRUE(camera->renderOnDemand) << "its own loop paces it";
        EXPECT_NE(sag->gameObject().GetComponent<MirrorCamera>(), nullptr);
        // Looking back along the truck's right side.
        EXPECT_LT(sag->forward().z, -0.9f);

        Transform* glass = root.Find("Chassis/Head/Interior/Mirror/Glass");
        ASSERT_NE(glass, nullptr);
        auto* renderer = glass->gameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sharedMaterial(), nullptr);
        // As with the navigation view, the glass must use the very texture object that the camera
        // draws into.
        EXPECT_EQ(renderer->sharedMaterial()->mainTexture().get(), camera->targetTexture.get());
        ASSERT_NE(renderer->sharedMaterial()->shader(), nullptr);
        // An unlit shader shows the picture as it was drawn; a lit one would shade it a second
        // time by the light in the cab.
        EXPECT_NE(renderer->sharedMaterial()->shader()->family().find("unlit"), std::string::npos);
        // The cab camera culls the truck body's layer, not the glass's.
        EXPECT_NE(glass->gameObject().layer, Layers::kVehicle);
        // The glass has the texture's shape and faces the driver's eye from inside the cab
        // view's field (45 degrees to each side at 16:9).
        const Vector3 size = glass->lossyScale();
        // Width and height are converted to float before the division, as whole numbers would cut
        // the ratio: 256 by 512 would give 0 and not 0.5. A glass of another shape would stretch
        // the picture.
        const auto& texture = *camera->targetTexture;
        EXPECT_NEAR(size.x / size.y,
                    static_cast<float>(texture.width) / static_cast<float>(texture.height), 0.01f);
        Transform* eye = root.Find("CameraPos/1");
        ASSERT_NE(eye, nullptr);
        // The direction from the driver's eye to the glass, at length 1, so the dot products below
        // are cosines of angles.
        const Vector3 toGlass = glm::normalize(glass->position() - eye->position());
        // Above 0.99 the glass is turned less than about 8 degrees from the line of sight. Its
        // forward axis points away from the driver, so the sign is positive.
        EXPECT_GT(glm::dot(glass->forward(), toGlass), 0.99f) << "the quad is seen from behind";
        // A limit of 40 degrees leaves 5 to spare before the edge of the view, so that the mirror
        // isn't cut off there.
        EXPECT_GT(glm::dot(eye->forward(), toGlass), std::cos(40 * kDegToRad));
        EXPECT_GT(toGlass.x, 0) << "on the right";
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// Every part of a vehicle is read from its model file: a mesh of the file, never the one-box
// stand-in of a missing or broken model.
void ExpectDrawnFromModels(Transform& root, const std::string& name, size_t& parts) {
    // Objects without a mesh are passed over, but their children are still visited. A failed
    // ASSERT ends just this call, so one broken part hides its own children and not the rest of
    // the vehicle.
    if (auto* filter = root.gameObject().GetComponent<MeshFilter>()) {
        ASSERT_NE(filter->mesh, nullptr) << name << ": " << root.gameObject().name;
        const std::string mesh = Meshes().NameOf(filter->mesh.get());
        if (mesh.starts_with("models/")) {
            // The stand-in box is named by the whole name, a part of the file by its node's.
            EXPECT_EQ(mesh, mesh.substr(0, mesh.find('#') + 1) + filter->mesh->name)
                << name << ": " << mesh << " did not load";
            EXPECT_TRUE(filter->mesh->IsValid()) << name << ": " << mesh;
            ++parts;
        }
    }
    for (Transform* child : root.children()) ExpectDrawnFromModels(*child, name, parts);
}

// Null means that either the object or its renderer is missing; callers check for it together with
// the material.
const MeshRenderer* RendererAt(Transform& root, const std::string& path) {
    Transform* t = root.Find(path);
    return t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
}

TEST_F(Content, EachTruckIsItsOwnModelWithPaintableCabAndBodyAndLampsThatGlow) {
    // One entry per distinct cab, as whole numbers, so that tiny differences in size don't pass
    // for a different cab.
    std::set<std::vector<int>> cabShapes;
    for (const auto& name : kTrucks) {
        auto prefab = Resources::Load("Truck/" + name);
        ASSERT_NE(prefab, nullptr);
        Transform& root = prefab->root().transform();
        size_t parts = 0;
        ExpectDrawnFromModels(root, name, parts);
        // Without a minimum, a truck with no model parts at all would pass the check above
        // unnoticed.
        EXPECT_GT(parts, 10u) << name;
        // The paint slots: the model's shell under the half-grey primer the paint doubles.
        for (const char* slot : {"Chassis/Head", "Chassis/Body"}) {
            const MeshRenderer* r = RendererAt(root, slot);
            ASSERT_TRUE(r && r->sharedMaterial()) << name << " " << slot;
            EXPECT_EQ(r->sharedMaterial()->color(), (Color{0.5f, 0.5f, 0.5f, 1})) << name;
            const auto* filter = r->gameObject().GetComponent<MeshFilter>();
            // The mesh has to come from a model named after this very make, so a truck that
            // borrows another's cab or body is caught.
            EXPECT_TRUE(Meshes().NameOf(filter->mesh.get()).starts_with("models/Truck/" + name))
                << name << " " << slot;
        }
        const Bounds cab =
            root.Find("Chassis/Head")->gameObject().GetComponent<MeshFilter>()->mesh->bounds();
        // Height, length and top edge are rounded down to twentieths of a unit: a height of 2.93
        // gives 58 and one of 2.96 gives 59. Two cabs count as the same when all three numbers
        // agree.
        cabShapes.insert({static_cast<int>(cab.size().y * 20), static_cast<int>(cab.size().z * 20),
                          static_cast<int>(cab.max().y * 20)});
        for (Transform* wheel : root.Find("Wheel Models")->children()) {
            // Tyre and rim must be separate objects under each wheel, since they are looked up by
            // name.
            EXPECT_NE(wheel->Find("Tyre"), nullptr) << name << " " << wheel->gameObject().name;
            EXPECT_NE(wheel->Find("Rim"), nullptr) << name << " " << wheel->gameObject().name;
        }
        for (const char* lamp : {"Chassis/Lights/HeadLight/Head", "Chassis/Lights/Brake/Brake",
                                 "Chassis/Lights/IndicatorLeft", "Chassis/Lights/IndicatorRight",
                                 "Chassis/Lights/Reverse"}) {
            const MeshRenderer* r = RendererAt(root, lamp);
            ASSERT_TRUE(r && r->sharedMaterial()) << name << " " << lamp;
            // A lamp is lit through this material property, so a material without it could not be
            // made to glow.
            EXPECT_TRUE(r->sharedMaterial()->HasProperty("_EmissionColor")) << name << " " << lamp;
        }
    }
    EXPECT_EQ(cabShapes.size(), kTrucks.size()) << "no two makes share a cab";
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(Content, TrailersLookTheirKindAndTheirBodiesNeitherGlareNorMirror) {
    // The kinds whose load can be seen. A new open kind has to be added here, or its cargo will be
    // reported as a mistake.
    const std::set<std::string> open{"Woods",     "FlatBed", "CarTransporter", "OpenTop",
                                     "Gooseneck", "Tipper",  "Overweight"};
    for (const auto& name : kTrailers) {
        auto prefab = Resources::Load("Trailer/" + name);
        ASSERT_NE(prefab, nullptr);
        Transform& root = prefab->root().transform();
        size_t parts = 0;
        ExpectDrawnFromModels(root, name, parts);
        EXPECT_GT(parts, 8u) << name;
        const MeshRenderer* body = RendererAt(root, "Chassis/Body");
        ASSERT_TRUE(body && body->sharedMaterial()) << name;
        const Material& m = *body->sharedMaterial();
        // The brightest of the three channels is held to 0.88, so a white body doesn't glare in
        // the sun. The two limits below keep it from shining like a mirror.
        EXPECT_LE(std::max({m.color().r, m.color().g, m.color().b}), 0.88f) << name;
        EXPECT_LE(m.GetFloat("_Glossiness"), 0.7f) << name;
        EXPECT_LE(m.GetFloat("_Metallic"), 0.7f) << name;
        // Works both ways: an open trailer without cargo fails, and so does a closed one that has
        // some.
        EXPECT_EQ(root.Find("Chassis/Cargo") != nullptr, open.count(name) > 0)
            << name << ": the load shows where the trailer is open";
        EXPECT_GE(root.Find("Wheel Models")->childCount(), 4u) << name;
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(Content, AccessoriesAreModelsAndTheRoofLightsGlow) {
    for (const char* item : {"Top/1", "Top/2", "Middle/1", "Middle/2", "Middle/3", "Bottom/1",
                             "Bottom/2", "Bottom/3"}) {
        auto prefab = Resources::Load(std::string("Truck/Upgrade/") + item);
        ASSERT_NE(prefab, nullptr) << item;
        size_t parts = 0;
        ExpectDrawnFromModels(prefab->root().transform(), item, parts);
        // One part is enough here, as an accessory may be a single mesh.
        EXPECT_GE(parts, 1u) << item;
    }
    for (const char* item : {"Top/1", "Top/2"}) {
        // Needs no null check of its own, because the loop above has already ended the test if an
        // item didn't load.
        auto prefab = Resources::Load(std::string("Truck/Upgrade/") + item);
        const MeshRenderer* lit = RendererAt(prefab->root().transform(), "Light");
        ASSERT_TRUE(lit && lit->sharedMaterial()) << item;
        EXPECT_TRUE(lit->sharedMaterial()->HasProperty("_EmissionColor")) << item;
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// The garage's swatches are the paints there are: each has its texture (but the unpainted
// base), and every make starts in one of them.
TEST_F(Content, PaintTexturesExistForTheOfferedColours) {
    mainRoots = LoadScene("Main");
    // Collects the colours of cab and body in one set, so a colour offered for either part counts
    // as offered.
    std::set<std::string> offered;
    for (const char* part : {"Head", "Body"}) {
        GameObject* swatches =
            FindIn(mainRoots, std::string("UI/SettingsPanel/Garage/Customise/Colors/") + part);
        ASSERT_NE(swatches, nullptr) << part;
        for (Transform* swatch : swatches->transform().children()) {
            // Children without a button can't be chosen and so are not taken as colours.
            if (swatch->gameObject().GetComponent<Button>())
                offered.insert(swatch->gameObject().name);
        }
    }
    EXPECT_TRUE(offered.count(std::string(fleet::kUnpainted)));
    for (const auto& c : offered) {
        if (c == fleet::kUnpainted) continue;
        // Looks for the texture's description on disk instead of loading it, so what is proved is
        // that the file exists and opens, not that its contents are valid.
        std::ifstream in(ContentRoot() / "textures" / "Truck" / "Colors" / (c + ".json"));
        EXPECT_TRUE(in.good()) << c;
    }
    // A make whose first paint isn't among the swatches would start in a colour the player could
    // never choose again.
    for (const fleet::TruckMake& make : fleet::kTruckMakes) {
        EXPECT_TRUE(offered.count(std::string(make.paint))) << make.name << " in " << make.paint;
    }
}

}  // namespace
}  // namespace lh::test
