"""Shared pieces of every vehicle: materials, wheels, lamps, mudguards, mirrors."""
import math

from geometry import Mesh, box, cylinder, lathe, add, rotation

# glTF materials by role. Colours are the game's (as the scene files give them); roughness
# keeps even the white bodies from glaring in the sun.
MATERIALS = {
    "Paint": dict(color=(0.5, 0.5, 0.5, 1), metallic=0.2, roughness=0.35),
    "Glass": dict(color=(0.10, 0.14, 0.18, 1), metallic=0.0, roughness=0.08),
    "Trim": dict(color=(0.07, 0.07, 0.08, 1), metallic=0.0, roughness=0.7),
    "Chrome": dict(color=(0.78, 0.79, 0.82, 1), metallic=0.8, roughness=0.25),
    "Metal": dict(color=(0.60, 0.62, 0.64, 1), metallic=0.6, roughness=0.4),
    "Frame": dict(color=(0.10, 0.10, 0.11, 1), metallic=0.3, roughness=0.6),
    "Lens": dict(color=(0.78, 0.80, 0.82, 1), metallic=0.1, roughness=0.15),
    "RedLens": dict(color=(0.45, 0.04, 0.04, 1), metallic=0.0, roughness=0.2),
    "AmberLens": dict(color=(0.75, 0.40, 0.05, 1), metallic=0.0, roughness=0.2),
    "HeadLamp": dict(color=(1.0, 0.97, 0.88, 1), roughness=0.2, emissive=(1.0, 0.96, 0.85)),
    "BrakeLamp": dict(color=(1.0, 0.1, 0.08, 1), roughness=0.2, emissive=(1.0, 0.08, 0.05)),
    "Indicator": dict(color=(1.0, 0.6, 0.1, 1), roughness=0.2, emissive=(1.0, 0.55, 0.05)),
    "ReverseLamp": dict(color=(1.0, 1.0, 1.0, 1), roughness=0.2, emissive=(0.9, 0.9, 0.9)),
    "Rubber": dict(color=(0.05, 0.05, 0.05, 1), metallic=0.0, roughness=0.9),
    "Rim": dict(color=(0.72, 0.72, 0.74, 1), metallic=0.5, roughness=0.35),
}


def materials(*names, **extra):
    out = {n: MATERIALS[n] for n in names}
    out.update(extra)
    return out


# ---- wheels ------------------------------------------------------------------------------
def tyre(radius, width, segments=18, dual=False):
    """A tyre about X, its outer face at +X: tread, rounded shoulders, sidewalls down to the
    rim, and the rim's dark well. Duals show a groove between the pair."""
    r, h = radius, width / 2
    rim = radius * 0.62
    s = min(0.06, width * 0.2)
    prof = [(rim, -h + 0.01), (r - s, -h), (r - s * 0.3, -h + s * 0.5), (r, -h + s)]
    if dual:
        prof += [(r, -0.03), (r - 0.05, -0.015), (r - 0.05, 0.015), (r, 0.03)]
    prof += [(r, h - s), (r - s * 0.3, h - s * 0.5), (r - s, h), (rim, h - 0.01)]
    m = lathe(prof, segments, "x", smooth=True)
    # Tread blocks break the silhouette a little, so that a turning tyre shows it.
    for k in range(segments):
        a = 2 * math.pi * (k + 0.5) / segments
        c, sn = math.cos(a), math.sin(a)
        m.extend(box((width * 0.7, 0.02, 0.05), (0, (r + 0.005) * c, (r + 0.005) * sn),
                     rot=(math.degrees(a), 0, 0)))
    return m


def rim(radius, width, nuts=10, spokes=0, segments=18, deep=0.06):
    """A steel rim about X facing +X: the dished disc, hub, wheel nuts and holes in the disc
    (dark patches) that show the wheel turning."""
    h = width / 2
    rr = radius * 0.62
    prof = [(rr, h - 0.02 - deep), (rr * 0.96, h - deep * 0.6), (rr * 0.55, h - deep),
            (rr * 0.42, h - deep * 0.4), (rr * 0.25, h - deep * 0.3), (rr * 0.18, h + 0.02),
            (0, h + 0.03)]
    m = lathe(prof, segments, "x", smooth=False)
    # The back of the disc, seen from under the vehicle.
    m.extend(lathe([(0, -h + 0.04), (rr, -h + 0.04)], segments, "x"))
    for k in range(nuts):
        a = 2 * math.pi * k / nuts
        m.extend(cylinder(0.018, 0.05, 5, "x",
                          pos=(h - deep * 0.4 + 0.02, rr * 0.33 * math.cos(a),
                               rr * 0.33 * math.sin(a))))
    return m


