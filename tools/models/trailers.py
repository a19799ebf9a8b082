"""The twelve trailers, each looking like its kind, in the trailer's space: y = 0 at the
coupling height (the ground at -FIFTH_WHEEL_HEIGHT), the front towards +Z, the body's floor
at DECK."""
import math

from geometry import Hull, Mesh, box, cylinder, lathe, rounded_rect
from parts import MATERIALS, lamp_box, materials, mudguard
from vehicles import FIFTH_WHEEL_HEIGHT, KINGPIN_SETBACK, TRAILER_WHEEL_RADIUS, TRAILERS

DECK = 0.15
W = 2.5
GROUND = -FIFTH_WHEEL_HEIGHT
WHEEL_Y = TRAILER_WHEEL_RADIUS - FIFTH_WHEEL_HEIGHT

# Body and cargo colours by kind: matt enough that a white box in the sun stays white, not a
# glare, and the stainless tank a brushed metal, not a mirror.
LOOKS = {
    "CurtainSide": dict(body=(0.26, 0.36, 0.52, 1), rough=0.85, metal=0.0),
    "Container": dict(body=(0.55, 0.20, 0.12, 1), rough=0.6, metal=0.2),
    "FoodTank": dict(body=(0.70, 0.72, 0.74, 1), rough=0.38, metal=0.6),
    "CementTank": dict(body=(0.80, 0.80, 0.77, 1), rough=0.55, metal=0.1),
    "Refrigerated": dict(body=(0.84, 0.85, 0.86, 1), rough=0.6, metal=0.0),
    "Woods": dict(body=(0.16, 0.16, 0.17, 1), rough=0.6, metal=0.3,
                  cargo=(0.50, 0.35, 0.20, 1)),
    "FlatBed": dict(body=(0.36, 0.27, 0.17, 1), rough=0.8, metal=0.0,
                    cargo=(0.62, 0.48, 0.28, 1)),
    "CarTransporter": dict(body=(0.28, 0.32, 0.38, 1), rough=0.5, metal=0.4,
                           cargo=(0.70, 0.72, 0.75, 1)),
    "OpenTop": dict(body=(0.22, 0.42, 0.24, 1), rough=0.6, metal=0.1,
                    cargo=(0.58, 0.50, 0.38, 1)),
    "Gooseneck": dict(body=(0.42, 0.10, 0.08, 1), rough=0.55, metal=0.2,
                      cargo=(0.90, 0.68, 0.08, 1)),
    "Tipper": dict(body=(0.86, 0.46, 0.08, 1), rough=0.5, metal=0.1,
                   cargo=(0.45, 0.44, 0.42, 1)),
    "Overweight": dict(body=(0.18, 0.18, 0.20, 1), rough=0.6, metal=0.3,
                       cargo=(0.34, 0.40, 0.36, 1)),
}


def axle_z(t):
    L = t["length"]
    return [-L / 2 + 1.4 + 1.31 * i for i in range(t["axles"])]


