#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "game/common/links.hpp"

namespace lh {

class AudioSource;
class Image;
class Text;

// The delivery panel "UI/JobDone": the parking prompt's modes, the payout of a delivered job
// with its experience ring, the doubled reward, and the way back to the road.
class JobFunctions : public Component, public PayoutRewardLink, public RewardDeclinedLink {
  public:
    Ref<Image> ring;
    Ref<Text> xpText;
    float xp = 0;      // experience after the payout
    float xp2lvl = 0;  // the cap of the level after the payout
    float lastRealTime = 0;
    float time = 0;
    bool startAnimate = false;
    int lvlRaised = 0;    // level-ups still to animate
    int xpToLevelUp = 0;  // cap of the level shown
    int lvlBefore = 0;    // level shown
    int xpBefore = 0;     // experience shown
    float totalRew = 0;   // money paid for the job, for the double reward

    // "slider", "wrong" or anything else (the button).
    void ShowParkUi(std::string_view item);
    // Pays the job out and opens the panel; isAutoPark: no parking bonus.
    void AutoPark(bool isAutoPark);
    void Double();
    void DoubleReward() override;
    void OnRewardDeclined(std::string_view type) override;
    void Continue();
    void SocialRavo() {}

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    Coroutine TimeStop();
    void Animate();
    void ShowXp(int shown, int cap);
    void BackToSpeed();

    CoroutineId timeStop_;
    bool canDouble_ = false;
    bool slowed_ = false;  // TimeStop has slowed the game and muted it
    int shownXp_ = -1, shownCap_ = -1;
    std::vector<Ref<AudioSource>> muted_;
    Ref<AudioSource> music_;
};

}  // namespace lh
