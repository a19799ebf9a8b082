"""Traffic: cars, a van, a bus, a rigid truck and a tractor with its semitrailer. Each is a painted
body (the game picks its colour) and its dark details (glass, bumpers, wheels), standing on
the ground at y = 0 with the front towards +Z, inside the box the traffic code gives it."""
import math

from geometry import Hull, Mesh, box, cylinder, patch, rounded_rect
from parts import materials

# name: (width, height, length) of the box the traffic code drives; keep in step with
# platform/traffic/traffic_spawner.cpp.
SIZES = {"Sedan": (1.8, 1.45, 4.5), "Hatch": (1.75, 1.5, 3.9), "Van": (2.0, 2.3, 5.2),
         "Bus": (2.5, 3.1, 12.0), "Truck": (2.5, 3.5, 6.5), "Tractor": (2.5, 3.5, 6.5),
         "Trailer": (2.5, 3.8, 13.0)}
CAR_WHEEL = 0.32


def wheels(w, zs, r=CAR_WHEEL, width=0.22):
    m = Mesh()
    for z in zs:
        for s in (-1, 1):
            m.extend(cylinder(r, width, 10, "x", pos=(s * (w / 2 - width / 2 + 0.02), r, z)))
    return m


def car_wheel_places(name):
    """Where a car's four wheels turn: (x, y, z) of each, front left first."""
    w, _, L = SIZES[name]
    wz = L / 2 - 0.85
    rz = -wz + (0.15 if name == "Sedan" else 0.2)
    x = w / 2 - 0.11 + 0.02
    return [(-x, CAR_WHEEL, wz), (x, CAR_WHEEL, wz), (-x, CAR_WHEEL, rz), (x, CAR_WHEEL, rz)]


def car(name):
    w, h, L = SIZES[name]
    body, dark = Mesh(), Mesh()
    sill = 0.3
    belt = 0.82 if name == "Sedan" else 0.86
    if name == "Sedan":
        lower = Hull(rounded_rect(L / 2, w / 2 - 0.04, sill, belt - 0.12, 0.05, 0.12) +
                     rounded_rect(L / 2 - 0.35, w / 2, sill, belt - 0.02, 0.08, 0.1) +
                     rounded_rect(-L / 2 + 0.3, w / 2, sill, belt, 0.08, 0.1) +
                     rounded_rect(-L / 2, w / 2 - 0.05, sill + 0.05, belt - 0.04, 0.05, 0.12))
        cabin = Hull(rounded_rect(1.0, w / 2 - 0.08, belt - 0.05, belt, 0, 0) +
                     rounded_rect(0.25, w / 2 - 0.14, belt, h, 0, 0.12) +
                     rounded_rect(-1.05, w / 2 - 0.14, belt, h - 0.02, 0, 0.12) +
                     rounded_rect(-1.75, w / 2 - 0.08, belt - 0.05, belt, 0, 0))
    else:
        lower = Hull(rounded_rect(L / 2, w / 2 - 0.05, sill, belt - 0.1, 0.05, 0.14) +
                     rounded_rect(L / 2 - 0.35, w / 2, sill, belt, 0.08, 0.1) +
                     rounded_rect(-L / 2 + 0.1, w / 2, sill, belt, 0.08, 0.1) +
                     rounded_rect(-L / 2, w / 2 - 0.04, sill + 0.05, belt, 0.05, 0.1))
        cabin = Hull(rounded_rect(0.95, w / 2 - 0.08, belt - 0.05, belt, 0, 0) +
                     rounded_rect(0.25, w / 2 - 0.13, belt, h, 0, 0.14) +
                     rounded_rect(-L / 2 + 0.15, w / 2 - 0.12, belt, h - 0.03, 0, 0.14) +
                     rounded_rect(-L / 2 + 0.02, w / 2 - 0.06, belt - 0.05, belt, 0, 0))
    body.extend(lower.mesh()).extend(cabin.mesh())
    # Windows all round the cabin, pillars left in the paint.
    top = h - 0.12
    dark.extend(patch(cabin, [(-w / 2 + 0.25, belt + 0.04, 5), (w / 2 - 0.25, belt + 0.04, 5),
                              (w / 2 - 0.25, top, 5), (-w / 2 + 0.25, top, 5)], (0, 0, -1),
                      cols=3, rows=2))
    dark.extend(patch(cabin, [(w / 2 - 0.25, belt + 0.04, -5), (-w / 2 + 0.25, belt + 0.04, -5),
                              (-w / 2 + 0.25, top, -5), (w / 2 - 0.25, top, -5)], (0, 0, 1),
                      cols=3, rows=2))
    for s in (-1, 1):
        for z0, z1 in ((0.05, 0.8), (-L / 2 + (0.5 if name == "Sedan" else 0.35), -0.05)):
            dark.extend(patch(cabin, [(s * 5, belt + 0.05, z0), (s * 5, belt + 0.05, z1),
                                      (s * 5, top, z1), (s * 5, top, z0)], (-s, 0, 0),
                              cols=2, rows=1))
    for z, zz in ((L / 2 + 0.02, 1), (-L / 2 - 0.02, -1)):
        dark.extend(box((w - 0.1, 0.16, 0.1), (0, sill + 0.08, z - zz * 0.06), bevel=0.03))
    places = car_wheel_places(name)
    dark.extend(wheels(w, (places[0][2], places[2][2])))
    return body, dark