def running_gear(t, frame, metal, deck_y=DECK, rails_from=None, rails_to=None, width=1.0):
    """Rails under the floor, landing legs, mudguards over the axles, side guards, the rear
    underrun bar and lamp housings."""
    L = t["length"]
    front, back = L / 2, -L / 2
    r_from = rails_from if rails_from is not None else front - 0.1
    r_to = rails_to if rails_to is not None else back + 0.1
    for s in (-1, 1):
        frame.extend(box((0.12, 0.35, r_from - r_to), (s * 0.5 * width, deck_y - 0.2,
                                                        (r_from + r_to) / 2)))
    n = max(3, int((r_from - r_to) / 1.5))
    for k in range(n + 1):
        z = r_to + (r_from - r_to) * k / n
        frame.extend(box((1.1 * width, 0.1, 0.08), (0, deck_y - 0.2, z)))
    # Landing legs, wound down far enough to stand on when the trailer is set down.
    lz = front - 3.0
    for s in (-1, 1):
        frame.extend(box((0.14, 1.0, 0.14), (s * 0.8, deck_y - 0.75, lz)))
        metal.extend(box((0.1, 0.3, 0.1), (s * 0.8, GROUND + 0.35, lz)))
        frame.extend(box((0.3, 0.04, 0.3), (s * 0.8, GROUND + 0.17, lz)))
    frame.extend(box((1.6, 0.06, 0.06), (0, deck_y - 0.95, lz)))
    frame.extend(box((0.05, 0.05, 0.3), (0.95, deck_y - 0.6, lz + 0.1)))  # the crank
    # The kingpin's plate and pin.
    kz = front - KINGPIN_SETBACK
    frame.extend(box((1.6, 0.04, 1.6), (0, 0.02, kz)))
    metal.extend(cylinder(0.05, 0.1, 8, "y", pos=(0, -0.04, kz)))
    # Axles, mudguards and the guard rails along the sides.
    zs = axle_z(t)
    mid = (zs[0] + zs[-1]) / 2
    span = zs[-1] - zs[0] + 2 * TRAILER_WHEEL_RADIUS + 0.4
    for z in zs:
        frame.extend(box((2.0, 0.12, 0.12), (0, WHEEL_Y, z)))
    for s in (-1, 1):
        x = s * (W / 2 - 0.3)
        frame.extend(box((0.5, 0.04, span), (x, WHEEL_Y + TRAILER_WHEEL_RADIUS + 0.1, mid)))
        frame.extend(box((0.48, 0.4, 0.02), (x, WHEEL_Y - 0.05, zs[0] - TRAILER_WHEEL_RADIUS - 0.2)))
        g_from, g_to = lz - 0.4, zs[-1] + TRAILER_WHEEL_RADIUS + 0.35
        if g_from - g_to > 0.5:
            for y in (deck_y - 0.45, deck_y - 0.8):
                metal.extend(box((0.04, 0.1, g_from - g_to), (s * (W / 2 - 0.06), y,
                                                               (g_from + g_to) / 2)))
    # Rear underrun bar, lamp housings and red lenses.
    red = Mesh()
    frame.extend(box((W - 0.3, 0.12, 0.1), (0, WHEEL_Y - 0.05, back + 0.05)))
    for s in (-1, 1):
        frame.extend(box((0.06, 0.5, 0.06), (s * 0.8, deck_y - 0.45, back + 0.08)))
        frame.extend(lamp_box((0.5, 0.16, 0.08), (s * (W / 2 - 0.35), -0.3, back + 0.02)))
        red.extend(box((0.28, 0.1, 0.02), (s * (W / 2 - 0.4), -0.3, back - 0.02)))
    return red


def lamps(t):
    back = -t["length"] / 2
    brake, reverse, left, right = Mesh(), Mesh(), Mesh(), Mesh()
    for s in (-1, 1):
        brake.extend(box((0.28, 0.1, 0.02), (s * (W / 2 - 0.4), -0.3, back - 0.03)))
        reverse.extend(box((0.08, 0.08, 0.02), (s * (W / 2 - 0.63), -0.3, back - 0.03)))
    left.extend(box((0.1, 0.1, 0.02), (-(W / 2 - 0.15), -0.3, back - 0.03)))
    right.extend(box((0.1, 0.1, 0.02), (W / 2 - 0.15, -0.3, back - 0.03)))
    return brake, reverse, left, right


