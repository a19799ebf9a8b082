"""The seven tractor units, each make its own cab: built in the truck's space (ground at 0,
front towards +Z) around the layout the prefab generator uses, then written part by part
relative to the object that draws it."""
import math

from geometry import Hull, Mesh, box, cylinder, patch, add
from parts import lamp_box, materials, mirror, mudguard, tank_x
from vehicles import TRUCKS, truck_layout

# The look of each make. rc: plan radius of the front corners; rt: radius of the roof edges;
# slope: how far the windscreen's top stands back; roof: cab height above its floor;
# grille: (width share, slats, vertical bars); lamps: headlamp shape; visor, spoiler,
# roof_lamps: extras.
MAKES = {
    # The starter: a short, square, low day cab.
    "Renault": dict(rc=0.07, rt=0.08, slope=0.10, roof=2.35, screen=0.95, grille=(0.78, 4, 0),
                    lamps="square", visor=False, spoiler=False, roof_lamps=0, bumper=0.55,
                    steps=2),
    # Tall and square with a sun visor.
    "Daf": dict(rc=0.14, rt=0.14, slope=0.16, roof=2.85, screen=1.0, grille=(0.62, 6, 0),
                lamps="wide", visor=True, spoiler=False, roof_lamps=0, bumper=0.6, steps=3),
    # Rounded nose, raked screen and a roof spoiler.
    "Iveco": dict(rc=0.32, rt=0.26, slope=0.42, roof=2.7, screen=1.0, grille=(0.55, 3, 0),
                  lamps="slant", visor=False, spoiler=True, roof_lamps=0, bumper=0.55, steps=3),
    # High roof, big square grille, visor, roof lamps.
    "Volvo": dict(rc=0.18, rt=0.2, slope=0.2, roof=3.05, screen=1.05, grille=(0.7, 5, 1),
                  lamps="boomerang", visor=True, spoiler=False, roof_lamps=4, bumper=0.62,
                  steps=3),
    # Smooth aerodynamic cab with a vertical-bar grille and a spoiler.
    "Ford": dict(rc=0.36, rt=0.3, slope=0.5, roof=2.8, screen=1.0, grille=(0.6, 0, 9),
                 lamps="slant", visor=False, spoiler=True, roof_lamps=0, bumper=0.58, steps=3),
    # Round all over: big radii, three broad slats and a round badge.
    "Mercedes": dict(rc=0.5, rt=0.45, slope=0.32, roof=3.0, screen=1.05, grille=(0.66, 3, 0),
                     lamps="round", visor=False, spoiler=False, roof_lamps=0, bumper=0.6,
                     steps=3),
    # The long high-roof sleeper: square, tall, visor and roof lamps, a grille of many slats.
    "Scania": dict(rc=0.1, rt=0.14, slope=0.13, roof=3.25, screen=1.05, grille=(0.72, 8, 0),
                   lamps="square", visor=True, spoiler=False, roof_lamps=5, bumper=0.62,
                   steps=3),
}

FLOOR = 1.0  # cab floor above the ground


def front_line(lay, m, y):
    """The cab front's z at height y: upright below the windscreen, raked above it."""
    zf = lay["front_face"]
    yb = FLOOR + m["screen"]
    top = FLOOR + m["roof"]
    if y <= yb:
        return zf
    return zf - m["slope"] * (y - yb) / (top - yb)


def cab_hull(lay, m):
    W = lay["W"]
    zf, zb = lay["front_face"], lay["cab_z"] - lay["L"] / 2
    top = FLOOR + m["roof"]
    rc, rt = m["rc"], m["rt"]
    heights = [(FLOOR, 0.05), (FLOOR + 0.06, 0.0), (FLOOR + m["screen"], 0.0),
               (top - rt, 0.0)]
    for a in (30, 60, 90):
        r = math.radians(a)
        heights.append((top - rt + rt * math.sin(r), rt * (1 - math.cos(r))))
    pts = []
    for y, inset in heights:
        front = front_line(lay, m, y) - inset
        half = W / 2 - inset
        back = zb + inset
        r = max(rc - inset, 0.02)
        for k in range(5):
            a = math.radians(90 * k / 4)
            for side in (-1, 1):
                pts.append((side * (half - r + r * math.sin(a)), y, front - r + r * math.cos(a)))
        for side in (-1, 1):
            pts.append((side * (half - 0.04), y, back))
            pts.append((side * half, y, back + 0.04))
    return Hull(pts)


