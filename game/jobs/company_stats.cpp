/*
 * Fills the company page with the player's name, fleet counts, running totals, experience and
 * level. OnEnable runs Fill, which reads everything afresh from Prefs, so nothing is cached here
 * and the page is as current as its last showing. The back button hides the page and shows the
 * "Panel" beside it.
 */
#include "game/jobs/company_stats.hpp"

#include <string>

#include "engine/ui/button.hpp"
#include "game/common/fleet.hpp"
#include "game/jobs/job_ui.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"

namespace lh {
namespace {

// "owned/all" of a list of names, or of makes by their names.
template <class List, class Name>
std::string OwnedOfAll(const List& list, Name name) {
    int owned = 0;
    // The callable turns an entry into the name Prefs knows it by, so makes and plain names share
    // this count. Two owned out of five give "2/5"; an empty list gives "0/0".
    for (const auto& entry : list) owned += Prefs::GetTruckBought(name(entry)) ? 1 : 0;
    return std::to_string(owned) + "/" + std::to_string(list.size());
}

}  // namespace

void CompanyStats::Awake() {
    // Opened from the profile card (the job board wires that); left by its own back button.
    Rebind(ButtonAt(&gameObject(), "Back"), [this] {
        // The parent is looked up at the click, before the page hides itself; a page without a
        // parent passes null on.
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
              OwnedOfAll(fleet::kTruckMakes, [](const fleet::TruckMake& m) { return m.name; }));
    SetTextAt(&self, "Content/Vals/TrailersVal",
              OwnedOfAll(fleet::kTrailerKinds, [](std::string_view kind) { return kind; }));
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
