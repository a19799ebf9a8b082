#include "game/common/links.hpp"

namespace lh {
namespace {
QualityPresetHandler qualityPresetHandler = nullptr;
}

void SetQualityPresetHandler(QualityPresetHandler handler) { qualityPresetHandler = handler; }
QualityPresetHandler GetQualityPresetHandler() { return qualityPresetHandler; }

}  // namespace lh

namespace lh {
namespace {
AdsLink* adsLink = nullptr;
}

void SetAdsLink(AdsLink* ads) { adsLink = ads; }
AdsLink* GetAdsLink() { return adsLink; }

}  // namespace lh
