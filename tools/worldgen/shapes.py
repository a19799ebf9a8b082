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

# The road surface every road piece of the driving scene shares, so that the weather can wet
# them all at once and the quality presets change one shader.
ROAD = "Road/Asphalt"
SHARED_MATERIALS = {
    ROAD: {"shader": "Standard (Specular setup)", "color": list(PALETTE["asphalt"]),
           "floats": {"_GlossMapScale": 0.7, "_OcclusionStrength": 0.5}},
}


def material(color, shader="Standard"):
    if isinstance(color, str) and "/" in color:
        return color  # a shared material by name, content/materials/<name>.json
    rgb = PALETTE[color] if isinstance(color, str) else color
    return {"shader": shader, "color": [round(c, 3) for c in rgb]}


def renderer(shape, color, shader="Standard", shadows=True):
    mesh = {"box": "Cube", "cylinder": "Cylinder"}[shape]
    r = {"type": "MeshRenderer", "materials": [material(color, shader)]}
    if not shadows:
        r["shadowCasting"] = "Off"
    return [{"type": "MeshFilter", "mesh": mesh}, r]


def mesh_scale(shape, size):
    """Size is (x, y, z) extents; the built-in cylinder stands along Y, 1 wide and 2 tall."""
    if shape == "cylinder":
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
