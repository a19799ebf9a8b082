/*
 * Tells the component registry which job components exist, under which names, and which of their
 * fields can be authored. Only SetCity and JobList expose a field here; the others are registered
 * by name alone.
 */
#include "game/jobs/jobs_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/garage/custom.hpp"
#include "game/jobs/company_stats.hpp"
#include "game/jobs/deliver_area.hpp"
#include "game/jobs/job_functions.hpp"
#include "game/jobs/job_list.hpp"
#include "game/jobs/load_map.hpp"
#include "game/jobs/open_job_list.hpp"
#include "game/jobs/park_spot.hpp"
#include "game/jobs/set_city.hpp"

namespace lh {

void RegisterJobsTypes(ComponentRegistry& registry) {
    // Describes one element of SetCity::jobs. City is tied to the list of city names, and both
    // fields are marked required, since a destination needs a place and a distance to be offered.
    registry.AddRecord<SetCity::Job>("SetCity.Job")
        .Field("City", &SetCity::Job::City, Custom::CityEnumNames())
        .Required()
        .Field("Km", &SetCity::Job::Km)
        .Required();
    registry.Add<SetCity>("SetCity").Field("jobs", &SetCity::jobs);
    registry.Add<DeliverArea>("DeliverArea");
    registry.Add<OpenJobList>("OpenJobList");
    registry.Add<LoadMap>("LoadMap");
    registry.Add<ParkSpot>("ParkSpot");
    registry.Add<JobFunctions>("JobFunctions");
    registry.Add<CompanyStats>("CompanyStats");
    registry.Add<JobList>("JobList").Field("sampleJob", &JobList::sampleJob);
}

}  // namespace lh
