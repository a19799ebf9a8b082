"""The street furniture the map repeats: a street lamp, a fuel pump and the guardrail with its
posts. Each is one small file the world generator names parts of ("models/World/Roadside.glb#
LampPole"); every copy shares the mesh, so the renderer draws them together."""
import math

from geometry import Mesh, box, cylinder

LAMP_HEIGHT = 8.0   # the head's underside above the ground
LAMP_REACH = 1.6    # the arm's reach from the pole, towards -z: over the street

# Guardrail posts: the rail is the engine's unit box scaled to its size, so its mesh is made
# in that unit frame. The beam's centre stands RAIL_Y over the ground, RAIL_H tall; posts
# come every few metres along a rail of usual length.
RAIL_Y, RAIL_H, RAIL_W = 0.7, 0.32, 0.12
RAIL_POSTS = 40
POST_W = 0.1

MATERIALS = {
    "Steel": dict(color=(0.46, 0.48, 0.50, 1), metallic=0.5, roughness=0.5),
    "LampHead": dict(color=(1.0, 0.9, 0.7, 1), roughness=0.4),
    "Pump": dict(color=(0.93, 0.93, 0.91, 1), roughness=0.5),
    "Screen": dict(color=(0.06, 0.08, 0.10, 1), roughness=0.2),
    "Hose": dict(color=(0.05, 0.05, 0.05, 1), roughness=0.8),
    "Rail": dict(color=(0.72, 0.74, 0.76, 1), metallic=0.6, roughness=0.4),
}


def lamp_pole():
    """A tapered pole with a footing and an arm reaching out over the street; origin at the
    foot of the pole."""
    m = Mesh()
    m.extend(cylinder(0.2, 0.5, segments=8, axis="y", pos=(0, 0.25, 0)))
    m.extend(cylinder(0.09, LAMP_HEIGHT + 0.1, segments=8, axis="y",
                      pos=(0, (LAMP_HEIGHT + 0.1) / 2, 0)))
    m.extend(box((0.1, 0.1, LAMP_REACH + 0.1), pos=(0, LAMP_HEIGHT + 0.15, -LAMP_REACH / 2)))
    return m


def lamp_head():
    """The lamp's housing at the arm's end: a flat box whose underside is the glowing glass."""
    return box((0.42, 0.16, 0.8), pos=(0, LAMP_HEIGHT + 0.08, -LAMP_REACH), bevel=0.03)


def pump():
    """A fuel pump on its island: a body with a dark screen each side and a hose hanging
    from the side facing the lane (-x); origin at its foot."""
    body = Mesh()
    body.extend(box((0.7, 1.8, 0.9), pos=(0, 0.9, 0), bevel=0.04))
    body.extend(box((0.8, 0.25, 1.0), pos=(0, 1.92, 0), bevel=0.03))
    screens = Mesh()
    for x in (-0.36, 0.36):
        screens.extend(box((0.02, 0.35, 0.5), pos=(x, 1.45, 0)))
    hose = Mesh()
    hose.extend(box((0.08, 0.9, 0.08), pos=(-0.4, 0.95, 0.2)))
    hose.extend(box((0.12, 0.25, 0.12), pos=(-0.42, 1.35, 0.2)))
    return body, screens, hose


def rail_posts():
    """The posts under a guardrail's beam, in the unit frame of the beam's box scaled (RAIL_W,
    RAIL_H, length): from the ground up into the beam and, scaled with it, 3 to 5 m apart on
    rails of 110 to 190 m. Only their four sides: the ground and the beam hide the rest."""
    m = Mesh()
    ground = -RAIL_Y / RAIL_H
    top = 0.3
    depth = 0.001  # 1 mm of the unit length: 0.11 to 0.19 m on a rail
    hx = POST_W / RAIL_W / 2
    for k in range(RAIL_POSTS):
        # Between whole millimetres, so the file's millimetre grid keeps each post 1 mm deep.
        z = (math.floor((-0.5 + (k + 0.5) / RAIL_POSTS) * 1000) + 0.5) / 1000
        z0, z1 = z - depth / 2, z + depth / 2
        for x, n in ((-hx, (-1, 0, 0)), (hx, (1, 0, 0))):
            m.poly([(x, ground, z0), (x, ground, z1), (x, top, z1), (x, top, z0)], n)
        for zz, n in ((z0, (0, 0, -1)), (z1, (0, 0, 1))):
            m.poly([(-hx, ground, zz), (hx, ground, zz), (hx, top, zz), (-hx, top, zz)], n)
    return m


def roadside_nodes():
    body, screens, hose = pump()
    nodes = [("LampPole", "Steel", lamp_pole()), ("LampHead", "LampHead", lamp_head()),
             ("Pump", "Pump", body), ("PumpScreens", "Screen", screens), ("PumpHose", "Hose", hose),
             ("RailPosts", "Rail", rail_posts())]
    return [(n, m, mesh, (0, 0, 0)) for n, m, mesh in nodes], MATERIALS
