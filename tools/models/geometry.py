"""Low-poly shapes as triangle lists: convex hulls (bevelled boxes, cabs lofted from
sections), surfaces of revolution (tyres, rims, tanks) and patches laid on a hull's surface
(windows, grilles, lamps). Faces are wound outwards: every polygon is given with the normal
it faces, and the winding follows it.
"""
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return mul(a, 1.0 / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def rotation(deg):
    """Euler degrees (x, y, z) applied z, then x, then y, as the game's transforms do."""
    x, y, z = (math.radians(v) for v in deg)

    def rz(p):
        c, s = math.cos(z), math.sin(z)
        return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])

    def rx(p):
        c, s = math.cos(x), math.sin(x)
        return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)

    def ry(p):
        c, s = math.cos(y), math.sin(y)
        return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)

    return lambda p: ry(rx(rz(p)))


class Mesh:
    """Triangles with per-vertex normals; identical vertices are shared when written."""

    def __init__(self):
        self.tris = []  # ((p, n), (p, n), (p, n))

    def tri(self, a, b, c, normal=None, normals=None):
        face = cross(sub(b, a), sub(c, a))
        if normal is not None and dot(face, normal) < 0:
            b, c = c, b
            if normals:
                normals = (normals[0], normals[2], normals[1])
        if dot(face, face) < 1e-16:
            return
        n = norm(normal) if normal is not None else norm(face)
        na, nb, nc = normals if normals else (n, n, n)
        self.tris.append(((a, na), (b, nb), (c, nc)))

    def poly(self, pts, normal=None, normals=None):
        if normal is None:
            normal = (0.0, 0.0, 0.0)
            for i in range(1, len(pts) - 1):
                normal = add(normal, cross(sub(pts[i], pts[0]), sub(pts[i + 1], pts[0])))
        for i in range(1, len(pts) - 1):
            self.tri(pts[0], pts[i], pts[i + 1], normal,
                     (normals[0], normals[i], normals[i + 1]) if normals else None)

    def extend(self, other):
        self.tris.extend(other.tris)
        return self

    def transformed(self, pos=(0, 0, 0), rot=None, scale=None):
        r = rotation(rot) if rot else (lambda p: p)
        s = scale or (1, 1, 1)
        inv = (1.0 / s[0], 1.0 / s[1], 1.0 / s[2])
        out = Mesh()
        for t in self.tris:
            out.tris.append(tuple(
                (add(r((p[0] * s[0], p[1] * s[1], p[2] * s[2])), pos),
                 norm(r((n[0] * inv[0], n[1] * inv[1], n[2] * inv[2])))) for p, n in t))
            if s[0] * s[1] * s[2] < 0:
                a, b, c = out.tris[-1]
                out.tris[-1] = (a, c, b)
        return out

    def mirrored_x(self):
        return self.transformed(scale=(-1, 1, 1))

    def arrays(self, origin=(0, 0, 0)):
        """Flat position, normal and index lists, positions relative to `origin`."""
        index, positions, normals, indices = {}, [], [], []
        for t in self.tris:
            for p, n in t:
                q = tuple(round(p[i] - origin[i], 4) for i in range(3))
                m = tuple(round(v, 3) for v in n)
                key = q + m
                if key not in index:
                    index[key] = len(positions) // 3
                    positions.extend(q)
                    normals.extend(m)
                indices.append(index[key])
        return positions, normals, indices


