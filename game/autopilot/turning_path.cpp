/*
 * Plans a forward path between two ground poses from three pieces, each an arc of one radius or a
 * straight. ShortestTurningPath restates the poses in radii and relative headings, and Solve gives
 * the piece lengths for each of six turn patterns. Drive lays out a pattern that could still win,
 * and the pose it ends in decides whether the pattern counts.
 */
#include "game/autopilot/turning_path.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace lh::autopilot {
namespace {

constexpr float kTau = 6.28318530717958647f;

// fmod keeps the sign of its input, so -0.5 needs the added turn to become about 5.78.
float Wrap(float a) {
    a = std::fmod(a, kTau);
    return a < 0 ? a + kTau : a;
}

enum class Turn { Left, Straight, Right };

// A turn's length in radii is also its angle in radians, so the three lengths can be summed and
// compared directly.
struct Word {
    std::array<Turn, 3> turns;
    std::array<float, 3> lengths;  // in radii
};

// The six words of the classic result, in a frame where headings run anticlockwise from +x.
// a, b: start and end headings relative to the line between them; d: distance in radii.
std::optional<Word> Solve(int kind, float a, float b, float d) {
    const float sa = std::sin(a), sb = std::sin(b), ca = std::cos(a), cb = std::cos(b);
    const float cab = std::cos(a - b);
    using enum Turn;
    switch (kind) {
        case 0: {  // left, straight, left
            const float p2 = 2 + d * d - 2 * cab + 2 * d * (sa - sb);
            if (p2 < 0) return std::nullopt;
            const float tmp = std::atan2(cb - ca, d + sa - sb);
            return Word{{Left, Straight, Left}, {Wrap(-a + tmp), std::sqrt(p2), Wrap(b - tmp)}};
        }
        case 1: {  // right, straight, right
            const float p2 = 2 + d * d - 2 * cab + 2 * d * (sb - sa);
            if (p2 < 0) return std::nullopt;
            const float tmp = std::atan2(ca - cb, d - sa + sb);
            return Word{{Right, Straight, Right}, {Wrap(a - tmp), std::sqrt(p2), Wrap(-b + tmp)}};
        }
        case 2: {  // left, straight, right
            // The squared distance between the two circles' centres less 4: negative when they
            // stand under two radii apart and no straight can cross between them. With a = b = 0
            // and d = 1 it is 1, a plain straight of one radius.
            const float p2 = -2 + d * d + 2 * cab + 2 * d * (sa + sb);
            if (p2 < 0) return std::nullopt;
            const float p = std::sqrt(p2);
            const float tmp = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.0f, p);
            return Word{{Left, Straight, Right}, {Wrap(-a + tmp), p, Wrap(-b + tmp)}};
        }
        case 3: {  // right, straight, left
            const float p2 = d * d - 2 + 2 * cab - 2 * d * (sa + sb);
            if (p2 < 0) return std::nullopt;
            const float p = std::sqrt(p2);
            const float tmp = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.0f, p);
            return Word{{Right, Straight, Left}, {Wrap(a - tmp), p, Wrap(b - tmp)}};
        }
        case 4: {  // right, left, right
            // This is 1 less an eighth of the squared distance between the outer circles' centres,
            // so it passes -1 once they are over four radii apart and no middle circle can touch
            // both.
            const float c = (6 - d * d + 2 * cab + 2 * d * (sa - sb)) / 8;
            if (std::fabs(c) > 1) return std::nullopt;
            // acos gives at most half a turn; taking it from a full one picks the long way round
            // the middle circle, so c = 0 gives about 4.71.
            const float p = Wrap(kTau - std::acos(c));
            const float t = Wrap(a - std::atan2(ca - cb, d - sa + sb) + p / 2);
            return Word{{Right, Left, Right}, {t, p, Wrap(a - b - t + p)}};
        }
        default: {  // left, right, left
            const float c = (6 - d * d + 2 * cab + 2 * d * (sb - sa)) / 8;
            if (std::fabs(c) > 1) return std::nullopt;
            const float p = Wrap(kTau - std::acos(c));
            const float t = Wrap(-a - std::atan2(ca - cb, d + sa - sb) + p / 2);
            return Word{{Left, Right, Left}, {t, p, Wrap(Wrap(b - a) - t + p)}};
        }
    }
}

// Drives a word from `from` (our yaw convention: a right turn raises the yaw).
GroundPath Drive(const GroundPose& from, const Word& w, float radius, float step, GroundPose* end) {
    std::vector<Vector2> points{from.at};
    GroundPose pose = from;
    for (size_t i = 0; i < 3; ++i) {
        const float length = w.lengths[i] * radius;
        // Rounding up keeps steps no longer than `step`, which must be above zero: 3.2 m at 0.5
        // makes 7 steps of about 0.457 m. A zero-length piece still takes one step and repeats its
        // point.
        const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
        const float ds = length / static_cast<float>(n);
        const float turn = w.turns[i] == Turn::Left    ? -1.0f / radius
                           : w.turns[i] == Turn::Right ? 1.0f / radius
                                                       : 0.0f;
        for (int k = 0; k < n; ++k) {
            // The heading halfway through the step is the direction of the arc's chord; the
            // heading at its start would make the points drift outwards.
            pose.at += Ahead(pose.yaw + turn * ds * 0.5f) * ds;
            pose.yaw += turn * ds;
            points.push_back(pose.at);
        }
    }
    *end = pose;
    return GroundPath(std::move(points));
}

}  // namespace

GroundPath ShortestTurningPath(const GroundPose& from, const GroundPose& to, float radius,
                               float step, const KeepOff& keepOff) {
    if (radius <= 0) return {};
    // To the classic frame: heading anticlockwise from +x, so a left turn raises it.
    const auto classic = [](float yaw) { return 1.57079632679f - yaw; };
    const Vector2 delta = to.at - from.at;
    const float d = glm::length(delta) / radius;
    const float theta = std::atan2(delta.y, delta.x);
    // With radius 10 and a goal 30 m along +y, d is 3 and a start yaw of 0 gives a = 0: already
    // facing the goal.
    const float a = Wrap(classic(from.yaw) - theta), b = Wrap(classic(to.yaw) - theta);
    GroundPath best, bestClear;
    float bestLength = std::numeric_limits<float>::max(), bestClearLength = bestLength;
    for (int kind = 0; kind < 6; ++kind) {
        const std::optional<Word> word = Solve(kind, a, b, d);
        if (!word) continue;
        const float length = word->lengths[0] + word->lengths[1] + word->lengths[2];
        // A word longer than `best` may still be the shortest clear one, so it is skipped only
        // when it can win neither place.
        if (length >= bestLength && length >= bestClearLength) continue;
        GroundPose end;
        GroundPath path = Drive(from, *word, radius, step, &end);
        // Keep only words that really arrive: the sums are checked by driving them.
        if (glm::distance(end.at, to.at) > 0.05f * radius + 0.05f ||
            std::fabs(AngleFrom(end.yaw, to.yaw)) > 0.02f)
            continue;
        // The start point is tested too, so if keepOff holds it, no word is clear.
        const bool clear = !keepOff || std::none_of(path.points().begin(), path.points().end(),
                                                    [&](const Vector2& p) { return keepOff(p); });
        if (clear && length < bestClearLength) {
            bestClear = path;
            bestClearLength = length;
        }
        if (length < bestLength) {
            best = std::move(path);
            bestLength = length;
        }
    }
    // When words arrive but none is clear, the shortest is returned all the same, so a caller with
    // keepOff may get a path through points it holds.
    return bestClear.empty() ? best : bestClear;
}

}  // namespace lh::autopilot
