#include "game/common/links.hpp"

namespace lh {
namespace {
QualityPresetHandler qualityPresetHandler = nullptr;
}

void SetQualityPresetHandler(QualityPresetHandler handler) { qualityPresetHandler = handler; }
QualityPresetHandler GetQualityPresetHandler() { return qualityPresetHandler; }

}  // namespace lh