# ---- convex hulls ------------------------------------------------------------------------
class Hull:
    """The convex hull of points: its triangles and its planes, so that patches can be laid
    on its surface."""

    def __init__(self, points):
        pts = []
        for p in points:
            if all(dot(sub(p, q), sub(p, q)) > 1e-10 for q in pts):
                pts.append(tuple(float(v) for v in p))
        self.faces = _hull(pts)
        self.pts = pts
        self.planes = []
        for a, b, c in self.faces:
            n = norm(cross(sub(pts[b], pts[a]), sub(pts[c], pts[a])))
            self.planes.append((n, dot(n, pts[a])))

    def mesh(self):
        m = Mesh()
        for (a, b, c), (n, _) in zip(self.faces, self.planes):
            m.tri(self.pts[a], self.pts[b], self.pts[c], n)
        return m

    def hit(self, origin, direction):
        """Where a ray from outside enters the hull, and the normal there; None if it misses."""
        t_in, t_out, normal = -1e9, 1e9, None
        for n, d in self.planes:
            nd, no = dot(n, direction), dot(n, origin)
            if abs(nd) < 1e-12:
                if no > d + 1e-9:
                    return None
                continue
            t = (d - no) / nd
            if nd < 0:
                if t > t_in:
                    t_in, normal = t, n
            elif t < t_out:
                t_out = t
        if t_in > t_out + 1e-9 or normal is None:
            return None
        return add(origin, mul(direction, t_in)), normal


def _hull(pts):
    eps = 1e-7
    n = len(pts)
    assert n >= 4, "a hull needs four points"
    i0 = 0
    i1 = max(range(n), key=lambda i: dot(sub(pts[i], pts[i0]), sub(pts[i], pts[i0])))

    def line_dist(i):
        c = cross(sub(pts[i1], pts[i0]), sub(pts[i], pts[i0]))
        return dot(c, c)
    i2 = max(range(n), key=line_dist)
    nrm = cross(sub(pts[i1], pts[i0]), sub(pts[i2], pts[i0]))
    i3 = max(range(n), key=lambda i: abs(dot(nrm, sub(pts[i], pts[i0]))))
    if dot(nrm, sub(pts[i3], pts[i0])) > 0:
        i1, i2 = i2, i1
    faces = [(i0, i1, i2), (i0, i3, i1), (i1, i3, i2), (i2, i3, i0)]

    def plane(f):
        a, b, c = (pts[k] for k in f)
        nn = norm(cross(sub(b, a), sub(c, a)))
        return nn, dot(nn, a)
    planes = [plane(f) for f in faces]
    for p in range(n):
        if p in (i0, i1, i2, i3):
            continue
        visible = [k for k, (nn, d) in enumerate(planes) if dot(nn, pts[p]) - d > eps]
        if not visible:
            continue
        edges = set()
        for k in visible:
            a, b, c = faces[k]
            edges.update(((a, b), (b, c), (c, a)))
        horizon = [e for e in edges if (e[1], e[0]) not in edges]
        keep = [k for k in range(len(faces)) if k not in set(visible)]
        faces = [faces[k] for k in keep] + [(a, b, p) for a, b in horizon]
        planes = [plane(f) for f in faces]
    return faces


def hull(points):
    return Hull(points).mesh()


def rounded_rect(z, x_half, y0, y1, r_bottom=0.0, r_top=0.0, segments=2, xc=0.0):
    """A cross-section at depth z: a rectangle across x with its corners cut round."""
    pts = []

    def corner(cx, cy, r, a0):
        if r <= 0:
            pts.append((cx, cy, z))
            return
        for k in range(segments + 1):
            a = math.radians(a0 + 90.0 * k / segments)
            pts.append((cx + r * math.cos(a) - r * math.copysign(1, math.cos(math.radians(a0 + 45))),
                        cy + r * math.sin(a) - r * math.copysign(1, math.sin(math.radians(a0 + 45))),
                        z))
    corner(xc + x_half, y1, r_top, 0)
    corner(xc - x_half, y1, r_top, 90)
    corner(xc - x_half, y0, r_bottom, 180)
    corner(xc + x_half, y0, r_bottom, 270)
    return pts