def box_van(t, body, trim, metal, ribs=0, doors=True, front_wall=True):
    """A closed box on the deck: corner posts, top and bottom rails, rear doors."""
    L, H = t["length"], t["height"]
    y0, y1 = DECK, DECK + H
    body.extend(box((W - 0.04, H - 0.1, L - 0.06), (0, (y0 + y1) / 2, 0), bevel=0.03))
    for s in (-1, 1):
        metal.extend(box((0.05, 0.1, L), (s * (W / 2 - 0.01), y1 - 0.05, 0)))
        metal.extend(box((0.05, 0.16, L), (s * (W / 2 - 0.01), y0 + 0.08, 0)))
        for z in (L / 2 - 0.04, -L / 2 + 0.04):
            metal.extend(box((0.08, H, 0.08), (s * (W / 2 - 0.03), (y0 + y1) / 2, z)))
    for k in range(ribs):
        z = -L / 2 + 0.3 + (L - 0.6) * (k + 0.5) / ribs
        for s in (-1, 1):
            trim.extend(box((0.03, H - 0.25, 0.1), (s * (W / 2 + 0.005), (y0 + y1) / 2, z)))
    if doors:
        back = -L / 2 - 0.03
        trim.extend(box((0.04, H - 0.15, 0.02), (0, (y0 + y1) / 2, back)))
        for x in (-0.6, -0.3, 0.3, 0.6):
            metal.extend(box((0.04, H - 0.3, 0.05), (x, (y0 + y1) / 2, back - 0.01)))
        for x in (-0.45, 0.45):
            trim.extend(box((0.16, 0.06, 0.05), (x, y0 + H * 0.45, back - 0.02)))


def curtain_straps(t, trim):
    L, H = t["length"], t["height"]
    n = int(L / 0.9)
    for k in range(n):
        z = -L / 2 + 0.3 + (L - 0.6) * (k + 0.5) / n
        for s in (-1, 1):
            trim.extend(box((0.02, H - 0.35, 0.05), (s * (W / 2 - 0.005), DECK + H / 2 - 0.02, z)))


def tank(t, body, metal, frame, hoppers=False):
    L, H = t["length"], t["height"]
    r = H / 2 + 0.05
    cy = DECK + r + 0.1
    hl = L * 0.46
    prof = [(0, -hl - 0.25), (r * 0.55, -hl - 0.2), (r * 0.9, -hl - 0.06), (r, -hl),
            (r, hl), (r * 0.9, hl + 0.06), (r * 0.55, hl + 0.2), (0, hl + 0.25)]
    body.extend(lathe(prof, 20, "z").transformed((0, cy, -0.3)))
    for k in range(4):
        z = -hl + 2 * hl * (k + 0.5) / 4 - 0.3
        metal.extend(lathe([(r + 0.005, z - 0.04), (r + 0.03, z - 0.02), (r + 0.03, z + 0.02),
                            (r + 0.005, z + 0.04)], 20, "z"))
    for k in range(3):
        z = -hl + 2 * hl * (k + 0.5) / 3 - 0.3
        metal.extend(cylinder(0.25, 0.08, 12, "y", pos=(0, cy + r + 0.02, z)))
    # Walkway with its rail along the top, ladder at the rear.
    metal.extend(box((0.5, 0.03, 2 * hl), (0, cy + r + 0.07, -0.3)))
    for z in (-hl, 0, hl):
        metal.extend(box((0.03, 0.5, 0.03), (0.3, cy + r + 0.3, z - 0.3)))
    metal.extend(box((0.03, 0.03, 2 * hl), (0.3, cy + r + 0.55, -0.3)))
    back = -L / 2 + 0.2
    for s in (-1, 1):
        metal.extend(box((0.03, 1.8, 0.03), (s * 0.22, cy, back)))
    for k in range(6):
        metal.extend(box((0.44, 0.025, 0.025), (0, cy - 0.8 + 0.32 * k, back)))
    if hoppers:
        for z in (-L * 0.25 - 0.3, L * 0.2 - 0.3):
            body.extend(lathe([(0.15, -0.1), (0.5, 0.5), (r * 0.8, 0.85)], 16, "y").transformed(
                (0, DECK - 0.45, z)))
            frame.extend(cylinder(0.1, 0.3, 8, "z", pos=(0, DECK - 0.5, z - 0.3)))
    else:
        frame.extend(box((0.8, 0.6, 1.2), (W / 2 - 0.5, DECK - 0.35, -1.0), bevel=0.03))
    # Saddles that carry the barrel.
    for z in (hl - 0.5, -hl + 0.2, 0):
        frame.extend(box((1.6, 0.25, 0.2), (0, DECK + 0.05, z - 0.3)))