def cab(lay, m):
    """The painted shell, glass, black trim and chrome of the cab."""
    W = lay["W"]
    h = cab_hull(lay, m)
    paint, glass, trim, chrome = h.mesh(), Mesh(), Mesh(), Mesh()
    zf, zb = lay["front_face"], lay["cab_z"] - lay["L"] / 2
    top = FLOOR + m["roof"]
    yb = FLOOR + m["screen"]
    ys = min(top - m["rt"] - 0.15, yb + 1.0)
    # Windscreen, wrapping round the corners as far as they are round.
    edge = W / 2 - 0.06
    glass.extend(patch(h, [(-edge, yb + 0.08, 5), (edge, yb + 0.08, 5), (edge, ys, 5),
                           (-edge, ys, 5)], (0, 0, -1), cols=6, rows=2))
    # Side windows of the doors, their front edge along the windscreen's rake.
    door_back = zb + lay["L"] * 0.38
    for side in (-1, 1):
        lo, hi = yb + 0.02, ys - 0.05
        f_lo, f_hi = front_line(lay, m, lo) - m["rc"] - 0.06, front_line(lay, m, hi) - m["rc"] - 0.06
        glass.extend(patch(h, [(side * 5, lo, door_back), (side * 5, lo, f_lo),
                               (side * 5, hi, f_hi), (side * 5, hi, door_back)],
                           (-side, 0, 0), cols=2, rows=1))
        # The door's seam and handle.
        trim.extend(patch(h, [(side * 5, FLOOR + 0.1, door_back - 0.02),
                              (side * 5, FLOOR + 0.1, door_back + 0.02),
                              (side * 5, ys, door_back + 0.02), (side * 5, ys, door_back - 0.02)],
                          (-side, 0, 0), offset=0.006, cols=1, rows=2))
        trim.extend(patch(h, [(side * 5, yb - 0.12, door_back + 0.1),
                              (side * 5, yb - 0.12, door_back + 0.32),
                              (side * 5, yb - 0.07, door_back + 0.32),
                              (side * 5, yb - 0.07, door_back + 0.1)],
                          (-side, 0, 0), offset=0.015, cols=1, rows=1))
        # Sleeper window of the long cabs.
        if lay["L"] >= 2.3:
            glass.extend(patch(h, [(side * 5, yb + 0.2, zb + 0.15), (side * 5, yb + 0.2, zb + 0.55),
                                   (side * 5, yb + 0.5, zb + 0.55), (side * 5, yb + 0.5, zb + 0.15)],
                               (-side, 0, 0), cols=1, rows=1))
        # Mirrors at the screen's top corners.
        # Mirrors on arms from the front corners, ahead of the door windows.
        arm, mglass = mirror(side, (side * (W / 2 - 0.02), ys + 0.05,
                                    front_line(lay, m, ys) - m["rc"] * 0.6 - 0.08))
        trim.extend(arm)
        glass.extend(mglass)
        # Wipers parked at the foot of the screen.
    for x in (-0.45, 0.45):
        trim.extend(box((0.7, 0.025, 0.025), (x, yb + 0.06, zf + 0.03), rot=(0, 0, 4)))
    # Grille between the bumper and the screen.
    gw, slats, bars = m["grille"]
    gx = W * gw / 2
    g_lo, g_hi = FLOOR + 0.1, yb - 0.1
    trim.extend(patch(h, [(-gx, g_lo, 5), (gx, g_lo, 5), (gx, g_hi, 5), (-gx, g_hi, 5)],
                      (0, 0, -1), cols=4, rows=2))
    for k in range(slats):
        y = g_lo + (g_hi - g_lo) * (k + 0.5) / slats
        chrome.extend(patch(h, [(-gx * 0.96, y - 0.025, 5), (gx * 0.96, y - 0.025, 5),
                                (gx * 0.96, y + 0.025, 5), (-gx * 0.96, y + 0.025, 5)],
                            (0, 0, -1), offset=0.022, cols=4, rows=1))
    for k in range(bars):
        x = -gx + 2 * gx * (k + 0.5) / bars
        chrome.extend(patch(h, [(x - 0.02, g_lo + 0.03, 5), (x + 0.02, g_lo + 0.03, 5),
                                (x + 0.02, g_hi - 0.03, 5), (x - 0.02, g_hi - 0.03, 5)],
                            (0, 0, -1), offset=0.022, cols=1, rows=2))
    # The grille's frame and the maker's badge above it.
    chrome.extend(patch(h, [(-gx, g_hi, 5), (gx, g_hi, 5), (gx, g_hi + 0.04, 5),
                            (-gx, g_hi + 0.04, 5)], (0, 0, -1), offset=0.02, cols=4, rows=1))
    bw = 0.16 if m["lamps"] == "round" else 0.3
    chrome.extend(patch(h, [(-bw / 2, g_hi + 0.08, 5), (bw / 2, g_hi + 0.08, 5),
                            (bw / 2, g_hi + 0.08 + (0.16 if bw < 0.2 else 0.07), 5),
                            (-bw / 2, g_hi + 0.08 + (0.16 if bw < 0.2 else 0.07), 5)],
                        (0, 0, -1), offset=0.025, cols=1, rows=1))
    if m["visor"]:
        zs = front_line(lay, m, ys + 0.08)
        paint.extend(box((W - 2 * m["rc"] - 0.1, 0.05, 0.26), (0, ys + 0.1, zs + 0.06),
                         bevel=0.02, rot=(-8, 0, 0)))
    if m["spoiler"]:
        zs = front_line(lay, m, top - 0.1)
        paint.extend(Hull([(sx * (W / 2 - 0.25), top - 0.05, zs - 0.2) for sx in (-1, 1)] +
                          [(sx * (W / 2 - 0.12), top + y, zb + 0.15) for sx in (-1, 1)
                           for y in (0.0, 0.55)] +
                          [(sx * (W / 2 - 0.3), top + 0.5, zb + 0.35) for sx in (-1, 1)] +
                          [(sx * (W / 2 - 0.12), top - 0.05, zb + 0.5) for sx in (-1, 1)]).mesh())
    for k in range(m["roof_lamps"]):
        x = -0.5 + 1.0 * (k + 0.5) / m["roof_lamps"] if m["roof_lamps"] > 1 else 0
        zl = front_line(lay, m, top) - m["rt"] * 0.5
        trim.extend(box((0.1, 0.06, 0.06), (x * 1.6, top + 0.02, zl), bevel=0.01))
    # The horns behind the cab and the back wall's trim.
    chrome.extend(cylinder(0.04, 0.45, 8, "z", pos=(0.3, top + 0.03, zb + 0.5)))
    trim.extend(box((W - 0.3, 0.6, 0.02), (0, FLOOR + 0.9, zb - 0.005)))
    return paint, glass, trim, chrome


