#pragma once
#include <string>

namespace lh {

// One line on the driving scene as it stands: truck, position, game clock, job and fuel.
// Read from the scene controller when the active scene has one, else from the saved state.
std::string DrivingSummaryLine();

}  // namespace lh