def trailer_nodes(t):
    name = t["Name"]
    L, H = t["length"], t["height"]
    style = t["style"]
    body, trim, metal, frame, cargo = Mesh(), Mesh(), Mesh(), Mesh(), Mesh()
    front = L / 2
    red = None
    if style in ("box", "reefer", "container"):
        red = running_gear(t, frame, metal)
        if style == "container":
            # The skeleton chassis shows under a container standing on twist-locks.
            y0, y1 = DECK + 0.05, DECK + 0.05 + H
            body.extend(box((W - 0.06, H, L - 0.1), (0, (y0 + y1) / 2, 0), bevel=0.02))
            n = int(L / 0.35)
            for k in range(n):
                z = -L / 2 + 0.2 + (L - 0.4) * (k + 0.5) / n
                for s in (-1, 1):
                    body.extend(box((0.04, H - 0.2, 0.14), (s * (W / 2 - 0.03), (y0 + y1) / 2, z)))
            for sx in (-1, 1):
                for sz in (-1, 1):
                    for y in (y0 + 0.08, y1 - 0.08):
                        trim.extend(box((0.18, 0.16, 0.18), (sx * (W / 2 - 0.1), y,
                                                             sz * (L / 2 - 0.12))))
            back = -L / 2 + 0.03
            for x in (-0.55, -0.2, 0.2, 0.55):
                metal.extend(box((0.05, H - 0.25, 0.05), (x, (y0 + y1) / 2, back - 0.03)))
            trim.extend(box((0.03, H - 0.1, 0.02), (0, (y0 + y1) / 2, back - 0.02)))
        else:
            box_van(t, body, trim, metal, ribs=0 if style == "box" else int(L / 1.2))
            if style == "box":
                curtain_straps(t, trim)
                body.extend(box((W - 0.02, H - 0.02, 0.06), (0, DECK + H / 2, front - 0.02)))
            else:
                # The cooling unit on the front wall, with its fan grilles.
                uy = DECK + H - 0.75
                body.extend(box((2.0, 1.3, 0.55), (0, uy, front + 0.27), bevel=0.08))
                for x in (-0.45, 0.45):
                    trim.extend(cylinder(0.3, 0.02, 14, "z", pos=(x, uy + 0.15, front + 0.55)))
                trim.extend(box((1.7, 0.3, 0.02), (0, uy - 0.4, front + 0.55)))
                metal.extend(box((0.3, 0.08, 0.02), (0.7, uy - 0.4, front + 0.56)))
    elif style in ("tank", "silo"):
        red = running_gear(t, frame, metal)
        tank(t, body, metal, frame, hoppers=style == "silo")
    elif style == "logs":
        red = running_gear(t, frame, metal)
        body.extend(box((W - 0.1, 0.2, L), (0, DECK - 0.05, 0), bevel=0.02))
        body.extend(box((W, 1.7, 0.12), (0, DECK + 0.9, front - 0.1), bevel=0.02))
        for k in range(5):
            z = -L / 2 + 0.6 + (L - 1.6) * k / 4
            for s in (-1, 1):
                body.extend(box((0.1, 1.6, 0.1), (s * (W / 2 - 0.06), DECK + 0.85, z)))
            body.extend(box((W, 0.12, 0.18), (0, DECK + 0.1, z)))
        # Two stacks of logs of uneven length, their cut ends showing.
        for stack, (z0, z1) in enumerate(((-L / 2 + 0.3, -0.2), (0.1, front - 0.4))):
            k = 0
            for row, count in enumerate((5, 4, 3)):
                for i in range(count):
                    x = (i - (count - 1) / 2) * 0.44
                    y = DECK + 0.27 + row * 0.38
                    jitter = ((k * 37 + stack * 11) % 7) * 0.04
                    cargo.extend(cylinder(0.21 - 0.01 * (k % 3), (z1 - z0) - jitter, 9, "z",
                                          pos=(x, y, (z0 + z1) / 2 + jitter / 2)))
                    k += 1
    elif style == "flat":
        red = running_gear(t, frame, metal)
        body.extend(box((W, 0.22, L), (0, DECK - 0.06, 0), bevel=0.02))
        body.extend(box((W, 0.9, 0.1), (0, DECK + 0.45, front - 0.06)))
        # Pallets of crates, strapped down.
        for k in range(5):
            z = -L / 2 + 1.3 + (L - 2.6) * k / 4
            hh = 0.9 + 0.3 * (k % 2)
            cargo.extend(box((2.2, hh, 1.6), (0, DECK + 0.2 + hh / 2, z), bevel=0.02))
            trim.extend(box((2.3, 0.12, 1.7), (0, DECK + 0.11, z)))
            for dz in (-0.4, 0.4):
                trim.extend(box((2.24, 0.02, 0.05), (0, DECK + 0.2 + hh + 0.01, z + dz)))
                for s in (-1, 1):
                    trim.extend(box((0.02, hh, 0.05), (s * 1.115, DECK + 0.2 + hh / 2, z + dz)))
    elif style == "cars":
        red = running_gear(t, frame, metal)
        body.extend(box((W, 0.15, L), (0, DECK, 0), bevel=0.02))
        up = DECK + 1.75
        body.extend(box((W, 0.12, L - 1.2), (0, up, -0.4)))
        for k in range(6):
            z = -L / 2 + 0.3 + (L - 1.2) * k / 5
            for s in (-1, 1):
                body.extend(box((0.1, up - DECK + 0.6, 0.1), (s * (W / 2 - 0.05), (up + DECK) / 2 + 0.3, z)))
        for s in (-1, 1):
            metal.extend(box((0.04, 0.05, L - 1.2), (s * (W / 2 - 0.05), up + 0.55, -0.4)))
        for k, z in enumerate((-4.6, 0.0, 4.6)):
            car = small_car(k)
            cargo.extend(car[0].transformed((0, DECK + 0.08, z)))
            trim.extend(car[1].transformed((0, DECK + 0.08, z)))
        for k, z in enumerate((-3.8, 0.8)):
            car = small_car(k + 1)
            cargo.extend(car[0].transformed((0, up + 0.06, z)))
            trim.extend(car[1].transformed((0, up + 0.06, z)))
    elif style == "open":
        red = running_gear(t, frame, metal)
        y0, y1 = DECK, DECK + H
        body.extend(box((W, 0.12, L), (0, y0 + 0.06, 0)))
        for s in (-1, 1):
            body.extend(box((0.06, H, L), (s * (W / 2 - 0.03), (y0 + y1) / 2, 0), bevel=0.02))
        for z in (L / 2 - 0.03, -L / 2 + 0.03):
            body.extend(box((W, H, 0.06), (0, (y0 + y1) / 2, z), bevel=0.02))
        n = int(L / 1.0)
        for k in range(n + 1):
            z = -L / 2 + L * k / n
            for s in (-1, 1):
                metal.extend(box((0.04, H, 0.08), (s * (W / 2 + 0.01), (y0 + y1) / 2, z)))
        # A heap of sand inside, rising over the walls in the middle.
        cargo.extend(Hull([(x, y1 - 0.35, z) for x in (-1.16, 1.16) for z in (-L / 2 + 0.1, L / 2 - 0.1)] +
                          [(x, y1 + 0.12, z) for x in (-0.7, 0.7) for z in (-L / 2 + 1.2, L / 2 - 1.2)] +
                          [(0, y1 + 0.3, z) for z in (-L / 4, L / 4)]).mesh())
    elif style == "lowboy":
        well_y = DECK - 0.5
        red = running_gear(t, frame, metal, deck_y=well_y + 0.1, rails_from=front - 3.1)
        # The raised neck over the coupling, stepping down to the low well.
        body.extend(box((W, 0.5, 3.0), (0, DECK + 0.05, front - 1.5), bevel=0.03))
        body.extend(Hull([(x, y, z) for x in (-W / 2, W / 2)
                          for y, z in ((DECK + 0.3, front - 3.0), (DECK - 0.2, front - 3.0),
                                       (well_y + 0.12, front - 3.6), (well_y - 0.12, front - 3.6),
                                       (well_y - 0.12, front - 3.1))]).mesh())
        body.extend(box((W, 0.24, L - 3.6), (0, well_y, -1.8), bevel=0.02))
        for s in (-1, 1):
            metal.extend(box((0.06, 0.06, L - 3.6), (s * (W / 2 + 0.02), well_y + 0.08, -1.8)))
        # Ramps folded up at the rear.
        for s in (-1, 1):
            frame.extend(box((0.6, 1.2, 0.08), (s * 0.8, well_y + 0.7, -L / 2 + 0.1), rot=(-10, 0, 0)))
        cargo.extend(digger().transformed((0, well_y + 0.12, -2.0)))
        trim.extend(digger_tracks().transformed((0, well_y + 0.12, -2.0)))
    elif style == "tipper":
        red = running_gear(t, frame, metal)
        y0, y1 = DECK + 0.1, DECK + 0.1 + H
        # A tub, narrower at the floor, with a rounded rear and the ram at its front.
        body.extend(Hull([(x, y, z) for z in (front - 0.1, -L / 2 + 0.2)
                          for x, y in ((-W / 2 + 0.2, y0), (W / 2 - 0.2, y0), (-W / 2, y1),
                                       (W / 2, y1))] +
                         [(x, y0 + 0.3, -L / 2 + 0.05) for x in (-W / 2 + 0.1, W / 2 - 0.1)]).mesh())
        for k in range(6):
            z = -L / 2 + 0.6 + (L - 1.2) * k / 5
            for s in (-1, 1):
                metal.extend(box((0.05, H - 0.1, 0.1), (s * (W / 2 - 0.05 + 0.01), (y0 + y1) / 2, z),
                                 rot=(0, 0, s * 4)))
        for s in (-1, 1):
            metal.extend(box((0.08, 0.1, L - 0.3), (s * (W / 2 + 0.01), y1 - 0.05, -0.05)))
        cargo.extend(Hull([(x, y1 - 0.15, z) for x in (-1.1, 1.1) for z in (-L / 2 + 0.4, front - 0.3)] +
                          [(x, y1 + 0.25, z) for x in (-0.5, 0.5) for z in (-L / 4, L / 4)]).mesh())
        metal.extend(cylinder(0.12, 1.3, 10, "y", pos=(0, DECK + 0.55, front + 0.08)))
        frame.extend(box((0.4, 0.4, 0.3), (0, DECK - 0.1, front + 0.05)))
    else:  # heavy haulage: a long low bed on many axles carrying a transformer
        red = running_gear(t, frame, metal, width=1.2)
        body.extend(box((3.0, 0.35, L), (0, DECK - 0.02, 0), bevel=0.03))
        for s in (-1, 1):
            metal.extend(box((0.05, 0.12, L), (s * 1.51, DECK + 0.05, 0)))
        for k in range(10):
            z = -L / 2 + L * (k + 0.5) / 10
            frame.extend(box((0.06, 0.28, 0.5), (0, DECK - 0.02, z)))
        cargo.extend(transformer().transformed((0, DECK + 0.16, -1.0)))
        trim.extend(transformer_fittings().transformed((0, DECK + 0.16, -1.0)))
        # Warning boards at both ends.
        for z in (front - 0.05, -L / 2 - 0.05):
            trim.extend(box((2.6, 0.4, 0.03), (0, DECK + 0.4, z)))
    # The number plate: every trailer has its trim.
    trim.extend(box((0.52, 0.12, 0.01), (0, WHEEL_Y + 0.1, -L / 2 - 0.01)))
    brake, reverse, left, right = lamps(t)
    look = LOOKS[name]
    assert bool(cargo.tris) == bool(t.get("cargo")), name
    mats = materials("Trim", "Metal", "Frame", "RedLens", "BrakeLamp", "ReverseLamp", "Indicator")
    mats["Body"] = dict(color=look["body"], metallic=look["metal"], roughness=look["rough"])
    if "cargo" in look:
        mats["Cargo"] = dict(color=look["cargo"], metallic=0.0, roughness=0.7)
    o = (0, 0, 0)
    nodes = [("Body", "Body", body, o), ("Frame", "Frame", frame, o), ("Metal", "Metal", metal, o),
             ("TailLenses", "RedLens", red, o), ("BrakeLamps", "BrakeLamp", brake, o),
             ("ReverseLamps", "ReverseLamp", reverse, o), ("IndicatorLeft", "Indicator", left, o),
             ("IndicatorRight", "Indicator", right, o)]
    nodes.append(("Trim", "Trim", trim, o))
    if cargo.tris:
        nodes.append(("Cargo", "Cargo", cargo, o))
    return nodes, mats


