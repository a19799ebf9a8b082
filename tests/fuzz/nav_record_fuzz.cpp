// libFuzzer target: the stored route record read under four cultures, then written and read
// again: whatever a record holds, what it reads as must survive a save.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/culture.hpp"
#include "engine/core/log.hpp"
#include "game/scene/nav_record.hpp"

namespace {

bool Same(const std::vector<lh::NavPercentage>& a, const std::vector<lh::NavPercentage>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Name != b[i].Name || a[i].Completed != b[i].Completed ||
            std::bit_cast<uint32_t>(a[i].Lenght) != std::bit_cast<uint32_t>(b[i].Lenght)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<lh::Culture> cultures = [] {
        lh::Log::SetSink([](lh::Log::Level, std::string_view) {});
        return std::vector<lh::Culture>{lh::Culture::Invariant(), lh::Culture::German(),
                                        lh::Culture::French(),
                                        lh::Culture::FromLocaleName("cs_CZ")};
    }();
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    for (const lh::Culture& culture : cultures) {
        lh::Culture::SetCurrent(culture);
        std::vector<lh::NavPercentage> read;
        lh::ParseNavRecord(record, culture, read);
        for (const auto& entry : read) {
            // A length is a spline's: finite and never negative.
            if (!(entry.Lenght >= 0) || !std::isfinite(entry.Lenght)) std::abort();
        }
        const std::string written = lh::FormatNavRecord(read);
        for (const lh::Culture& other : cultures) {
            std::vector<lh::NavPercentage> again;
            lh::ParseNavRecord(written, other, again);
            if (!Same(read, again)) std::abort();
        }
    }
    return 0;
}
