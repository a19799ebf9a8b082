"""Visible parts as data: a built-in mesh ("Cube", "Cylinder") scaled to size, with a plain
material. No vertex lists: the engine builds the mesh, the file gives its proportions."""

PALETTE = {
    "asphalt": (0.18, 0.18, 0.19), "marking": (0.92, 0.92, 0.88), "grass": (0.30, 0.48, 0.20),
    "concrete": (0.62, 0.61, 0.58), "building": (0.72, 0.66, 0.58), "roof": (0.48, 0.25, 0.20),
    "tree": (0.16, 0.36, 0.14), "rock": (0.45, 0.43, 0.40), "steel": (0.55, 0.57, 0.60),
    "dark": (0.08, 0.08, 0.09), "tyre": (0.05, 0.05, 0.05), "glass": (0.20, 0.28, 0.35),
    "paint": (0.78, 0.08, 0.08), "chrome": (0.80, 0.80, 0.82), "lamp": (1.0, 0.95, 0.80),
    "brake": (0.85, 0.05, 0.05), "indicator": (1.0, 0.55, 0.0), "wood": (0.55, 0.38, 0.20),
    "tarp": (0.30, 0.40, 0.55), "white": (0.93, 0.93, 0.93), "shadow": (0.0, 0.0, 0.0),
    "yellow": (0.95, 0.75, 0.10), "interior": (0.22, 0.22, 0.24),
    # Under a truck's paint: the paint texture doubles it, so half grey shows the paint as
    # it is, and "Grey" (no texture) as grey.
    "primer": (0.5, 0.5, 0.5),
}



