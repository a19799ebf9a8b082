/*
 * Keeps the function pointers through which subsystems reach the quality presets and the ad
 * bridge, both null until registered. GetAdBridge asks the accessor afresh on each call and stores
 * no bridge.
 */
#include "game/common/links.hpp"

namespace lh {
namespace {
QualityPresetHandler qualityPresetHandler = nullptr;
AdBridgeAccessor adBridgeAccessor = nullptr;
}  // namespace

void SetQualityPresetHandler(QualityPresetHandler handler) { qualityPresetHandler = handler; }
QualityPresetHandler GetQualityPresetHandler() { return qualityPresetHandler; }

void SetAdBridgeAccessor(AdBridgeAccessor accessor) { adBridgeAccessor = accessor; }
AdBridgeAccessor GetAdBridgeAccessor() { return adBridgeAccessor; }
AdBridgeLink* GetAdBridge() { return adBridgeAccessor ? adBridgeAccessor() : nullptr; }

}  // namespace lh
