#pragma once
#include <memory>
#include <string>

#include "engine/core/component.hpp"

namespace lh {

class AsyncOperation;

// One of the start screen's buttons; `Button` chooses what its click does: "Play" loads the
// driving scene behind the loading screen, "EnterName" saves the typed name and runs the
// quality choice, "NeverVote" closes the rating panel. "Achievements", "LeaderBoard" and any
// other name do nothing.
//
// While any of these buttons shows, the ad bridge shows its native ad: one request when the
// first appears and one removal when the last goes, not one per button.
class WelcomeButtons : public Component {
  public:
    std::string Button;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClick();
    // A load started by Play is running.
    bool isLoading() const;

  private:
    void Play();
    void EnterName();
    void NeverVote();
    Coroutine LoadDrivingScene();
    void ShowProgress(float progress);

    std::shared_ptr<AsyncOperation> load_;
    int shownPercent_ = -1;
};

}  // namespace lh