def van():
    w, h, L = SIZES["Van"]
    body, dark = Mesh(), Mesh()
    shell = Hull(rounded_rect(L / 2, w / 2 - 0.08, 0.32, 0.85, 0.05, 0.15) +
                 rounded_rect(L / 2 - 0.45, w / 2, 0.3, 1.05, 0.06, 0.06) +
                 rounded_rect(L / 2 - 1.1, w / 2 - 0.02, 0.3, h, 0.06, 0.1) +
                 rounded_rect(-L / 2, w / 2, 0.3, h, 0.06, 0.1))
    body.extend(shell.mesh())
    dark.extend(patch(shell, [(-w / 2 + 0.15, 1.15, 5), (w / 2 - 0.15, 1.15, 5),
                              (w / 2 - 0.2, h - 0.2, 5), (-w / 2 + 0.2, h - 0.2, 5)], (0, 0, -1),
                      cols=3, rows=2))
    for s in (-1, 1):
        dark.extend(patch(shell, [(s * 5, 1.15, L / 2 - 1.9), (s * 5, 1.15, L / 2 - 0.95),
                                  (s * 5, h - 0.25, L / 2 - 1.15), (s * 5, h - 0.25, L / 2 - 1.9)],
                          (-s, 0, 0), cols=2, rows=1))
        dark.extend(box((0.02, 0.04, 1.6), (s * (w / 2 + 0.005), 1.05, -0.6)))
    for z, zz in ((L / 2 + 0.02, 1), (-L / 2 - 0.02, -1)):
        dark.extend(box((w - 0.1, 0.2, 0.1), (0, 0.42, z - zz * 0.06), bevel=0.03))
    dark.extend(box((0.03, h - 0.5, 0.02), (0, (h + 0.3) / 2 + 0.1, -L / 2 - 0.01)))
    dark.extend(wheels(w, (L / 2 - 0.8, -L / 2 + 0.9), r=0.34))
    return body, dark