def bumper(lay, m):
    """The bumper across the front (painted) with its lamps; lamp lenses and the lit lamps
    are returned apart."""
    W = lay["W"]
    zf = lay["front_face"] + 0.04
    depth = 0.34
    top = FLOOR + 0.02
    bottom = top - m["bumper"]
    rc = max(m["rc"] * 0.8, 0.06)
    pts = []
    for y, inset in ((bottom, 0.03), (bottom + 0.03, 0), (top - 0.03, 0), (top, 0.03)):
        for k in range(4):
            a = math.radians(90 * k / 3)
            for s in (-1, 1):
                pts.append((s * (W / 2 - inset - rc + rc * math.sin(a)), y,
                            zf - inset - rc + rc * math.cos(a)))
        for s in (-1, 1):
            pts.append((s * (W / 2 - inset), y, zf - depth))
    h = Hull(pts)
    paint, trim, lens, lamps, indicators = h.mesh(), Mesh(), Mesh(), Mesh(), ([], [])
    trim.extend(patch(h, [(-W / 2, bottom + 0.01, 5), (W / 2, bottom + 0.01, 5),
                          (W / 2, bottom + 0.12, 5), (-W / 2, bottom + 0.12, 5)],
                      (0, 0, -1), offset=0.008, cols=6, rows=1))
    ly = top - 0.2
    shape = m["lamps"]
    for s in (-1, 1):
        if shape == "round":
            spots = [(s * (W / 2 - 0.3), ly, 0.13, 0.13), (s * (W / 2 - 0.6), ly, 0.1, 0.1)]
        elif shape == "wide":
            spots = [(s * (W / 2 - 0.42), ly, 0.3, 0.09)]
        elif shape == "slant":
            spots = [(s * (W / 2 - 0.35), ly + 0.02, 0.24, 0.08), (s * (W / 2 - 0.62), ly - 0.03, 0.1, 0.05)]
        elif shape == "boomerang":
            spots = [(s * (W / 2 - 0.35), ly, 0.22, 0.1), (s * (W / 2 - 0.18), ly - 0.12, 0.05, 0.12)]
        else:
            spots = [(s * (W / 2 - 0.36), ly, 0.2, 0.1)]
        for x, y, hw, hh in spots:
            corners = [(x - hw, y - hh, 5), (x + hw, y - hh, 5), (x + hw, y + hh, 5),
                       (x - hw, y + hh, 5)]
            big = [(c[0] + (0.02 if i in (1, 2) else -0.02), c[1] + (0.02 if i in (2, 3) else -0.02),
                    5) for i, c in enumerate(corners)]
            trim.extend(patch(h, big, (0, 0, -1), offset=0.006, cols=2, rows=1))
            lens.extend(patch(h, corners, (0, 0, -1), offset=0.012, cols=2, rows=1))
            lamps.extend(patch(h, corners, (0, 0, -1), offset=0.016, cols=2, rows=1))
        ix = s * (W / 2 - 0.08)
        ind = [(ix - 0.06, ly - 0.07, 5), (ix + 0.06, ly - 0.07, 5), (ix + 0.06, ly + 0.07, 5),
               (ix - 0.06, ly + 0.07, 5)]
        lens.extend(patch(h, ind, (0, 0, -1), offset=0.012, cols=1, rows=1))
        indicators[0 if s < 0 else 1].append(patch(h, ind, (0, 0, -1), offset=0.016, cols=1,
                                                   rows=1))
        # Fog lamps low in the corners.
        fx = s * (W / 2 - 0.35)
        fog = [(fx - 0.08, bottom + 0.17, 5), (fx + 0.08, bottom + 0.17, 5),
               (fx + 0.08, bottom + 0.27, 5), (fx - 0.08, bottom + 0.27, 5)]
        lens.extend(patch(h, fog, (0, 0, -1), offset=0.012, cols=1, rows=1))
    left, right = Mesh(), Mesh()
    for p in indicators[0]:
        left.extend(p)
    for p in indicators[1]:
        right.extend(p)
    return paint, trim, lens, lamps, left, right


