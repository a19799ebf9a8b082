"""The roof, front and bumper accessories, and where each truck holds them.

The game places accessory k of a slot with its own table (game/garage/custom.cpp: position,
rotation and scale per truck and item, tuned for other cabs long ago). Rather than fight the
table, each truck's slot object is turned and scaled so that item 1's row lands exactly on
this truck's mounting point, upright and at full size; every item's model is drawn so that
under the Volvo's rows it stands where it should, and the other trucks' rows differ from the
Volvo's by little.
"""
import math
import os
import re

from geometry import Mesh, box, cylinder, lathe, norm
from trucks import FLOOR, MAKES, front_line
from vehicles import truck_layout, TRUCKS

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE_SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", "game", "garage", "custom.cpp"))
REFERENCE = "Volvo"
SLOTS = ("Top", "Middle", "Bottom")
ITEMS = {"Top": 2, "Middle": 3, "Bottom": 3}


# ---- 3x3 matrices --------------------------------------------------------------------------
def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(a, v):
    return tuple(sum(a[i][k] * v[k] for k in range(3)) for i in range(3))


def transpose(a):
    return [[a[j][i] for j in range(3)] for i in range(3)]


def inverse(m):
    a, b, c = m[0]
    d, e, f = m[1]
    g, h, i = m[2]
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    inv = [[e * i - f * h, c * h - b * i, b * f - c * e],
           [f * g - d * i, a * i - c * g, c * d - a * f],
           [d * h - e * g, b * g - a * h, a * e - b * d]]
    return [[v / det for v in row] for row in inv]


def euler(deg):
    """The game's Euler angles: z, then x, then y."""
    x, y, z = (math.radians(v) for v in deg)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