def bus():
    w, h, L = SIZES["Bus"]
    body, dark = Mesh(), Mesh()
    shell = Hull(rounded_rect(L / 2, w / 2 - 0.05, 0.35, h, 0.08, 0.25) +
                 rounded_rect(-L / 2, w / 2 - 0.05, 0.35, h, 0.08, 0.25) +
                 rounded_rect(L / 2 - 0.3, w / 2, 0.32, h, 0.08, 0.2) +
                 rounded_rect(-L / 2 + 0.3, w / 2, 0.32, h, 0.08, 0.2))
    body.extend(shell.mesh())
    dark.extend(patch(shell, [(-w / 2 + 0.12, 1.0, 5), (w / 2 - 0.12, 1.0, 5),
                              (w / 2 - 0.12, h - 0.3, 5), (-w / 2 + 0.12, h - 0.3, 5)], (0, 0, -1),
                      cols=3, rows=2))
    dark.extend(patch(shell, [(w / 2 - 0.2, 1.6, -5), (-w / 2 + 0.2, 1.6, -5),
                              (-w / 2 + 0.2, h - 0.35, -5), (w / 2 - 0.2, h - 0.35, -5)],
                      (0, 0, 1), cols=2, rows=1))
    for s in (-1, 1):
        dark.extend(patch(shell, [(s * 5, 1.25, L / 2 - 0.5), (s * 5, 1.25, -L / 2 + 0.6),
                                  (s * 5, h - 0.35, -L / 2 + 0.6), (s * 5, h - 0.35, L / 2 - 0.5)],
                          (-s, 0, 0), cols=6, rows=1))
    # The doors on the right.
    for z in (L / 2 - 1.2, 0.3):
        dark.extend(patch(shell, [(5, 0.45, z - 0.55), (5, 0.45, z + 0.55), (5, h - 0.35, z + 0.55),
                                  (5, h - 0.35, z - 0.55)], (-1, 0, 0), offset=0.02, cols=1,
                          rows=2))
    dark.extend(wheels(w, (L / 2 - 2.6, -L / 2 + 3.0), r=0.5, width=0.3))
    return body, dark


def rigid_truck():
    """A rigid truck: a square cab and a box body on one chassis."""
    w, h, L = SIZES["Truck"]
    body, dark = Mesh(), Mesh()
    cab = Hull(rounded_rect(L / 2, w / 2 - 0.06, 1.0, 3.0, 0.05, 0.12) +
               rounded_rect(L / 2 - 0.15, w / 2, 1.0, 3.0, 0.05, 0.12) +
               rounded_rect(L / 2 - 1.9, w / 2, 1.0, 3.0, 0.05, 0.12))
    body.extend(cab.mesh())
    body.extend(box((w, h - 1.05, L - 2.2), (0, 1.05 + (h - 1.05) / 2, -1.05), bevel=0.03))
    dark.extend(patch(cab, [(-w / 2 + 0.1, 1.95, 5), (w / 2 - 0.1, 1.95, 5), (w / 2 - 0.1, 2.75, 5),
                            (-w / 2 + 0.1, 2.75, 5)], (0, 0, -1), cols=3, rows=1))
    dark.extend(patch(cab, [(-w / 2 + 0.35, 1.15, 5), (w / 2 - 0.35, 1.15, 5),
                            (w / 2 - 0.35, 1.75, 5), (-w / 2 + 0.35, 1.75, 5)], (0, 0, -1),
                      cols=2, rows=1))
    for s in (-1, 1):
        dark.extend(patch(cab, [(s * 5, 1.95, L / 2 - 0.25), (s * 5, 1.95, L / 2 - 1.0),
                                (s * 5, 2.75, L / 2 - 1.0), (s * 5, 2.75, L / 2 - 0.25)],
                          (-s, 0, 0), cols=1, rows=1))
    dark.extend(box((w - 0.4, 0.35, L - 0.4), (0, 0.8, -0.1)))
    dark.extend(box((w, 0.35, 0.25), (0, 0.75, L / 2 - 0.05), bevel=0.04))
    dark.extend(wheels(w, (L / 2 - 1.1, -L / 2 + 1.4), r=0.5, width=0.32))
    return body, dark