def chassis(lay, t, m):
    """Rails, cross members, fifth wheel, steps, mudguards, tanks, the side skirts (painted)
    and the rear lamps."""
    W = lay["W"]
    half = lay["chassis_len"] / 2
    frame, metal, skirts, red = Mesh(), Mesh(), Mesh(), Mesh()
    # The rails end behind the bumper, which hangs on their front.
    rail_front = lay["front_face"] - 0.3
    rail_len = rail_front + half
    for s in (-1, 1):
        frame.extend(box((0.09, 0.28, rail_len), (s * 0.42, 0.88, (rail_front - half) / 2),
                         bevel=0.01))
    for k in range(5):
        z = -half + 0.2 + (rail_len - 0.4) * k / 4
        frame.extend(box((0.8, 0.12, 0.1), (0, 0.86, z)))
    fz = lay["fifth_z"]
    frame.extend(box((1.0, 0.08, 1.2), (0, 1.1, fz), bevel=0.02))
    metal.extend(Hull([(x, 1.19, fz + z) for x in (-0.45, 0.45) for z in (-0.5, 0.4)] +
                      [(x, 1.14, fz + z) for x in (-0.5, 0.5) for z in (-0.55, 0.55)] +
                      [(x * 0.2, 1.19, fz + 0.55) for x in (-1, 1)]).mesh())
    frame.extend(box((0.12, 0.05, 0.55), (0, 1.21, fz - 0.32)))  # the coupling's slot
    # Front mudguards and the steps up to the doors behind them.
    from vehicles import WHEEL_RADIUS
    front = lay["front_z"]
    for s in (-1, 1):
        x = s * (W / 2 - 0.3)
        frame.extend(mudguard(WHEEL_RADIUS + 0.1, 0.42, (x, WHEEL_RADIUS, front), -40, 80))
        zs = front - WHEEL_RADIUS - 0.28
        for k in range(m["steps"]):
            y = 0.45 + 0.3 * k
            frame.extend(box((0.34, 0.05, 0.32), (s * (W / 2 - 0.2), y, zs), bevel=0.01))
            metal.extend(box((0.3, 0.012, 0.28), (s * (W / 2 - 0.2), y + 0.03, zs)))
        frame.extend(box((0.04, 0.3 * m["steps"], 0.04), (s * (W / 2 - 0.04), 0.6, zs - 0.17)))
    # Rear mudguards over the driven axles, with flaps.
    rear = lay["rear_z"]
    span = rear[0] - rear[-1] + 1.3
    mid = (rear[0] + rear[-1]) / 2
    for s in (-1, 1):
        x = s * (W / 2 - 0.3)
        frame.extend(box((0.66, 0.04, span), (x, 2 * WHEEL_RADIUS + 0.12, mid), bevel=0.01))
        frame.extend(box((0.6, 0.45, 0.02), (x, 0.45, rear[-1] - WHEEL_RADIUS - 0.15)))
    # Fuel tank on the left, air tanks and the battery box on the right.
    tank_len = min(1.5, front - rear[0] - 2 * WHEEL_RADIUS - 0.4)
    tz = (front - WHEEL_RADIUS - 0.55 + rear[0] + WHEEL_RADIUS + 0.15) / 2
    metal.extend(tank_x(0.32, tank_len, (-(W / 2 - 0.42), 0.72, tz)))
    frame.extend(box((0.12, 0.05, 0.05), (-(W / 2 - 0.5), 0.95, tz + tank_len * 0.3)))
    frame.extend(box((0.12, 0.05, 0.05), (-(W / 2 - 0.5), 0.95, tz - tank_len * 0.3)))
    frame.extend(box((0.5, 0.45, 0.7), (W / 2 - 0.45, 0.72, tz), bevel=0.03))
    metal.extend(tank_x(0.12, 0.8, (W / 2 - 0.65, 0.45, tz)))
    # The exhaust behind the cab on the right.
    zb = lay["cab_z"] - lay["L"] / 2
    metal.extend(cylinder(0.07, 0.5, 10, "y", pos=(0.6, 1.1, zb - 0.12)))
    # Painted skirts between the tank and the rear wheels.
    s_front = tz - tank_len / 2 - 0.05
    s_back = rear[0] + WHEEL_RADIUS + 0.12
    if s_front - s_back > 0.2:
        for s in (-1, 1):
            skirts.extend(box((0.05, 0.5, s_front - s_back), (s * (W / 2 - 0.1), 0.78,
                                                            (s_front + s_back) / 2), bevel=0.02))
    # Rear lamp bar with two clusters and the number plate.
    frame.extend(box((W - 0.2, 0.1, 0.08), (0, 0.72, -half + 0.04), bevel=0.01))
    for s in (-1, 1):
        frame.extend(lamp_box((0.5, 0.16, 0.08), (s * (W / 2 - 0.4), 0.84, -half + 0.02)))
        red.extend(box((0.3, 0.1, 0.02), (s * (W / 2 - 0.35), 0.84, -half - 0.02)))
    return frame, metal, skirts, red


