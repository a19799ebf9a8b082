/*
 * Filters log lines by level and passes them to the installed sink, or to stderr when there is
 * none.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <utility>

namespace lh {
namespace {
Log::Sink& CurrentSink() {
    // Built on first use, so a log call during static initialisation finds a constructed sink.
    static Log::Sink sink;
    return sink;
}
bool quietMode = false;

void Write(Log::Level level, std::string_view line) {
    if (level == Log::Level::Normal && quietMode) return;
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    // A string_view need not end in a null, so its length is passed.
    std::fprintf(stderr, "%s%.*s\n", level == Log::Level::Error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Info(std::string_view line) { Write(Level::Normal, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }
Log::Sink Log::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }
void Log::SetQuiet(bool quiet) { quietMode = quiet; }

}  // namespace lh