def small_car(k):
    """A car of about 4.2 m standing on its wheels at y = 0: body and its dark parts."""
    body, dark = Mesh(), Mesh()
    hood = 0.72 + 0.04 * (k % 2)
    body.extend(Hull(rounded_rect(2.05, 0.86, 0.25, hood - 0.05, 0.08, 0.1) +
                     rounded_rect(-2.05, 0.86, 0.25, hood, 0.08, 0.1) +
                     rounded_rect(1.2, 0.88, 0.22, hood, 0.1, 0.08) +
                     rounded_rect(-1.5, 0.88, 0.22, hood + 0.02, 0.1, 0.08)).mesh())
    body.extend(Hull(rounded_rect(0.75, 0.8, hood - 0.05, hood, 0.0, 0.0) +
                     rounded_rect(0.2, 0.72, hood, 1.3, 0.0, 0.12) +
                     rounded_rect(-1.0, 0.74, hood, 1.3, 0.0, 0.12) +
                     rounded_rect(-1.75, 0.8, hood - 0.05, hood, 0.0, 0.0)).mesh())
    dark.extend(box((1.5, 0.38, 0.9), (0, hood + 0.28, -0.4)).transformed(scale=(1, 1, 1)))
    for z in (1.3, -1.3):
        for s in (-1, 1):
            dark.extend(cylinder(0.3, 0.2, 10, "x", pos=(s * 0.78, 0.3, z)))
    return body, dark