def box(size, pos=(0, 0, 0), bevel=0.0, rot=None):
    """A box with its edges bevelled by `bevel` (a chamfer; 0 for sharp)."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    b = min(bevel, hx * 0.9, hy * 0.9, hz * 0.9)
    if b < 0.012:  # too small to see: eight corners are enough
        pts = [(sx * hx, sy * hy, sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        return hull(pts).transformed(pos, rot)
    pts = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                pts += [(sx * hx, sy * (hy - b), sz * (hz - b)),
                        (sx * (hx - b), sy * hy, sz * (hz - b)),
                        (sx * (hx - b), sy * (hy - b), sz * hz)]
    return hull(pts).transformed(pos, rot)


def loft(sections):
    """The hull of cross-sections (lists of points)."""
    return Hull([p for s in sections for p in s])


# ---- surfaces of revolution --------------------------------------------------------------
def lathe(profile, segments=16, axis="x", smooth=True, phase=0.0):
    """Turns a profile of (radius, along) points about an axis. Walk the profile so that the
    surface lies on the left of the way: outer surfaces from -along to +along."""
    m = Mesh()
    ring = [math.radians(phase) + 2 * math.pi * k / segments for k in range(segments + 1)]

    def at(r, a, th):
        c, s = math.cos(th), math.sin(th)
        if axis == "x":
            return (a, r * c, r * s)
        if axis == "y":
            return (r * c, a, r * s)
        return (r * c, r * s, a)

    def dir3(nr, na, th):
        return norm(at(nr, na, th)) if (nr or na) else (0, 1, 0)
    for j in range(len(profile) - 1):
        (r0, a0), (r1, a1) = profile[j], profile[j + 1]
        nr, na = (a1 - a0), -(r1 - r0)
        for k in range(segments):
            t0, t1 = ring[k], ring[k + 1]
            p = [at(r0, a0, t0), at(r0, a0, t1), at(r1, a1, t1), at(r1, a1, t0)]
            if smooth:
                ns = [dir3(nr, na, t0), dir3(nr, na, t1), dir3(nr, na, t1), dir3(nr, na, t0)]
                mid = dir3(nr, na, (t0 + t1) / 2)
            else:
                mid = dir3(nr, na, (t0 + t1) / 2)
                ns = None
            if r0 < 1e-9:
                m.tri(p[0], p[2], p[3], mid, (ns[0], ns[2], ns[3]) if ns else None)
            elif r1 < 1e-9:
                m.tri(p[0], p[1], p[2], mid, (ns[0], ns[1], ns[2]) if ns else None)
            else:
                m.poly(p, mid, ns)
    return m


def cylinder(radius, length, segments=12, axis="x", pos=(0, 0, 0), bevel=0.0, rot=None):
    b = min(bevel, radius * 0.5, length * 0.25)
    h = length / 2
    prof = [(0, -h), (radius - b, -h), (radius, -h + b), (radius, h - b), (radius - b, h), (0, h)]
    if b <= 0:
        prof = [(0, -h), (radius, -h), (radius, h), (0, h)]
    return lathe(prof, segments, axis, smooth=True).transformed(pos, rot)


# ---- patches on a hull --------------------------------------------------------------------
def patch(h, corners, direction, offset=0.012, cols=4, rows=3):
    """A grid laid on the hull's surface: `corners` (four points, outside the hull, in
    order) are cast along `direction` onto it; the grid stands `offset` off the surface."""
    m = Mesh()
    grid = []
    for j in range(rows + 1):
        v = j / rows
        row = []
        for i in range(cols + 1):
            u = i / cols
            a = add(mul(corners[0], (1 - u) * (1 - v)), mul(corners[1], u * (1 - v)))
            b = add(mul(corners[3], (1 - u) * v), mul(corners[2], u * v))
            o = add(a, b)
            hit = h.hit(o, direction)
            if hit is None:
                row.append(None)
                continue
            p, n = hit
            row.append((add(p, mul(n, offset)), n))
        grid.append(row)
    for j in range(rows):
        for i in range(cols):
            q = [grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i]]
            if any(c is None for c in q):
                continue
            n = norm(add(add(q[0][1], q[1][1]), add(q[2][1], q[3][1])))
            m.poly([c[0] for c in q], n)
    return m