def rim_holes(radius, width, holes=6):
    """The openings in a rim's disc, drawn dark on its face."""
    h = width / 2
    rr = radius * 0.62
    m = Mesh()
    for k in range(holes):
        a = 2 * math.pi * (k + 0.5) / holes
        c, s = math.cos(a), math.sin(a)
        m.extend(box((0.01, 0.07, 0.045), (h - 0.06 * 0.75, rr * 0.7 * c, rr * 0.7 * s),
                     rot=(math.degrees(a), 0, 0)))
    return m


def wheels():
    """The wheel parts every truck and trailer shares, each about its own X axis."""
    from vehicles import TRAILER_WHEEL_RADIUS, WHEEL_RADIUS
    nodes = []
    for name, radius, width, dual in (("Truck", WHEEL_RADIUS, 0.34, False),
                                      ("TruckDual", WHEEL_RADIUS, 0.62, True),
                                      ("Trailer", TRAILER_WHEEL_RADIUS, 0.4, False)):
        t = tyre(radius, width, dual=dual)
        t.extend(rim_holes(radius, width))
        nodes.append((name + "Tyre", "Rubber", t))
        nodes.append((name + "Rim", "Rim", rim(radius, width)))
    return nodes


# ---- fittings ----------------------------------------------------------------------------
def mudguard(radius, width, pos, start=-15, end=195, thickness=0.03, segments=7):
    """An arc over a wheel (about X), from `start` to `end` degrees (0 = forward)."""
    m = Mesh()
    for k in range(segments):
        a0 = math.radians(start + (end - start) * k / segments)
        a1 = math.radians(start + (end - start) * (k + 1) / segments)
        am = (a0 + a1) / 2
        seg = 2 * radius * math.sin((a1 - a0) / 2) + 0.01
        centre = (0, radius * math.sin(am), radius * math.cos(am))
        m.extend(box((width, thickness, seg), centre,
                     rot=(90 - math.degrees(am), 0, 0)))
    return m.transformed(pos)


def mirror(side, pos, drop=0.45, reach=0.35, big=(0.06, 0.42, 0.22)):
    """A mirror on its arm: the arm from the cab's side, the housing and the glass face."""
    x, y, z = pos
    out = side * reach
    arm = Mesh()
    arm.extend(box((abs(out) + 0.04, 0.04, 0.04), (x + out / 2, y, z), bevel=0.01))
    arm.extend(box((0.04, drop, 0.04), (x + out, y - drop / 2, z), bevel=0.01))
    housing = box((big[2], big[1], big[0] + 0.04), (x + out + side * 0.02, y - drop - 0.1, z),
                  bevel=0.02)
    small = box((big[2] * 0.9, big[1] * 0.45, big[0] + 0.03),
                (x + out + side * 0.02, y - drop - 0.45, z), bevel=0.02)
    glass = box((big[2] * 0.85, big[1] * 0.85, 0.01),
                (x + out + side * 0.02, y - drop - 0.1, z - (big[0] + 0.04) / 2 - 0.004))
    return arm.extend(housing).extend(small), glass


def lamp_box(size, pos):
    return box(size, pos, bevel=min(size) * 0.25)


def tank_x(radius, length, pos, segments=14):
    """A fuel tank lying along Z, its ends dished."""
    h = length / 2
    prof = [(0, -h), (radius * 0.8, -h), (radius, -h + 0.05), (radius, h - 0.05),
            (radius * 0.8, h), (0, h)]
    return lathe(prof, segments, "z", smooth=True).transformed(pos)


def rotate_mesh(m, deg):
    r = rotation(deg)
    out = Mesh()
    for t in m.tris:
        out.tris.append(tuple((r(p), r(n)) for p, n in t))
    return out


def offset(m, d):
    return m.transformed(d)


__all__ = ["MATERIALS", "materials", "wheels", "mudguard", "mirror", "lamp_box", "tank_x",
           "add", "offset", "rotate_mesh"]