def quaternion(r):
    """[x, y, z, w] of a rotation matrix."""
    t = r[0][0] + r[1][1] + r[2][2]
    if t > 0:
        s = math.sqrt(t + 1) * 2
        q = ((r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, s / 4)
    elif r[0][0] > r[1][1] and r[0][0] > r[2][2]:
        s = math.sqrt(1 + r[0][0] - r[1][1] - r[2][2]) * 2
        q = (s / 4, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s)
    elif r[1][1] > r[2][2]:
        s = math.sqrt(1 + r[1][1] - r[0][0] - r[2][2]) * 2
        q = ((r[0][1] + r[1][0]) / s, s / 4, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s)
    else:
        s = math.sqrt(1 + r[2][2] - r[0][0] - r[1][1]) * 2
        q = ((r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, s / 4, (r[1][0] - r[0][1]) / s)
    return [round(v, 6) for v in q]


# ---- the game's placement table -----------------------------------------------------------
def read_table():
    """{slot: {(truck, item): (pos, rot, scale)}} as the game's source holds them."""
    text = open(TABLE_SOURCE).read()
    num = r"(-?[\d.]+)f?"
    vec = r"\{\s*" + r"\s*,\s*".join([num] * 3) + r"\s*\}"
    row = re.compile(r'\{\s*"(\w+)"\s*,\s*(\d+)\s*,\s*' + vec + r"\s*,\s*" + vec + r"\s*,\s*" +
                     vec + r"\s*\}")
    out = {}
    for slot in SLOTS:
        opening = re.search(r"k%sItems\[\]\s*=\s*\{" % slot, text)
        assert opening, "no table of the %s slot in %s" % (slot, TABLE_SOURCE)
        start = opening.end()
        end = text.index("\n};", start)
        rows = {}
        for m in row.finditer(text, start, end):
            v = [float(g) for g in m.groups()[2:]]
            rows[(m.group(1), int(m.group(2)))] = (tuple(v[0:3]), tuple(v[3:6]), tuple(v[6:9]))
        out[slot] = rows
    return out


TABLE = read_table()


# ---- mounting points ------------------------------------------------------------------------
def slot_parent(make):
    """Where each slot object's parent stands in the truck's space (no rotation)."""
    t = next(t for t in TRUCKS if t["Name"] == make)
    lay = truck_layout(t)
    below = -lay["cab_size"][1] / 2 - 0.2
    head = lay["head"]
    return {"Top": (head[0], head[1] + below, head[2]), "Middle": (0, 0, 0), "Bottom": (0, 0, 0)}


def mount(make, slot, item=1):
    """The point an accessory is drawn around, in the truck's space."""
    t = next(t for t in TRUCKS if t["Name"] == make)
    lay = truck_layout(t)
    m = MAKES[make]
    top = FLOOR + m["roof"]
    if slot == "Top":
        return (0, top + 0.02, front_line(lay, m, top) - m["rt"] - 0.15)
    if slot == "Middle":
        if item == 3:
            return (lay["W"] / 2 - 0.22, FLOOR, lay["cab_z"] - lay["L"] / 2 - 0.18)
        # Along the sides, between the steps and the rear wheels.
        return (0, 0.55, (lay["front_z"] - 1.0 + lay["rear_z"][0] + 0.72) / 2)
    return (0, FLOOR + 0.02 - m["bumper"] - 0.1, lay["front_face"] + 0.12)


def slot_transform(make, slot):
    """The slot object's local position, rotation (quaternion) and uniform scale, so that
    item 1's row puts the item on this truck's mount: (pos, quat, scale, rotation matrix)."""
    pos, rot, scale = TABLE[slot][(make, 1)]
    c = 1.0  # a larger scale would magnify how far the rows stray from each other
    q = transpose(euler(rot))  # undoes the row's turn
    target = mount(make, slot)
    parent = slot_parent(make)[slot]
    local_target = tuple(target[i] - parent[i] for i in range(3))
    offset = mat_vec(q, tuple(c * v for v in pos))
    p = tuple(local_target[i] - offset[i] for i in range(3))
    return p, q, c


def item_affine(make, slot, item):
    """The item's local-to-truck-space map under this truck's slot and row: (M, t)."""
    pos, rot, scale = TABLE[slot][(make, item)]
    p, q, c = slot_transform(make, slot)
    parent = slot_parent(make)[slot]
    r = euler(rot)
    m = [[c * v for v in row] for row in mat_mul(q, mat_mul(r, [[scale[0], 0, 0],
                                                                [0, scale[1], 0],
                                                                [0, 0, scale[2]]]))]
    t = mat_vec(q, tuple(c * v for v in pos))
    t = tuple(parent[i] + p[i] + t[i] for i in range(3))
    return m, t


def makes_with(slot, item):
    # The stack behind the cab is drawn for the Volvo: the two rows that place it lie 0.7 m
    # apart, and on the other truck it stands further back over the chassis rather than
    # halfway into the Volvo's cab.
    if (slot, item) == ("Middle", 3):
        return [REFERENCE]
    return [t["Name"] for t in TRUCKS if (t["Name"], item) in TABLE[slot]]


def to_item_space(mesh, slot, item, at):
    """A mesh drawn around (0, 0, 0) in the item's own space: where each truck's row would
    need it to stand on that truck's mount, averaged over the trucks, so that none strays
    far."""
    maps = []
    for make in makes_with(slot, item):
        m, t = item_affine(make, slot, item)
        maps.append((inverse(m), t, at(make)))

    def place(p):
        acc = [0.0, 0.0, 0.0]
        for inv, t, a in maps:
            q = mat_vec(inv, tuple(p[i] + a[i] - t[i] for i in range(3)))
            for i in range(3):
                acc[i] += q[i] / len(maps)
        return tuple(acc)
    inv0 = maps[0][0]
    out = Mesh()
    for tri in mesh.tris:
        out.tris.append(tuple((place(p), norm(mat_vec(inv0, n))) for p, n in tri))
    return out


def placement_error(slot, item):
    """How far (m) the drawn item strays from each truck's mount: {make: metres}."""
    probe = Mesh()
    probe.tris.append((((-1, 0, 0), (0, 1, 0)), ((1, 0, 0), (0, 1, 0)), ((0, 0.5, 0), (0, 1, 0))))
    drawn = to_item_space(probe, slot, item, lambda mk: mount(mk, slot, item))
    out = {}
    for make in makes_with(slot, item):
        m, t = item_affine(make, slot, item)
        worst = 0
        for (g, _), (w, _) in zip(drawn.tris[0], probe.tris[0]):
            got = tuple(mat_vec(m, g)[i] + t[i] for i in range(3))
            want = tuple(mount(make, slot, item)[i] + w[i] for i in range(3))
            worst = max(worst, max(abs(got[i] - want[i]) for i in range(3)))
        out[make] = round(worst, 3)
    return out


# ---- the accessories, drawn around their mount (x across, y up, z forward) ------------------
def tube(a, b, r=0.035, seg=8):
    """A round bar from a to b."""
    d = tuple(b[i] - a[i] for i in range(3))
    length = math.sqrt(sum(v * v for v in d))
    mid = tuple((a[i] + b[i]) / 2 for i in range(3))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.asin(d[1] / length))
    return cylinder(r, length, seg, "z").transformed(mid, rot=(pitch, yaw, 0))


def lamp(x, y, z, r=0.09, depth=0.08):
    """A round lamp facing forward: its pot and, apart, its lens."""
    pot = lathe([(0, -depth), (r, -depth * 0.7), (r + 0.01, 0)], 12, "z").transformed((x, y, z))
    lens = cylinder(r * 0.9, 0.02, 12, "z", pos=(x, y, z + 0.005))
    lit = cylinder(r * 0.9, 0.02, 12, "z", pos=(x, y, z + 0.01))
    return pot, lens, lit


def top_item(item):
    chrome, lens, lit = Mesh(), Mesh(), Mesh()
    if item == 1:
        chrome.extend(tube((-0.95, 0.25, 0), (0.95, 0.25, 0)))
        for x in (-0.8, 0.8):
            chrome.extend(tube((x, 0.0, -0.1), (x, 0.25, 0)))
        for x in (-0.6, -0.2, 0.2, 0.6):
            p, l, g = lamp(x, 0.25, 0.08)
            chrome.extend(p), lens.extend(l), lit.extend(g)
    else:
        chrome.extend(box((2.0, 0.14, 0.16), (0, 0.2, 0), bevel=0.04))
        for x in (-0.85, 0.85):
            chrome.extend(box((0.06, 0.2, 0.06), (x, 0.05, -0.02)))
        for k in range(6):
            x = -0.75 + 0.3 * k
            lens.extend(box((0.22, 0.08, 0.02), (x, 0.2, 0.085)))
            lit.extend(box((0.22, 0.08, 0.02), (x, 0.2, 0.095)))
        for x in (-0.3, 0.3):
            chrome.extend(lathe([(0.03, -0.3), (0.07, 0.3)], 10, "z").transformed((x, 0.32, -0.05)))
    return chrome, lens, lit


def middle_item(item, make):
    chrome, lens = Mesh(), Mesh()
    t = next(t for t in TRUCKS if t["Name"] == make)
    W = t["cab"][2]
    half = 0.85  # the shortest gap between steps and rear wheels is 1.9 m
    x = W / 2 - 0.02
    if item == 1:
        # Chrome side bars: a tube each side on two brackets.
        for s in (-1, 1):
            chrome.extend(tube((s * x, 0.1, -half), (s * x, 0.1, half), r=0.04))
            for z in (-half + 0.15, half - 0.15):
                chrome.extend(tube((s * x, 0.1, z), (s * (x - 0.25), 0.3, z), r=0.025))
    elif item == 2:
        # Side skirts of polished plate with three marker lamps each.
        for s in (-1, 1):
            chrome.extend(box((0.04, 0.42, 2 * half), (s * x, 0.15, 0), bevel=0.015))
            chrome.extend(tube((s * (x + 0.02), 0.37, -half), (s * (x + 0.02), 0.37, half),
                               r=0.03))
            for z in (-half + 0.3, 0, half - 0.3):
                lens.extend(box((0.02, 0.06, 0.12), (s * (x + 0.025), 0.2, z)))
    else:
        # An upright exhaust stack behind the cab, up past the roof, with its heat shield.
        top = MAKES[make]["roof"] + 0.5
        chrome.extend(cylinder(0.075, top, 12, "y", pos=(0, top / 2, 0)))
        chrome.extend(cylinder(0.1, 0.9, 12, "y", pos=(0, 1.2, 0)))
        chrome.extend(lathe([(0.075, 0), (0.09, 0.12)], 12, "y").transformed((0, top, 0),
                                                                             rot=(-20, 0, 0)))
        for y in (0.8, 1.9):
            chrome.extend(box((0.04, 0.05, 0.3), (0, y, 0.17)))
    return chrome, lens


def bottom_item(item, make):
    chrome, lens = Mesh(), Mesh()
    t = next(t for t in TRUCKS if t["Name"] == make)
    W = t["cab"][2]
    if item == 1:
        chrome.extend(box((W - 0.2, 0.16, 0.3), (0, 0, -0.05), bevel=0.04))
        for x in (-W / 2 + 0.45, W / 2 - 0.45):
            lens.extend(box((0.22, 0.08, 0.02), (x, 0, 0.11)))
    elif item == 2:
        chrome.extend(tube((-W / 2 + 0.1, 0, 0.05), (W / 2 - 0.1, 0, 0.05), r=0.05))
        for x in (-W / 2 + 0.1, W / 2 - 0.1):
            chrome.extend(tube((x, 0, 0.05), (x, 0.1, -0.25), r=0.045))
        for x in (-0.6, -0.25, 0.25, 0.6):
            p, l, _ = lamp(x, 0.1, 0.1, r=0.06)
            chrome.extend(p), lens.extend(l)
    else:
        for y in (-0.1, 0.25):
            chrome.extend(tube((-W / 2, y, 0.08), (W / 2, y, 0.08), r=0.05))
        for x in (-W / 2, -0.5, 0.5, W / 2):
            chrome.extend(tube((x, -0.1, 0.08), (x, 0.25, 0.08), r=0.045))
        for x in (-0.9, -0.3, 0.3, 0.9):
            p, l, _ = lamp(x, 0.075, 0.16, r=0.07)
            chrome.extend(p), lens.extend(l)
    return chrome, lens


def item_nodes(slot, item):
    """(node, material, mesh) of one accessory, in its own space."""
    make = REFERENCE
    if slot == "Top":
        parts = top_item(item)
    elif slot == "Middle":
        parts = middle_item(item, make)
    else:
        parts = bottom_item(item, make)
    names = [("Chrome", "Chrome"), ("Lens", "Lens"), ("Lit", "HeadLamp")]
    out = []
    for (name, material), mesh in zip(names, parts):
        if mesh.tris:
            out.append((name, material, to_item_space(
                mesh, slot, item, lambda mk: mount(mk, slot, item))))
    return out


def light_position(slot, item):
    """The roof light's place in the item's space: just ahead of the lamps."""
    probe = Mesh()
    probe.tris.append((((0, 0.25, 0.3), (0, 1, 0)),) * 3)
    p = to_item_space(probe, slot, item, lambda mk: mount(mk, slot, item)).tris[0][0][0]
    return tuple(round(v, 4) for v in p)


def all_nodes():
    """Every accessory's parts, named "<slot><item><part>", for one model file."""
    out = []
    for slot, count in ITEMS.items():
        for item in range(1, count + 1):
            for name, material, mesh in item_nodes(slot, item):
                out.append(("%s%d%s" % (slot, item, name), material, mesh))
    return out


def own_transform(slot, item):
    """The resource's own transform: the reference truck's row, so that an item a truck has
    no row for sits as it does on that truck."""
    pos, rot, scale = TABLE[slot][(REFERENCE, item)]
    return pos, rot, scale