def tractor():
    """The tractor of a traffic truck with a trailer: the cab and a bare chassis whose fifth
    wheel the trailer's front stands on."""
    w, h, L = SIZES["Truck"]
    body, dark = Mesh(), Mesh()
    cab = Hull(rounded_rect(L / 2, w / 2 - 0.1, 1.0, 3.3, 0.05, 0.2) +
               rounded_rect(L / 2 - 0.2, w / 2, 1.0, 3.3, 0.05, 0.2) +
               rounded_rect(L / 2 - 2.2, w / 2, 1.0, 3.3, 0.05, 0.2))
    body.extend(cab.mesh())
    dark.extend(patch(cab, [(-w / 2 + 0.12, 2.0, 5), (w / 2 - 0.12, 2.0, 5), (w / 2 - 0.12, 2.85, 5),
                            (-w / 2 + 0.12, 2.85, 5)], (0, 0, -1), cols=3, rows=1))
    dark.extend(patch(cab, [(-w / 2 + 0.4, 1.2, 5), (w / 2 - 0.4, 1.2, 5), (w / 2 - 0.4, 1.8, 5),
                            (-w / 2 + 0.4, 1.8, 5)], (0, 0, -1), cols=2, rows=1))
    for s in (-1, 1):
        dark.extend(patch(cab, [(s * 5, 2.0, L / 2 - 0.3), (s * 5, 2.0, L / 2 - 1.1),
                                (s * 5, 2.85, L / 2 - 1.1), (s * 5, 2.85, L / 2 - 0.3)],
                          (-s, 0, 0), cols=1, rows=1))
    dark.extend(box((1.0, 0.3, L - 0.3), (0, 0.85, -0.1)))
    dark.extend(box((w, 0.4, 0.25), (0, 0.75, L / 2 - 0.05), bevel=0.04))
    dark.extend(box((1.4, 0.1, 1.4), (0, 1.08, -L / 2 + 1.6)))
    dark.extend(wheels(w, (L / 2 - 1.1, -L / 2 + 1.4), r=0.5, width=0.32))
    return body, dark


def semitrailer():
    """A box semitrailer whose front 1.5 m rest over the tractor's rear."""
    w, h, L = SIZES["Trailer"]
    body, dark = Mesh(), Mesh()
    body.extend(box((w, h - 1.25, L - 0.1), (0, 1.25 + (h - 1.25) / 2, 0), bevel=0.03))
    dark.extend(box((1.2, 0.25, L - 1.0), (0, 1.1, -0.3)))
    dark.extend(wheels(w, (-L / 2 + 1.3, -L / 2 + 2.6, -L / 2 + 3.9), r=0.45, width=0.35))
    for s in (-1, 1):
        dark.extend(box((0.12, 0.9, 0.12), (s * 0.8, 0.75, L / 2 - 3.0)))
    dark.extend(box((w - 0.3, 0.12, 0.1), (0, 0.55, -L / 2 + 0.05)))
    return body, dark


def car_wheel():
    """One wheel for the start screen's cars, which turn theirs: a little larger than the
    wheels drawn in with the details, so that it covers them."""
    m = cylinder(CAR_WHEEL + 0.01, 0.24, 12, "x")
    for k in range(5):
        a = 2 * math.pi * k / 5
        m.extend(box((0.02, 0.05, 0.05), (0.125, 0.17 * math.cos(a), 0.17 * math.sin(a))))
    return m


def traffic_nodes():
    nodes = []
    for name, (b, d) in (("Sedan", car("Sedan")), ("Hatch", car("Hatch")), ("Van", van()),
                         ("Bus", bus()), ("Truck", rigid_truck()), ("Tractor", tractor()),
                         ("Trailer", semitrailer())):
        nodes.append((name + "Body", "Paint", b, (0, 0, 0)))
        nodes.append((name + "Detail", "Detail", d, (0, 0, 0)))
    nodes.append(("CarWheel", "Detail", car_wheel(), (0, 0, 0)))
    mats = materials("Paint")
    mats["Detail"] = dict(color=(0.06, 0.065, 0.075, 1), metallic=0.1, roughness=0.3)
    return nodes, mats
