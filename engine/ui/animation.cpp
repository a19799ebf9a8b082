/*
 * Plays clips of timed steps and events on one object. Play resets the per-step state and samples
 * time 0; Update then feeds scaled frame time to Advance, which moves the clock, splits it at loop
 * ends and calls Sample for each stretch. Sample takes a step's start value through Read when the
 * step begins, applies the eased value through Write, then fires the events of that stretch.
 * playing_ is the index of the running clip, -1 for none, and event handlers may change it in
 * between.
 */
#include "engine/ui/animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace lh {
namespace {

float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutBack: {
            // Overshoots before settling: at t = 0.5, u is -0.5 and the result is 1 - 0.338 +
            // 0.425, about 1.09.
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

// Step states.
constexpr char kWaiting = 0, kRunning = 1, kDone = 2;

}  // namespace

float AnimationClip::length() const {
    float end = 0;
    // A negative duration counts as 0, and an event after the last step extends the clip.
    for (const auto& s : steps) end = std::max(end, s.start + std::max(0.0f, s.duration));
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

const AnimationClip* Animation::Find(const std::string& name) const {
    for (const auto& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

bool Animation::Play() {
    if (clips.empty()) return false;
    return Play(clip.empty() ? clips.front().name : clip);
}

bool Animation::Play(const std::string& name) {
    int index = -1;
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) index = static_cast<int>(i);
    }
    if (index < 0) {
        Log::Error("Animation on \"" + gameObject().name + "\": no clip \"" + name + "\"");
        return false;
    }
    playing_ = index;
    time_ = 0;
    const AnimationClip& c = clips[static_cast<size_t>(index)];
    begun_.assign(c.steps.size(), kWaiting);
    startValues_.assign(c.steps.size(), Vector3(0));
    // Steps and events at 0 take effect at once, not a frame late.
    Sample(c, -1, 0);
    // A handler called by Sample may have started another clip, which must not be stopped here.
    if (playing_ == index && c.length() <= 0 && !c.loop) playing_ = -1;
    return true;
}

void Animation::Stop() { playing_ = -1; }

void Animation::Finish() {
    if (playing_ < 0) return;
    const AnimationClip& c = clips[static_cast<size_t>(playing_)];
    // Sampling from the current time makes unfinished steps land on their targets and fires the
    // events still ahead.
    const float from = time_;
    time_ = c.length();
    Sample(c, from, time_);
    playing_ = -1;
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ >= 0 && clips[static_cast<size_t>(playing_)].name == name;
}

void Animation::OnEnable() {
    if (playAutomatically) Play();
}

void Animation::Update() {
    if (playing_ < 0) return;
    const float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    // A stopped clock or a negative speed leaves the clip where it is; nothing plays backwards.
    if (dt > 0) Advance(dt);
}

void Animation::Advance(float dt) {
    const int index = playing_;
    const AnimationClip& c = clips[static_cast<size_t>(index)];
    const float length = c.length();
    float from = time_;
    time_ += dt;
    // One pass per round: a looping 1 s clip at 0.9 with dt 0.3 samples 0.9 to 1.0, wraps the
    // clock to 0.2, then samples up to 0.2.
    while (playing_ == index) {
        const float to = std::min(time_, length);
        Sample(c, from, to);
        if (playing_ != index || time_ < length) return;  // stopped or replayed by an event
        // A looping clip of zero length must end here too, as subtracting its length would never
        // use up time_.
        if (!c.loop || length <= 0) {
            time_ = length;
            playing_ = -1;
            return;
        }
        // Around again: each step starts afresh from where the object is now.
        time_ -= length;
        // Sample leaves out events exactly at `from`, so 0 would lose those at the clip's start.
        from = -1;
        std::fill(begun_.begin(), begun_.end(), kWaiting);
    }
}

void Animation::Sample(const AnimationClip& c, float from, float to) {
    for (size_t i = 0; i < c.steps.size() && i < begun_.size(); ++i) {
        const AnimationStep& s = c.steps[i];
        // A finished step is not written again, which leaves the property free for later steps or
        // other code.
        if (begun_[i] == kDone || to < s.start) continue;
        if (begun_[i] == kWaiting) {
            startValues_[i] = Read(s.kind);
            if (s.kind == AnimationStepKind::RotateTo) {
                // Turn the shorter way round each axis.
                for (int a = 0; a < 3; ++a) {
                    // From 350 to a target of 10 the start becomes -10, so the axis turns 20
                    // degrees instead of 340.
                    float& v = startValues_[i][a];
                    while (v - s.target[a] > 180) v -= 360;
                    while (s.target[a] - v > 180) v += 360;
                }
            }
            begun_[i] = kRunning;
        }
        const float t = s.duration > 0 ? std::clamp((to - s.start) / s.duration, 0.0f, 1.0f) : 1.0f;
        Write(s.kind, startValues_[i] + (s.target - startValues_[i]) * Eased(s.ease, t));
        if (t >= 1) begun_[i] = kDone;
    }
    const int index = playing_;
    for (const auto& e : c.events) {
        // The start is excluded and the end included, so an event on the border of two stretches
        // fires once.
        if (e.time > from && e.time <= to) {
            onEvent.Invoke(e.name);
            if (playing_ != index) return;
        }
    }
}

Vector3 Animation::Read(AnimationStepKind kind) const {
    Transform& t = transform();
    switch (kind) {
        case AnimationStepKind::MoveTo:
            if (auto* rt = GetComponent<RectTransform>()) {
                const Vector2 p = rt->anchoredPosition();
                // z only fills the vector: Write drops it for a RectTransform.
                return {p.x, p.y, t.localPosition().z};
            }
            return t.localPosition();
        case AnimationStepKind::ScaleTo:
            return t.localScale();
        case AnimationStepKind::RotateTo:
            return t.localEulerAngles();
        case AnimationStepKind::FadeTo:
            if (auto* g = GetComponent<CanvasGroup>()) return {g->alpha, 0, 0};
            if (auto* g = GetComponent<Graphic>()) return {g->color.a, 0, 0};
            // With nothing to fade the object counts as opaque, and Write changes nothing.
            return {1, 0, 0};
    }
    return {};
}

void Animation::Write(AnimationStepKind kind, const Vector3& v) {
    Transform& t = transform();
    switch (kind) {
        case AnimationStepKind::MoveTo:
            if (auto* rt = GetComponent<RectTransform>()) {
                rt->SetAnchoredPosition({v.x, v.y});
            } else {
                t.SetLocalPosition(v);
            }
            return;
        case AnimationStepKind::ScaleTo:
            t.SetLocalScale(v);
            return;
        case AnimationStepKind::RotateTo:
            t.SetLocalEulerAngles(v);
            return;
        case AnimationStepKind::FadeTo:
            if (auto* g = GetComponent<CanvasGroup>()) {
                // OutBack can carry the value past its target, hence the clamp.
                g->alpha = std::clamp(v.x, 0.0f, 1.0f);
            } else if (auto* gr = GetComponent<Graphic>()) {
                gr->color.a = std::clamp(v.x, 0.0f, 1.0f);
            }
            return;
    }
}

}  // namespace lh