def digger():
    m = Mesh()
    m.extend(box((2.2, 0.9, 2.6), (0, 1.0, 0), bevel=0.06))
    m.extend(box((1.0, 1.3, 1.0), (-0.5, 2.05, 0.5), bevel=0.05))
    m.extend(box((0.3, 0.3, 2.6), (0.45, 1.9, 2.0), rot=(-25, 0, 0)))
    m.extend(box((0.26, 1.6, 0.26), (0.45, 1.5, 3.2), rot=(20, 0, 0)))
    m.extend(box((0.9, 0.5, 0.5), (0.45, 0.55, 3.45), bevel=0.04))
    return m


def digger_tracks():
    m = Mesh()
    for s in (-1, 1):
        m.extend(box((0.55, 0.55, 3.2), (s * 0.85, 0.28, 0), bevel=0.12))
    m.extend(box((0.96, 1.0, 0.05), (-0.5, 2.2, 1.01)))
    return m


def transformer():
    m = Mesh()
    m.extend(box((2.8, 2.4, 4.0), (0, 1.3, 0), bevel=0.08))
    for k in range(9):
        for s in (-1, 1):
            m.extend(box((0.3, 1.8, 0.06), (s * 1.55, 1.3, -1.7 + 0.42 * k)))
    return m


def transformer_fittings():
    m = Mesh()
    for x in (-0.8, 0, 0.8):
        m.extend(cylinder(0.12, 0.9, 8, "y", pos=(x, 2.95, 0.8)))
    m.extend(cylinder(0.35, 2.6, 12, "x", pos=(0, 2.8, -1.4)))
    for x in (-1.3, 1.3):
        for z in (-1.9, 1.9):
            m.extend(box((0.2, 0.3, 0.2), (x, 0.15, z)))
    return m


def all_trailers():
    return {t["Name"]: trailer_nodes(t) for t in TRAILERS}
