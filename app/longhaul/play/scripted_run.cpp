/*
 * Turns an input script into a runner before a run, and its outcome into an exit code afterwards.
 * Without a script in the options, Load still succeeds and leaves the runner empty; Finish then
 * has no outcome to report but writes the summary all the same.
 */
#include "app/longhaul/play/scripted_run.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"

namespace lh::app {

bool ScriptedRun::Load(const RunOptions& options) {
    if (!options.inputScript) return true;
    std::ifstream in(*options.inputScript, std::ios::binary);
    if (!in) {
        Log::Error("longhaul: cannot read the input script " + *options.inputScript);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto actions = ParseInputScript(text.str(), error);
    if (!actions) {
        Log::Error("longhaul: " + *options.inputScript + ": " + error);
        return false;
    }
    runner_ = std::make_unique<ScriptRunner>(std::move(*actions), options.gameValue);
    return true;
}

int ScriptedRun::Finish(const RunOptions& options) const {
    int code = 0;
    if (runner_) {
        // Failure is asked about first, since a failed script may also have actions left and would
        // otherwise be reported as merely stopped.
        if (runner_->failed()) {
            std::printf("longhaul: input script failed at %s\n", runner_->failure().c_str());
            code = 1;
        } else if (!runner_->finished()) {
            std::printf("longhaul: input script stopped before its end\n");
            code = 1;
        } else {
            std::printf("longhaul: input script done\n");
        }
    }
    if (options.summaryJsonFile && options.summaryJson) {
        std::ofstream out(*options.summaryJsonFile, std::ios::binary | std::ios::trunc);
        out << options.summaryJson() << "\n";
        // A file that did not open is caught here too: writing to a failed stream leaves it
        // failed.
        if (!out) {
            Log::Error("longhaul: cannot write " + *options.summaryJsonFile);
            code = 1;
        }
    }
    return code;
}

}  // namespace lh::app
