#include "game/game_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/render/asset_codecs.hpp"
#include "game/cab/cab_types.hpp"
#include "game/cab/connect_collider.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/environment/environment_types.hpp"
#include "game/environment/tunnel_enter_exit.hpp"
#include "game/garage/custom.hpp"
#include "game/garage/truck_list.hpp"
#include "game/jobs/deliver_area.hpp"
#include "game/jobs/load_map.hpp"
#include "game/jobs/open_job_list.hpp"
#include "game/jobs/park_spot.hpp"
#include "game/jobs/set_city.hpp"
#include "game/menus/close_panel.hpp"
#include "game/scene/navigation_path.hpp"
#include "game/scene/scene_types.hpp"
#include "game/start/move_road.hpp"
#include "game/start/play_button.hpp"

namespace lh {

namespace {
EnumNames<Custom::Cities> CityNames() {
    using C = Custom::Cities;
    return {{"Berlin", C::Berlin},       {"Bremen", C::Bremen}, {"Leipzig", C::Leipzig},
            {"Frankfurt", C::Frankfurt}, {"Prague", C::Prague}, {"Munich", C::Munich},
            {"Milan", C::Milan},         {"Venice", C::Venice}, {"Vienna", C::Vienna}};
}
}  // namespace

void RegisterGameTypes(ComponentRegistry& registry) {
    // Records first: the components holding them look them up when they register.
    registry.AddRecord<SetCity::Job>("SetCity.Job")
        .Field("City", &SetCity::Job::City, CityNames())
        .Required()
        .Field("Km", &SetCity::Job::Km)
        .Required();
    registry.AddRecord<NavigationPath::Navigate>("NavigationPath.Navigate")
        .Field("From", &NavigationPath::Navigate::From, CityNames())
        .Required()
        .Field("To", &NavigationPath::Navigate::To, CityNames());
    registry.AddRecord<TruckList::Truck>("TruckList.Truck")
        .Field("Name", &TruckList::Truck::Name)
        .Required()
        .Field("Price", &TruckList::Truck::Price)
        .Field("Hp", &TruckList::Truck::Hp)
        .Field("Image", &TruckList::Truck::Image)
        .Field("Level", &TruckList::Truck::Level);

    registry.Add<SetCity>("SetCity").Field("jobs", &SetCity::jobs);
    registry.Add<DeliverArea>("DeliverArea");
    registry.Add<OpenJobList>("OpenJobList");
    registry.Add<LoadMap>("LoadMap");
    registry.Add<ParkSpot>("ParkSpot");
    registry.Add<RepairAndGas>("RepairAndGas")
        .Field("Type", &RepairAndGas::Type)
        .Field("price", &RepairAndGas::price);
    registry.Add<TunnelEnterExit>("TunnelEnterExit");
    registry.Add<NavigationPath>("NavigationPath")
        .Field("NavigateTo", &NavigationPath::NavigateTo)
        .Field("IsArrowsStraight", &NavigationPath::IsArrowsStraight);
    registry.Add<TruckList>("TruckList")
        .Field("Trucks", &TruckList::Trucks)
        .Field("Trailers", &TruckList::Trailers)
        .Field("sampleTruck", &TruckList::sampleTruck)
        .Field("sampleTrailer", &TruckList::sampleTrailer);
    registry.Add<ConnectCollider>("ConnectCollider");
    registry.Add<PlayButton>("PlayButton");
    registry.Add<MoveRoad>("MoveRoad")
        .Field("roadSpeed", &MoveRoad::roadSpeed)
        .Field("mountainSpeed", &MoveRoad::mountainSpeed)
        .Field("treeSpeed", &MoveRoad::treeSpeed)
        .Field("roads", &MoveRoad::roads)
        .Field("mountains", &MoveRoad::mountains)
        .Field("trees", &MoveRoad::trees)
        .Field("traffic", &MoveRoad::traffic);
    registry.Add<ClosePanel>("ClosePanel").Field("panel", &ClosePanel::panel);
    RegisterCabTypes(registry);
    RegisterEnvironmentTypes(registry);
    RegisterSceneTypes(registry);
}

}  // namespace lh
