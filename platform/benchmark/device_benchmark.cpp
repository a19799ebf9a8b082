#include "platform/benchmark/device_benchmark.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"

namespace lh {

namespace {
using Clock = std::chrono::steady_clock;

std::function<float()>& MeasurementOverride() {
    static std::function<float()> measurement;
    return measurement;
}

// Memory one run of the workload works in, allocated and touched before the clock starts.
struct Arena {
    static constexpr int kPoints = 2048;
    static constexpr size_t kBufferFloats = size_t{2} << 20;  // 8 MiB
    std::vector<Vector3> position = std::vector<Vector3>(kPoints);
    std::vector<Vector3> velocity = std::vector<Vector3>(kPoints);
    std::vector<float> buffer = std::vector<float>(kBufferFloats, 1.0f);
};

// The work of a few frames of a game: rigid-body-like integration and matrix work on a few
// thousand points, then passes over a buffer larger than the usual second-level caches.
// Returns a checksum so the optimiser cannot drop any of it.
double Workload(Arena& arena) {
    constexpr int kSteps = 400;
    constexpr size_t kStride = 16;  // one cache line
    auto& position = arena.position;
    auto& velocity = arena.velocity;
    auto& buffer = arena.buffer;
    for (int i = 0; i < Arena::kPoints; ++i) {
        const float f = static_cast<float>(i);
        position[i] = Vector3(std::sin(f), 2 + std::cos(f * 0.5f), f * 0.01f);
        velocity[i] = Vector3(std::cos(f * 0.3f), 0, std::sin(f * 0.7f));
    }
    glm::mat4 frame(1.0f);
    const glm::mat4 turn = glm::mat4_cast(AngleAxis(1.5f, Vector3(0.3f, 1, 0.1f)));
    double sum = 0;
    for (int step = 0; step < kSteps; ++step) {
        frame = frame * turn;
        for (int i = 0; i < Arena::kPoints; ++i) {
            Vector3 v = velocity[i] * 0.995f + Vector3(0, -9.81f * 0.02f, 0);
            Vector3 p = position[i] + v * 0.02f;
            if (p.y < 0) {  // ground contact: bounce with loss
                p.y = -p.y;
                v.y = -v.y * 0.6f;
            }
            velocity[i] = v;
            position[i] = p;
            const glm::vec4 w = frame * glm::vec4(p, 1);
            sum += std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        }
    }

    std::fill(buffer.begin(), buffer.end(), 1.0f);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t offset = 0; offset < kStride; offset += 5) {
            for (size_t i = offset; i < Arena::kBufferFloats; i += kStride) {
                buffer[i] = buffer[i] * 0.999f + static_cast<float>(pass);
            }
        }
    }
    double total = 0;
    for (float f : buffer) total += f;
    return sum + total;
}

double SecondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Best of a few runs on one core: the least disturbed one says most about the device. A slow
// device stops early, so the whole measurement stays within a few hundred milliseconds.
double SingleCoreSeconds(double& checksum) {
    constexpr int kMaxRuns = 8;
    constexpr double kBudgetSeconds = 0.25;
    Arena arena;
    double best = 1e9;
    double spent = 0;
    for (int run = 0; run < kMaxRuns && spent < kBudgetSeconds; ++run) {
        const auto start = Clock::now();
        checksum += Workload(arena);
        const double seconds = SecondsOf(Clock::now() - start);
        best = std::min(best, seconds);
        spent += seconds;
    }
    return best;
}
}  // namespace

// How the scale was set. The score rates the CPU: one core's speed on the workload above,
// and a smaller share for the number of cores, counted up to four (the game runs on few
// threads, so more do not help it). The cores are counted rather than timed together: on a
// busy device a parallel timing mostly measures what else is running. Both enter as
// logarithms, so each doubling adds the same amount:
//     score = 17 + 3 * log2(kReferenceSeconds / singleCoreSeconds) + 2 * log2(cores / 4)
// kReferenceSeconds is the best single-core time of an optimised build on the development
// machine, a current 15-core x86-64 desktop-class processor (12.2 ms), which so scores 17.
// A two-core machine of the same per-core speed loses 2, so 15, and one at 70 % of that
// speed 13.5: the 13 to 16 band. A low-end phone's cores run at a fifth of that speed or
// less: 17 - 7 = 10 or below, the band of 12 or less. Debug and sanitizer builds run the
// workload several times slower and score accordingly lower.
float DeviceBenchmark::ScoreFrom(double singleCoreSeconds, int cores) {
    constexpr double kReferenceSeconds = 0.0122;
    const double single = std::max(singleCoreSeconds, 1e-6);
    const double counted = std::clamp(cores, 1, kMaxCores);
    const double score =
        17.0 + 3.0 * std::log2(kReferenceSeconds / single) + 2.0 * std::log2(counted / kMaxCores);
    return static_cast<float>(std::clamp(score, 0.0, 30.0));
}

float DeviceBenchmark::Measure() {
    double checksum = 0;
    const double single = SingleCoreSeconds(checksum);
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const float score = ScoreFrom(single, cores);
    Log::Info("DeviceBenchmark: one core " + std::to_string(single * 1000) + " ms, " +
              std::to_string(cores) + " cores, score " + std::to_string(score) +
              (checksum == 0 ? " (checksum 0)" : ""));
    return score;
}

void DeviceBenchmark::SetMeasurement(std::function<float()> measurement) {
    MeasurementOverride() = std::move(measurement);
}

void DeviceBenchmark::Detect(Callback onDone) {
    if (isRunning()) {
        if (onDone) {
            onDone_ = std::move(onDone);
            callbackDue_ = true;
        }
        return;
    }
    Join();
    done_.store(false, std::memory_order_release);
    onDone_ = std::move(onDone);
    callbackDue_ = static_cast<bool>(onDone_);
    running_.store(true, std::memory_order_release);
    worker_ = std::thread([this, measure = MeasurementOverride()] {
        score_ = measure ? measure() : Measure();
        done_.store(true, std::memory_order_release);
        running_.store(false, std::memory_order_release);
    });
}

void DeviceBenchmark::Update() {
    if (!callbackDue_ || !isDone()) return;
    callbackDue_ = false;
    Join();
    auto callback = std::move(onDone_);
    onDone_ = nullptr;
    if (callback) callback(score_);
}

void DeviceBenchmark::Join() {
    if (worker_.joinable()) worker_.join();
}

void DeviceBenchmark::OnDestroy() { Join(); }

DeviceBenchmark::~DeviceBenchmark() { Join(); }

}  // namespace lh
