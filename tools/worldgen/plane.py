"""Small vector helpers on map points (x, z): Y is up, Z forward."""
import math


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def length(a):
    return math.hypot(a[0], a[1])


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n)


def right_of(d):
    # Y up, Z forward: the right of a heading (x, z) is (z, -x).
    return (d[1], -d[0])


def heading(d):
    return math.degrees(math.atan2(d[0], d[1]))


def distance_to_segment(p, a, b):
    ab = sub(b, a)
    n = ab[0] * ab[0] + ab[1] * ab[1]
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / n))
    return length(sub(p, add(a, mul(ab, t))))


def distance_to_line(p, points):
    return min(distance_to_segment(p, a, b) for a, b in zip(points, points[1:]))