def r3(v):
    return [round(x, 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, children=None, components=None, tag=None,
        layer=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is False:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = r3(pos)
    if rot is not None:
        t["rotation"] = r3(rot)
    if scale is not None:
        t["scale"] = r3(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def textured(texture, tiling, tint=(1, 1, 1), gloss=0.1, shader="Standard"):
    """A material showing content/textures/World/<texture> repeated tiling = (along u, along v)
    times over the surface."""
    return {"shader": shader, "color": [round(c, 3) for c in tint],
            "floats": {"_Glossiness": gloss},
            "colors": {"_MainTex_ST": [round(tiling[0], 3), round(tiling[1], 3), 0, 0]},
            "textures": {"_MainTex": "World/" + texture}}


# The road surfaces every road piece of the driving scene shares, so that the weather can wet
# them all at once and the quality presets change one shader. The motorway's texture carries
# its markings: edge lines, a dashed centre line and the hard shoulders, across its 15 m.
ROAD = "Road/Asphalt"
MOTORWAY = "Road/Motorway"
ROAD_MATERIALS = [ROAD, MOTORWAY]
# Dash cycles along one motorway piece (the pieces are 120 to 190 m long).
MOTORWAY_DASHES = 8


def _road_surface(texture, tiling):
    m = textured(texture, tiling, tint=(0.95, 0.95, 0.95), shader="Standard (Specular setup)")
    del m["floats"]["_Glossiness"]
    m["floats"].update({"_GlossMapScale": 0.7, "_OcclusionStrength": 0.5})
    return m


# Things the map repeats hundreds of times share one material each, so that the renderer can
# draw all copies of a mesh with it at once.
SHARED_MATERIALS = {
    ROAD: _road_surface("Asphalt", (12, 3)),
    MOTORWAY: _road_surface("Motorway", (MOTORWAY_DASHES, 1)),
    "World/Grass": textured("Grass", (250, 250), gloss=0.05),
    "World/Crown": {"shader": "Standard", "color": [0.17, 0.36, 0.15],
                    "floats": {"_Glossiness": 0.05}},
    "World/CrownDark": {"shader": "Standard", "color": [0.11, 0.27, 0.13],
                        "floats": {"_Glossiness": 0.05}},
    "World/Bark": {"shader": "Standard", "color": [0.36, 0.25, 0.16],
                   "floats": {"_Glossiness": 0.05}},
    "World/Guardrail": {"shader": "Standard", "color": [0.72, 0.74, 0.76],
                        "floats": {"_Glossiness": 0.6, "_Metallic": 0.6}},
    "World/Marking": {"shader": "Standard", "color": [0.92, 0.92, 0.88],
                      "floats": {"_Glossiness": 0.2}},
    "World/Lamp": {"shader": "Unlit/Color", "color": [1.0, 0.93, 0.75]},
    # Street lamp heads and the light panels under station canopies: pale by day, glowing
    # after dusk.
    "World/LampHead": {"shader": "Standard", "color": [1.0, 0.9, 0.72],
                       "floats": {"_Glossiness": 0.3, "_NightEmission": 1.6}},
    "World/CanopyLight": {"shader": "Standard", "color": [0.95, 0.95, 0.9],
                          "floats": {"_Glossiness": 0.2, "_NightEmission": 1.1}},
}

# Lit windows at night: how bright, and the share of a town's windows lit.
WINDOW_GLOW, WINDOWS_LIT = 0.9, 0.35


def lit_windows(material, share=WINDOWS_LIT):
    """A facade material whose window panes (the texture's alpha) light up at night, a fixed
    share of them, different on every wall."""
    material["floats"].update({"_NightEmission": WINDOW_GLOW, "_NightWindows": share})
    return material


def material(color, shader="Standard"):
    if isinstance(color, dict):
        return color  # a material written out in full
    if isinstance(color, str) and "/" in color:
        return color  # a shared material by name, content/materials/<name>.json
    rgb = PALETTE[color] if isinstance(color, str) else color
    return {"shader": shader, "color": [round(c, 3) for c in rgb]}


def renderer(shape, color, shader="Standard", shadows=True):
    mesh = {"box": "Cube", "cylinder": "Cylinder", "cone": "Cone", "roof": "Roof",
            "dome": "Dome", "quad": "Quad"}[shape]
    r = {"type": "MeshRenderer", "materials": [material(color, shader)]}
    if not shadows:
        r["shadowCasting"] = "Off"
    return [{"type": "MeshFilter", "mesh": mesh}, r]


def mesh_scale(shape, size):
    """Size is (x, y, z) extents; the built-in cylinder and cone stand along Y, 1 wide and 2
    tall. A dome's size is its sphere's radius, the same each way."""
    if shape in ("cylinder", "cone"):
        return (size[0], size[1] / 2.0, size[2])
    return size


def unscale_children(scale, children):
    """Children of a scaled part are containers: their subtrees go back to plain metres."""
    out = []
    for c in children:
        t = c.setdefault("transform", {})
        assert "rotation" not in t and "scale" not in t, c["name"]
        p = t.get("position", [0, 0, 0])
        t["position"] = [round(p[i] / scale[i], 4) for i in range(3)]
        t["scale"] = [round(1.0 / scale[i], 5) for i in range(3)]
        out.append(c)
    return out


def solid(obj, name, shape, pos, size, color, rot=None, layer=None, components=None,
          children=None, tag=None, active=None, shader="Standard", shadows=True):
    scale = mesh_scale(shape, size)
    comps = renderer(shape, color, shader, shadows) + (components or [])
    kids = unscale_children(scale, children) if children else None
    return obj(name, pos=pos, rot=rot, scale=scale, layer=layer, components=comps,
               children=kids, tag=tag, active=active)


def part(name, shape, pos, size, color, **kw):
    """A solid with the scene's object writer."""
    return solid(obj, name, shape, pos, size, color, **kw)


def box_collider(size=(1, 1, 1), center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": r3(size), "center": r3(center)}


# Layers of the map's parts, by the names the game knows them under.
ROAD_LAYER, TERRAIN_LAYER, WORLD_LAYER, PROPS_LAYER, BUILDINGS_LAYER, TREE_LAYER = \
    8, 10, 11, 12, 13, 14
