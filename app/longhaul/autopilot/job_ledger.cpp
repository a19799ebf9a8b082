#include "app/longhaul/autopilot/job_ledger.hpp"

#include <cctype>
#include <cstdio>

namespace lh::app {

int JobLedger::totalKm() const {
    int km = 0;
    for (const JobRecord& job : jobs_) km += job.km;
    return km;
}

float JobLedger::totalPay() const {
    float pay = 0;
    for (const JobRecord& job : jobs_) pay += job.pay;
    return pay;
}

std::string JobLedger::Line(size_t number, const JobRecord& job) {
    char line[320];
    std::snprintf(line, sizeof line, "job %zu: %s -> %s, %d km, pay %.0f, time %s, damage %s, %s",
                  number, job.from.c_str(), job.to.c_str(), job.km, static_cast<double>(job.pay),
                  job.time.c_str(), job.damage.c_str(),
                  job.autoParked ? "auto-parked" : "backed in");
    return line;
}

float JobLedger::NumberIn(const std::string& text) {
    // Thousands separators and currency signs are skipped; a minus before the digits counts.
    float value = 0;
    bool digits = false, negative = false;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + static_cast<float>(c - '0');
            digits = true;
        } else if (c == '-' && !digits) {
            negative = true;
        } else if (c == '.' && digits) {
            break;  // cents are not shown; anything after a point is not ours
        }
    }
    return negative ? -value : value;
}

}  // namespace lh::app
