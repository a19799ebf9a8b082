"""The land between the roads: trees, fields, gentle hills, and the towns' houses and blocks.
Everything placed here keeps clear of the roads by the distances below, so no tree or hill
stands where a truck drives."""
import math

from plane import add, distance_to_line, heading, length, mul, norm, right_of, sub
from shapes import (BUILDINGS_LAYER, TERRAIN_LAYER, TREE_LAYER, box_collider, lit_windows, obj,
                    part, textured)

ROAD_CLEARANCE = 16.0   # tree or field edge from any road's centre line
HILL_CAP_DEGREES = 12.0  # must match the engine's "Dome" mesh


def rand(*key):
    """A value in [0, 1) fixed by its key, so a rerun writes the same world."""
    h = 2166136261
    for part_ in key:
        for ch in str(part_):
            h = ((h ^ ord(ch)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 15
    h = (h * 2246822519) & 0xFFFFFFFF
    h ^= h >> 13
    return (h & 0xFFFFFF) / float(0x1000000)


class Clearance:
    """The places scenery must keep away from: road centre lines and round keep-out areas."""

    def __init__(self, lines):
        self.lines = lines
        self.circles = []  # (centre, radius)

    def keep_out(self, centre, radius):
        self.circles.append((centre, radius))

    def free(self, p, margin):
        for centre, radius in self.circles:
            if length(sub(p, centre)) < radius + margin:
                return False
        for line in self.lines:
            # A cheap test first: the line's bounding box grown by the margin.
            xs = [q[0] for q in line]
            zs = [q[1] for q in line]
            if not (min(xs) - margin - ROAD_CLEARANCE <= p[0] <= max(xs) + margin + ROAD_CLEARANCE
                    and min(zs) - margin - ROAD_CLEARANCE <= p[1] <= max(zs) + margin + ROAD_CLEARANCE):
                continue
            if distance_to_line(p, line) < ROAD_CLEARANCE + margin:
                return False
        return True


def tree(name, p, size, kind):
    """A low-poly tree: every copy shares the same two meshes and materials, so the renderer
    can draw them together. The trunk is solid, the crown is not."""
    height = 6 + 6 * size
    crown = "World/CrownDark" if kind else "World/Crown"
    trunk_h = height * 0.3
    return obj(name, pos=(p[0], 0, p[1]), rot=(0, 360 * rand(name, "turn"), 0), children=[
        part("Trunk", "cylinder", (0, trunk_h / 2, 0), (0.45, trunk_h, 0.45), "World/Bark",
             layer=TREE_LAYER, components=[box_collider()]),
        part("Crown", "cone", (0, trunk_h + height * 0.35, 0),
             (height * 0.42, height * 0.78, height * 0.42), crown, layer=TREE_LAYER)])


def roadside_trees(prefix, line, clear, every=1):
    """Groups of trees along a road, both sides, at varying distances from the carriageway."""
    trees = []
    for i, (a, b) in enumerate(zip(line, line[1:])):
        if i % every:
            continue
        d = norm(sub(b, a))
        seg = length(sub(b, a))
        for k in range(5):
            key = (prefix, i, k)
            if rand(*key, "skip") < 0.25:
                continue
            side = 1 if k % 2 else -1
            along = seg * rand(*key, "along")
            across = side * (20 + 55 * rand(*key, "across") ** 1.5)
            p = add(add(a, mul(d, along)), mul(right_of(d), across))
            if not clear.free(p, 4):
                continue
            trees.append(tree("Tree%d_%d" % (i, k), p, rand(*key, "size"),
                              rand(*key, "kind") < 0.4))
    return trees


def fields(prefix, line, clear):
    """Patches of crops and ploughed soil beside a road, drawn just above the grass."""
    out = []
    for i, (a, b) in enumerate(zip(line, line[1:])):
        key = (prefix, i, "field")
        if rand(*key) < 0.45:
            continue
        d = norm(sub(b, a))
        seg = length(sub(b, a))
        side = 1 if rand(*key, "side") < 0.5 else -1
        w = seg * (0.5 + 0.4 * rand(*key, "w"))
        depth = 50 + 80 * rand(*key, "depth")
        across = side * (ROAD_CLEARANCE + 12 + depth / 2)
        p = add(add(a, mul(d, seg / 2)), mul(right_of(d), across))
        corners = [add(add(p, mul(d, sx * w / 2)), mul(right_of(d), sz * depth / 2))
                   for sx in (-1, 1) for sz in (-1, 1)]
        if not all(clear.free(c, 2) for c in corners + [p]):
            continue
        soil = rand(*key, "kind") < 0.35
        look = textured("Soil" if soil else "Field", (w / 10, depth / 10), gloss=0.05)
        # High enough over the grass that the depth buffer still tells them apart far off.
        out.append(part("Field%d" % i, "box", (p[0], 0.04, p[1]), (depth, 0.04, w), look,
                        rot=(0, heading(d) + 90, 0), layer=TERRAIN_LAYER, shadows=False))
    return out


def hills(bounds, clear):
    """Gentle hills in the open country: caps of big spheres, each with the sphere as its
    collider, so a truck that leaves the road drives up the hill it sees."""
    (x0, z0), (x1, z1) = bounds
    cap = math.radians(HILL_CAP_DEGREES)
    out = []
    step = 650.0
    z = z0
    row = 0
    while z < z1:
        x = x0 + (step / 2 if row % 2 else 0)
        while x < x1:
            key = ("hill", int(x), int(z))
            radius = 1300 + 1500 * rand(*key, "r")
            footprint = radius * math.sin(cap)
            p = (x + (rand(*key, "x") - 0.5) * step * 0.6, z + (rand(*key, "z") - 0.5) * step * 0.6)
            if clear.free(p, footprint + 30):
                sink = radius * math.cos(cap) + 0.3  # the rim just under the grass
                look = textured("Grass", (footprint / 4, footprint / 4), gloss=0.05,
                                tint=(0.95 + 0.1 * rand(*key, "t"), 1, 0.95))
                out.append(part("Hill%d" % len(out), "dome", (p[0], -sink, p[1]),
                                (radius, radius, radius), look, layer=TERRAIN_LAYER,
                                shadows=False,
                                components=[{"type": "SphereCollider", "radius": 1.0}]))
                clear.keep_out(p, footprint)
            x += step
        z += step
        row += 1
    return out


# ---- buildings ----------------------------------------------------------------------------
BAY_W, STOREY_H = 3.5, 3.2


def facades(size, look_for=None):
    """The four walls' faces, a hair outside the core: windows in bays of BAY_W x STOREY_H.
    A quad shows its face to -z, so each is turned to face out of its wall."""
    w, h, d = size
    out = []
    for name, pos, turn, width in (("Front", (0, h / 2, -d / 2 - 0.03), 0, w),
                                   ("Back", (0, h / 2, d / 2 + 0.03), 180, w),
                                   ("Left", (-w / 2 - 0.03, h / 2, 0), 90, d),
                                   ("Right", (w / 2 + 0.03, h / 2, 0), -90, d)):
        look = look_for or lit_windows(textured("Facade", (max(1, round(width / BAY_W)),
                                                           max(1, round(h / STOREY_H))),
                                                gloss=0.15))
        out.append(part(name, "quad", pos, (width, h, 1), look, rot=(0, turn, 0),
                        layer=BUILDINGS_LAYER, shadows=False))
    return out


def unseen(o):
    """Drops the drawing of a box its facades and roof cover all round: the collider stays,
    and nothing is drawn twice."""
    o["components"] = [c for c in o["components"] if c["type"] not in ("MeshFilter", "MeshRenderer")]
    return o


def house(name, p, turn, size, seed):
    """A house: walls with windows and a tiled gable roof."""
    w, h, d = size
    roof_h = 2.2 + 1.5 * rand(seed, "roof")
    roof = textured("Roof", (w / 2, d / 2), gloss=0.2)
    return obj(name, pos=(p[0], 0, p[1]), rot=(0, turn, 0), children=[
        unseen(part("Walls", "box", (0, h / 2, 0), size, (0.80, 0.74, 0.64),
                    layer=BUILDINGS_LAYER, components=[box_collider()])),
        part("Roof", "roof", (0, h + roof_h / 2, 0), (w + 0.8, roof_h, d + 0.8), roof,
             layer=BUILDINGS_LAYER)] + facades(size))


def block(name, p, turn, size, seed):
    """A city block: storeys of windows on its front and back, blind side walls (its
    neighbours stand close), a flat roof behind a parapet. Few parts: a town is drawn
    part by part."""
    w, h, d = size
    tint = [0.72 + 0.2 * rand(seed, c) for c in "rgb"]
    look = lit_windows(textured("Facade", (max(1, round(w / BAY_W)),
                                           max(1, round(h / STOREY_H))), tint=tint, gloss=0.15))
    walls = [f for f in facades(size, look) if f["name"] in ("Front", "Back")]
    side = [round(c * 0.8, 3) for c in tint]
    return obj(name, pos=(p[0], 0, p[1]), rot=(0, turn, 0), children=[
        part("Core", "box", (0, h / 2, 0), size, side, layer=BUILDINGS_LAYER,
             components=[box_collider()]),
        part("Parapet", "box", (0, h + 0.4, 0), (w + 0.2, 0.8, d + 0.2), "concrete",
             layer=BUILDINGS_LAYER)] + walls)


def dress(size, seed):
    """Windows on the four walls and a gable roof for a box building whose origin is its
    centre (the older town buildings, whose box is their collider)."""
    w, h, d = size
    out = facades(size)
    for f in out:
        p = f["transform"]["position"]
        p[1] = round(p[1] - h / 2, 3)
    roof_h = 2.5 + 2.0 * rand(seed, "roof")
    out.append(part("Roof", "roof", (0, h / 2 + roof_h / 2, 0), (w + 0.8, roof_h, d + 0.8),
                    textured("Roof", (w / 2, d / 2), gloss=0.2), layer=BUILDINGS_LAYER))
    # In a container of its own: the box's scale is its size, the container's undoes it.
    return [obj("Look", children=out)]


def overlaps(a, b, margin):
    """Footprints (centre_x, centre_z, size_x, size_z) in one frame, closer than margin."""
    return (abs(a[0] - b[0]) < (a[2] + b[2]) / 2 + margin and
            abs(a[1] - b[1]) < (a[3] + b[3]) / 2 + margin)