def rear_lamps(lay):
    W = lay["W"]
    half = lay["chassis_len"] / 2
    brake, reverse = Mesh(), Mesh()
    for s in (-1, 1):
        brake.extend(box((0.3, 0.1, 0.02), (s * (W / 2 - 0.35), 0.84, -half - 0.03)))
        reverse.extend(box((0.1, 0.1, 0.02), (s * (W / 2 - 0.6), 0.84, -half - 0.01)))
    return brake, reverse


def truck_nodes(t):
    """(node, material, mesh, origin) of one truck."""
    lay = truck_layout(t)
    m = MAKES[t["Name"]]
    head = lay["head"]
    body = lay["body"]
    paint, glass, trim, chrome = cab(lay, m)
    b_paint, b_trim, lens, lamps, left, right = bumper(lay, m)
    frame, metal, skirts, red = chassis(lay, t, m)
    frame.extend(b_trim)
    brake, reverse = rear_lamps(lay)
    o = (0, 0, 0)
    return [("Cab", "Paint", paint, head), ("CabGlass", "Glass", glass, head),
            ("CabTrim", "Trim", trim, head), ("CabChrome", "Chrome", chrome, head),
            ("Body", "Paint", b_paint.extend(skirts), body), ("Frame", "Frame", frame, o),
            ("Metal", "Metal", metal, o), ("Lenses", "Lens", lens, o),
            ("TailLenses", "RedLens", red, o), ("HeadLamps", "HeadLamp", lamps, o),
            ("BrakeLamps", "BrakeLamp", brake, o), ("ReverseLamps", "ReverseLamp", reverse, o),
            ("IndicatorLeft", "Indicator", left, o), ("IndicatorRight", "Indicator", right, o)]


TRUCK_MATERIALS = materials("Paint", "Glass", "Trim", "Chrome", "Metal", "Frame", "Lens",
                            "RedLens", "HeadLamp", "BrakeLamp", "ReverseLamp", "Indicator")


def all_trucks():
    return {t["Name"]: truck_nodes(t) for t in TRUCKS}
