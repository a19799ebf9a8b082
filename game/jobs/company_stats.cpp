#include "game/jobs/company_stats.hpp"

#include <string>

#include "engine/ui/button.hpp"
#include "game/jobs/job_ui.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"

namespace lh {
namespace {

template <size_t N>
int CountOwned(const std::array<std::string_view, N>& names) {
    int owned = 0;
    for (std::string_view name : names) owned += CompanyStats::Owned(name) ? 1 : 0;
    return owned;
}

std::string_view Trimmed(std::string_view name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool CompanyStats::Owned(std::string_view name) {
    if (Prefs::GetTruckBought(name)) return true;
    const std::string_view trimmed = Trimmed(name);
    return trimmed != name && !trimmed.empty() && Prefs::GetTruckBought(trimmed);
}

void CompanyStats::Awake() {
    // Opened from the profile card (the job board wires that); left by its own back button.
    Rebind(ButtonAt(&gameObject(), "Back"), [this] {
        GameObject* nav = transform().parent() ? &transform().parent()->gameObject() : nullptr;
        gameObject().SetActive(false);
        ShowAt(nav, "Panel", true);
    });
}

void CompanyStats::OnEnable() { Fill(); }

void CompanyStats::Fill() {
    GameObject& self = gameObject();
    SetTextAt(&self, "Content/Name", Prefs::Player());
    SetTextAt(&self, "Content/Vals/TrucksVal",
              std::to_string(CountOwned(Trucks)) + "/" + std::to_string(Trucks.size()));
    SetTextAt(&self, "Content/Vals/TrailersVal",
              std::to_string(CountOwned(Trailers)) + "/" + std::to_string(Trailers.size()));
    SetTextAt(&self, "Content/Vals/JobsVal", std::to_string(Prefs::CompetedJobs()));
    SetTextAt(&self, "Content/Vals/MoneyEarnedVal", RavoTools::MoneyStr(Prefs::MoneyEarnt()));
    SetTextAt(&self, "Content/Vals/MoneySpentVal", RavoTools::MoneyStr(Prefs::MoneySpent()));
    SetTextAt(&self, "Content/Vals/DistanceDrivenVal",
              RavoTools::NumberStr(static_cast<float>(Prefs::DistanceDriven())) + " KM");
    SetTextAt(&self, "Content/Xp",
              std::to_string(Prefs::Xp()) + " / " + std::to_string(Prefs::XpToLevelUp()) + " XP");
    SetTextAt(&self, "Content/Lvl", "Lvl " + std::to_string(Prefs::Level()));
}

}  // namespace lh
