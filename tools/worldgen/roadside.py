"""What lines a motorway: guardrails, direction signs after each junction, and tunnels with
walls and lamps. In a piece's frame +z runs along the road and +x to its right."""
import hud
from plane import add, heading, length, mul, norm, right_of, sub
from shapes import (PROPS_LAYER, WORLD_LAYER, box_collider, part, obj, textured)

HALF_WIDTH = 7.5      # the asphalt, shoulders included
RAIL_OFFSET = 8.3     # guardrail from the centre line
RAIL_TOP = 0.86
SIGN_OFFSET = 12.0    # direction signs stand outside the guardrail
SIGN_AFTER = 90.0     # and this far past the interchange


RAIL_GAP = 4.0        # short of each piece's ends, so rails do not cut across a bend


def rail_line(centre, direction, side, length_m):
    """Points every few metres along a piece's rail on one side, in map coordinates."""
    p = add(centre, mul(right_of(direction), side * RAIL_OFFSET))
    half = length_m / 2 - RAIL_GAP
    steps = max(2, int(2 * half / 5))
    return [add(p, mul(direction, -half + 2 * half * k / steps)) for k in range(steps + 1)]


# The posts, made in the unit frame of the beam's box (tools/models/roadside.py, whose RAIL_Y
# and RAIL_H these are). Small scenery: far off they are left out.
POSTS_MESH = "models/World/Roadside.glb#RailPosts"


def guardrail(name, centre, direction, side, length_m):
    """One beam on its posts along a piece, with its collider reaching down to the ground,
    so a truck cannot slip under it."""
    p = add(centre, mul(right_of(direction), side * RAIL_OFFSET))
    beam_y, beam_h = 0.7, 0.32
    rail = part(name, "box", (p[0], beam_y, p[1]), (0.12, beam_h, length_m - 2 * RAIL_GAP),
                "World/Guardrail",
                rot=(0, heading(direction), 0), layer=WORLD_LAYER, shadows=False,
                components=[box_collider((1, RAIL_TOP / beam_h, 1),
                                         (0, (RAIL_TOP / 2 - beam_y) / beam_h, 0))])
    # Under the beam's scale, which their mesh is made for.
    rail["children"] = [obj("Posts", layer=PROPS_LAYER, components=[
        {"type": "MeshFilter", "mesh": POSTS_MESH},
        {"type": "MeshRenderer", "materials": ["World/Guardrail"], "shadowCasting": "Off"}])]
    return rail


def direction_sign(name, at, direction, destinations):
    """A green board on two posts naming the next cities down this road and how far they are
    (km on the map's own scale), facing the traffic that has just left the interchange."""
    rows = len(destinations)
    board_h = 0.9 + 0.75 * rows
    y = 3.2 + board_h / 2
    labels = [hud.label("City%d" % (i + 1), "%s  %d km" % (city, km), 64,
                        pos=(0, (rows - 1) * 37.5 - 75 * i), box=(560, 72), bold=True)
              for i, (city, km) in enumerate(destinations)]
    canvas = obj("Canvas", pos=(0, y, -0.13), scale=(0.01, 0.01, 0.01), layer=0,
                 components=[{"type": "Canvas", "renderMode": "WorldSpace"}], children=labels)
    canvas["rectTransform"] = hud.rect(size=(600, board_h * 100))
    for c in canvas["children"]:
        c["layer"] = 0
        for g in c.get("children", []):
            g["layer"] = 0
    post_h = y
    return obj(name, pos=(at[0], 0, at[1]), rot=(0, heading(direction), 0), children=[
        part("PostLeft", "cylinder", (-2.4, post_h / 2, 0), (0.2, post_h, 0.2), "steel",
             layer=WORLD_LAYER, components=[box_collider()]),
        part("PostRight", "cylinder", (2.4, post_h / 2, 0), (0.2, post_h, 0.2), "steel",
             layer=WORLD_LAYER, components=[box_collider()]),
        part("Board", "box", (0, y, 0), (6.2, board_h, 0.15), (0.05, 0.36, 0.20),
             layer=WORLD_LAYER),
        part("Rim", "box", (0, y, 0.02), (6.4, board_h + 0.2, 0.12), "white",
             layer=WORLD_LAYER, shadows=False),
        canvas])


def sign_place(lane_points):
    """Where the sign after an interchange stands: SIGN_AFTER along the leaving lane, on its
    right, and the lane's direction there."""
    walked, i = 0.0, 0
    while i + 2 < len(lane_points) and walked + length(sub(lane_points[i + 1], lane_points[i])) < SIGN_AFTER:
        walked += length(sub(lane_points[i + 1], lane_points[i]))
        i += 1
    d = norm(sub(lane_points[i + 1], lane_points[i]))
    p = add(lane_points[i], mul(d, SIGN_AFTER - walked))
    # The lane is 3 m right of the centre line; the sign stands SIGN_OFFSET right of that line.
    return add(p, mul(right_of(d), SIGN_OFFSET - 3.0)), d


def tunnel(name, at, direction_heading, length_m):
    """A tube the road runs through: lit walls and ceiling inside, rock outside. Everything a
    truck can touch is solid; the rock over the roof is out of reach."""
    L = length_m
    inner = RAIL_OFFSET + 0.3
    wall = textured("Concrete", (L / 8, 1), tint=(0.85, 0.85, 0.85))
    rock = textured("Rock", (L / 16, 1))
    rock_top = textured("Rock", (L / 16, 3))
    parts = [
        part("WallLeft", "box", (-inner - 0.5, 3.5, 0), (1, 7, L), wall, layer=WORLD_LAYER,
             components=[box_collider()]),
        part("WallRight", "box", (inner + 0.5, 3.5, 0), (1, 7, L), wall, layer=WORLD_LAYER,
             components=[box_collider()]),
        part("Ceiling", "box", (0, 7.5, 0), (2 * inner + 2, 1, L), wall, layer=WORLD_LAYER,
             shadows=False),
        part("RockLeft", "box", (-inner - 8, 5, 0), (14, 10, L), rock, layer=WORLD_LAYER,
             components=[box_collider()]),
        part("RockRight", "box", (inner + 8, 5, 0), (14, 10, L), rock, layer=WORLD_LAYER,
             components=[box_collider()]),
        part("RockTop", "box", (0, 10, 0), (2 * inner + 30, 4, L + 2), rock_top,
             layer=WORLD_LAYER),
    ]
    # Two rows of lamps along the ceiling: unlit, so they glow at any hour.
    for side, x in (("Left", -4.2), ("Right", 4.2)):
        parts.append(part("Lamps" + side, "box", (x, 6.95, 0), (0.35, 0.08, L - 4),
                          "World/Lamp", layer=WORLD_LAYER, shadows=False))
    return obj(name, pos=(at[0], 0, at[1]), rot=(0, direction_heading, 0), layer=WORLD_LAYER,
               children=parts)
