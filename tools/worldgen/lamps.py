"""Street lamps: a pole with its arm over the street, a head that glows after dusk and a point
light under it that lights the ground at night (the renderer keeps the few nearest). They
stand on the Props layer, whose small things the renderer stops drawing far off."""
from plane import add, heading, mul, right_of, sub, length
from shapes import PROPS_LAYER, box_collider, obj

ROADSIDE = "models/World/Roadside.glb"
HEAD_HEIGHT = 8.0  # tools/models/roadside.py LAMP_HEIGHT
REACH = 1.6        # and LAMP_REACH: the head is this far in front of the pole
LIGHT = {"type": "Light", "lightType": "Point", "nightOnly": True, "color": [1.0, 0.82, 0.55],
         "intensity": 1.6, "range": 22}


def _drawn(node, material):
    return [{"type": "MeshFilter", "mesh": ROADSIDE + "#" + node},
            {"type": "MeshRenderer", "materials": [material], "shadowCasting": "Off"}]


def street_lamp(name, p, facing):
    """A lamp at p (x, z) whose arm reaches towards `facing` (a unit direction on the map).
    The object is the pole (the map has hundreds: few parts each)."""
    # The model's arm reaches to its -z: turn it so that -z is `facing`.
    turn = heading(mul(facing, -1))
    head = obj("Head", layer=PROPS_LAYER, components=_drawn("LampHead", "World/LampHead"))
    light = obj("Light", pos=(0, HEAD_HEIGHT - 0.6, -REACH), layer=PROPS_LAYER,
                components=[dict(LIGHT)])
    return obj(name, pos=(p[0], 0, p[1]), rot=(0, turn, 0), layer=PROPS_LAYER,
               components=_drawn("LampPole", ROADSIDE + "#Steel") +
               [box_collider((0.3, HEAD_HEIGHT, 0.3), (0, HEAD_HEIGHT / 2, 0))],
               children=[head, light])


def along(prefix, start, end, offset, spacing, clear=None):
    """Lamps every `spacing` metres from start to end (map points), `offset` metres to the
    right of that line (negative: left), their arms reaching back over it. `clear(p)` may
    refuse a place."""
    d = sub(end, start)
    total = length(d)
    if total < 1:
        return []
    d = mul(d, 1.0 / total)
    side = right_of(d)
    out = []
    count = int(total // spacing) + 1
    for k in range(count):
        base = add(start, mul(d, k * spacing))
        p = add(base, mul(side, offset))
        if clear and not clear(p):
            continue
        facing = mul(side, -1 if offset > 0 else 1)
        out.append(street_lamp("%s%d" % (prefix, k), p, facing))
    return out
