#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/longhaul/headless.hpp"
#include "app/longhaul/play/input_script.hpp"

namespace lh::app {

// The --input-script and --summary-json parts of a run, shared by the headless and the
// windowed loop.
class ScriptedRun {
  public:
    // Reads the script named in the options; false (with an error line) when it cannot.
    bool Load(const RunOptions& options);
    bool active() const { return runner_ != nullptr; }
    // Before each frame; false once the script has ended.
    bool Before(float dt, InputQueue& input) { return runner_ && runner_->Before(dt, input); }
    std::optional<std::string> TakeScreenshotRequest() {
        return runner_ ? runner_->TakeScreenshotRequest() : std::nullopt;
    }
    // After the run: writes the summary file and says how the script went. The exit code:
    // 0, or 1 when the script failed or the summary could not be written.
    int Finish(const RunOptions& options) const;

  private:
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace lh::app
