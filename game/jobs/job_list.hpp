#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/common/links.hpp"
#include "game/garage/truck_list.hpp"

namespace lh {

class SplineController;

// The navigation tab's job board on "UI/SettingsPanel/Navigation": the offers of the current
// city, taking one (or unlocking it with a video), and beside it the current-job panel with
// the menu map's tractor on the route and the cancellation.
class JobList : public Component, public JobRewardLink {
  public:
    // One offer. Offers live in memory only and are made afresh on every build.
    struct Job {
        std::string Name;  // trailer kind: ownership key and "Trailer/" + Name
        int JobID = 0;     // 1-based place in the list; 0 is never an offer
        int RequiredLevel = 0;
        std::string From;
        std::string To;
        float Reward = 0;
        int Km = 0;
        std::string Load;           // never filled
        std::string TrailerSprite;  // the trailer's image
    };

    // The offers.
    std::vector<Job> jobs;
    std::vector<TruckList::Truck> trailers;  // the garage's trailers, fetched before a build
    Ref<GameObject> sampleJob;               // authored: the template of one offer item
    int wfs = 3;                             // seconds left on the refresh block
    int refreshedTime = 0;                   // builds since opened from a depot; 0: no block
    bool canRefresh = true;
    std::string city;  // the city of the last build
    int lastJobID = 0;

    // The menu map's tractor.
    Ref<SplineController> sc;
    Ref<GameObject> tractor;
    float pos = 0;  // the tractor's place on its route, 0..1
    Vector3 tracPos{0, 0, 0};
    Vector3 newTracPos{0, 0, 0};
    bool isDirectionCorrect = false;
    bool _update = false;

    // The board.
    void SetList();
    void RefreshList();
    void ShowJob(int JobID, bool sure);
    void CancelSelection();
    void GetJob(int JobID, bool sure, bool isRewarded);
    const Job* GetJobByID(int ID) const;
    void WatchAd();
    void GetJobFromAd(bool getJobNow);
    void GetJobFromAd() override { GetJobFromAd(false); }

    // The current-job panel.
    void SetCurrentJobMenu();
    void CancelJob();

    void Awake() override;
    // The panel shows the job as it stands each time the tab is opened.
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void WireButtons();
    void DestroyItems();
    void BuildItems();
    void FillItem(GameObject& item, const Job& job, int level) const;
    void SetHighlights(int JobID) const;
    void ShowRoutesAndPin(const std::string& from, const std::string& to) const;
    void Accept(const Job& job);
    void Refuse(const Job& job, int level);
    void StartBlock();
    void ResetBlock();
    Coroutine SetBlock();
    // Current-job panel pieces.
    void PinsToNormal(const std::string& current) const;
    void ShowCurrentJob(const std::string& current);
    void ShowNoJob(const std::string& current);
    GameObject* Pin(const std::string& city) const;
    MenuMapLink* Map() const;
    void SetMapView(float x, float y, float distance) const;
    void CentreMapOn(const Vector3& onMap, float distance) const;
    void FrameMapOn(const Vector3& a, const Vector3& b, float distance) const;

    std::optional<Job> unlockOffer_;  // the refused offer a video may unlock
    CoroutineId blockRoutine_;
};

}  // namespace lh
