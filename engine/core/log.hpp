#pragma once
#include <functional>
#include <string_view>

namespace lh {

// The platform log: two levels. Lines go to stderr unless a test installs its own sink.
class Log {
  public:
    enum class Level { Normal, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);
    // Replaces the sink; an empty sink restores stderr. Returns the previous one.
    static Sink SetSink(Sink sink);
    // Drops normal lines (benchmarks, the headless runner's quiet mode); errors still pass.
    static void SetQuiet(bool quiet);
};

}  // namespace lh
