#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace lh {

enum class AnimationStepKind { MoveTo, ScaleTo, RotateTo, FadeTo };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

// One change over time. MoveTo moves the anchored position of a UI element (the local
// position of any other object) to `target`; ScaleTo the local scale; RotateTo the local
// Euler angles (degrees); FadeTo the alpha of the CanvasGroup, else of the Graphic, to
// target.x. The start value is what the object has when the step begins.
struct AnimationStep {
    AnimationStepKind kind = AnimationStepKind::MoveTo;
    Vector3 target{0, 0, 0};
    float start = 0;     // seconds from the start of the clip
    float duration = 0;  // 0 jumps at `start`
    Ease ease = Ease::Linear;
};

// A named moment of a clip, sent to onEvent when playback passes it.
struct AnimationEventMark {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationStep> steps;
    std::vector<AnimationEventMark> events;
    bool loop = false;
    // The end of the last step (or event).
    float length() const;
};

// Simple authored animations on an object: the fly-ins of the dashboard, the wipers' sweep.
// Play() runs the default clip (`clip`, else the first); with playAutomatically it runs each
// time the object is shown. Time is game time, scaled by `speed`, unless useUnscaledTime.
class Animation : public Component {
  public:
    std::vector<AnimationClip> clips;
    std::string clip;  // the default clip's name
    bool playAutomatically = false;
    bool useUnscaledTime = false;
    float speed = 1;
    Event<const std::string&> onEvent;

    // False when there is no such clip (an error line) or no clip at all.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    // Jumps to the end of the playing clip (every step at its target) and stops.
    void Finish();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& name) const;
    float time() const { return time_; }
    const AnimationClip* Find(const std::string& name) const;

    void OnEnable() override;
    void Update() override;

  private:
    void Advance(float dt);
    void Sample(const AnimationClip& c, float from, float to);
    Vector3 Read(AnimationStepKind kind) const;
    void Write(AnimationStepKind kind, const Vector3& v);

    int playing_ = -1;
    float time_ = 0;
    std::vector<Vector3> startValues_;
    std::vector<char> begun_;
};

}  // namespace lh
