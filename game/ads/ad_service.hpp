#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/adservice/ad_service_callback.hpp"

namespace lh {

// The calls the bridge makes on the platform's advertising service. The platform's own
// service is behind it in the game; tests put a scripted one there.
class AdService {
  public:
    virtual ~AdService() = default;
    virtual void showAd(std::string_view configId, std::shared_ptr<AdServiceCallback> callback) = 0;
    virtual void checkAdEnable(std::string_view configId,
                               std::shared_ptr<AdServiceCallback> callback) = 0;
    virtual void removeAd(std::string_view configId) = 0;
    virtual void setAdCanShow(bool canShow) = 0;
};

// Where the bridge gets its service: by default the platform's process-wide one. A source
// may answer null (no service on this device) or throw; the bridge takes either as "no ad".
using AdServiceSource = std::function<std::shared_ptr<AdService>()>;
void SetAdServiceSource(AdServiceSource source);  // empty: back to the platform's
std::shared_ptr<AdService> GetAdServiceFromSource();

}  // namespace lh
