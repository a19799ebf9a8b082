#pragma once
#include <string>
#include <vector>

namespace lh::app {

// One job the autopilot finished, as the delivery panel showed it.
struct JobRecord {
    std::string from, to;
    int km = 0;               // driven, as the panel's distance says
    float pay = 0;            // the panel's total
    std::string time;         // the panel's game time for the job
    std::string damage;       // what the damage cost, as the panel says
    bool autoParked = false;  // the prompt's button parked it (no parking bonus)
};

// The jobs so far and the lines the autopilot prints for them.
class JobLedger {
  public:
    void Add(const JobRecord& job) { jobs_.push_back(job); }
    const std::vector<JobRecord>& jobs() const { return jobs_; }
    int totalKm() const;
    float totalPay() const;

    // "job 3: Berlin -> Leipzig, 190 km, pay 3100, time 0d 3h 16m, damage € -11, backed in"
    static std::string Line(size_t number, const JobRecord& job);
    // The number in a panel's money or distance text ("$3,100", "190 KM"); 0 without digits.
    static float NumberIn(const std::string& text);

  private:
    std::vector<JobRecord> jobs_;
};

}  // namespace lh::app
