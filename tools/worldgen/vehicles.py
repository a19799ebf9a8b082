"""The trucks, trailers, accessories, paint textures and the garage catalogue.

What is drawn comes from the models tools/models writes (content/models/*.glb): the prefabs
name their parts ("models/Truck/Volvo.glb#Cab") and lay out the objects they hang on, with
the physics (bodies, colliders, wheels, joints) as before. Lengths are metres = world units.
"""
import os
import sys

from shapes import solid

# The model generator's accessories know where each truck holds them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))

# name, price, hp, level, cab (length, height, width), cab style, wheelbase, axles behind,
# top speed, brake torque, torque scale
TRUCKS = [
    # The starter: a short, square cab-over.
    dict(Name="Renault", Price=0, Hp=380, Level=1, cab=(2.0, 2.7, 2.4), style="flat",
         wheelbase=3.6, rear_axles=1, maxspeed=110, brake=8500, torque=0.85),
    dict(Name="Daf", Price=48000, Hp=430, Level=3, cab=(2.2, 3.0, 2.45), style="tall",
         wheelbase=3.8, rear_axles=1, maxspeed=115, brake=9000, torque=0.95),
    dict(Name="Iveco", Price=62000, Hp=460, Level=5, cab=(2.1, 2.9, 2.45), style="sloped",
         wheelbase=3.8, rear_axles=1, maxspeed=118, brake=9200, torque=1.0),
    dict(Name="Volvo", Price=78000, Hp=500, Level=8, cab=(2.3, 3.2, 2.5), style="tall",
         wheelbase=3.9, rear_axles=2, maxspeed=120, brake=9800, torque=1.08),
    dict(Name="Ford", Price=90000, Hp=520, Level=11, cab=(2.2, 3.0, 2.5), style="sloped",
         wheelbase=3.9, rear_axles=2, maxspeed=122, brake=10000, torque=1.12),
    dict(Name="Mercedes", Price=110000, Hp=560, Level=14, cab=(2.4, 3.3, 2.5), style="round",
         wheelbase=4.0, rear_axles=2, maxspeed=125, brake=10500, torque=1.2),
    dict(Name="Scania", Price=135000, Hp=620, Level=18, cab=(2.4, 3.4, 2.5), style="long",
         wheelbase=4.2, rear_axles=2, maxspeed=128, brake=11000, torque=1.32),
]

# Part of the statistics list too, in this order; the catalogue keeps it (levels rise along
# it, so the first j trailers are those unlocked at a level).
TRAILERS = [
    dict(Name="CurtainSide", Price=9000, Level=1, length=13.6, height=2.8, style="box", axles=3),
    dict(Name="Container", Price=11000, Level=1, length=12.2, height=2.6, style="container",
         axles=3),
    dict(Name="FoodTank", Price=14000, Level=2, length=12.0, height=2.2, style="tank", axles=3),
    dict(Name="CementTank", Price=16000, Level=3, length=10.5, height=2.6, style="silo", axles=2),
    dict(Name="Refrigerated", Price=19000, Level=4, length=13.6, height=2.9, style="reefer",
         axles=3),
    dict(Name="Woods", Price=21000, Level=5, length=13.0, height=2.4, style="logs", axles=3, cargo=True),
    dict(Name="FlatBed", Price=23000, Level=6, length=13.6, height=0.3, style="flat", axles=3, cargo=True),
    dict(Name="CarTransporter", Price=28000, Level=8, length=14.5, height=3.2, style="cars",
         axles=2, cargo=True),
    dict(Name="OpenTop", Price=31000, Level=9, length=12.5, height=1.6, style="open", axles=3, cargo=True),
    dict(Name="Gooseneck", Price=35000, Level=11, length=14.0, height=0.6, style="lowboy",
         axles=3, cargo=True),
    dict(Name="Tipper", Price=39000, Level=13, length=9.5, height=1.8, style="tipper", axles=2, cargo=True),
    dict(Name="Overweight", Price=46000, Level=16, length=16.5, height=0.5, style="heavy",
         axles=5, cargo=True),
]

COLORS = {
    "Red": (0.78, 0.08, 0.08), "Yellow": (0.95, 0.80, 0.10), "Orange": (0.95, 0.45, 0.05),
    "Green": (0.10, 0.55, 0.20), "Blue": (0.10, 0.25, 0.75), "White": (0.95, 0.95, 0.95),
    "Black": (0.05, 0.05, 0.06), "Purple": (0.45, 0.15, 0.60),
}

FIFTH_WHEEL_HEIGHT = 1.2  # above the ground: the truck's and trailers' coupling height
KINGPIN_SETBACK = 1.2     # kingpin behind a trailer's front
WHEEL_RADIUS = 0.52
TRAILER_WHEEL_RADIUS = 0.45


def prim(obj, name, shape, pos, size, rot=None, layer=17, children=None, color="steel",
         components=None, active=None, shadows=True, tag=None):
    """A visible part: a box or cylinder of the given size."""
    return solid(obj, name, shape, pos, size, color, rot=rot, layer=layer, children=children,
                 components=components, active=active, shadows=shadows, tag=tag)


# Painted parts: half grey under the paint texture (see shapes.PALETTE["primer"]), with a
# lacquer's gloss.
PAINT = {"shader": "Standard", "color": [0.5, 0.5, 0.5],
         "floats": {"_Glossiness": 0.72, "_Metallic": 0.15}}
WHEELS = "models/Vehicle/Wheels.glb"


def model(obj, name, file, node, material=None, pos=None, rot=None, layer=17, shadows=True,
          active=None, children=None, components=None, tag=None):
    """A part drawn from a model file (tools/models writes them): the mesh of one node and
    its material from the same file unless one is given."""
    if material is None or (isinstance(material, str) and "/" not in material):
        material = file + "#" + (material or node)  # the file's own material of that name
    r = {"type": "MeshRenderer", "materials": [material]}
    if not shadows:
        r["shadowCasting"] = "Off"
    return obj(name, pos=pos, rot=rot, layer=layer, active=active, tag=tag, children=children,
               components=[{"type": "MeshFilter", "mesh": file + "#" + node}, r] +
               (components or []))


def wheel_parts(obj, kind, x, layer=17):
    """Tyre and rim of one wheel, the rim's face turned outwards on either side."""
    rot = (0, 180, 0) if x < 0 else None
    return [model(obj, "Tyre", WHEELS, kind + "Tyre", WHEELS + "#Rubber", rot=rot, layer=layer),
            model(obj, "Rim", WHEELS, kind + "Rim", WHEELS + "#Rim", rot=rot, layer=layer)]


# A sweep across the glass and back; the motor's speed scales it (0.7 slow, 1 fast). The
# events mark its ends, where a wiper switched off parks.
WIPER_SWEEP = {"name": "Sweep", "loop": True, "steps": [
    {"kind": "RotateTo", "target": [0, 0, 78], "duration": 0.55, "ease": "InOutQuad"},
    {"kind": "RotateTo", "target": [0, 0, 0], "start": 0.55, "duration": 0.55,
     "ease": "InOutQuad"}],
    "events": [{"time": 0, "name": "StartFrame"}, {"time": 1.1, "name": "EndFrame"}]}


def wiper(obj, name, pivot):
    """A wiper arm turning about its foot at the bottom of the windscreen; parked flat."""
    return obj(name, pos=pivot, active=False, layer=0, components=[
        {"type": "Animation", "clips": [WIPER_SWEEP], "clip": "Sweep",
         "playAutomatically": True},
        {"type": "WiperAnim"}], children=[
        prim(obj, "Blade", "box", (0.42, 0, 0), (0.84, 0.015, 0.015), color="dark", layer=0,
             shadows=False)])


def drops(obj, name, pos):
    """Rain on one half of the windscreen: clear until the weather gives it its alpha."""
    return obj(name, pos=pos, scale=(1.0, 0.8, 0.01), active=False, layer=0, components=[
        {"type": "MeshFilter", "mesh": "Cube"},
        {"type": "MeshRenderer", "shadowCasting": "Off", "receiveShadows": False,
         "materials": [{"shader": "Legacy Shaders/Transparent/Diffuse",
                        "color": [1, 1, 1, 0], "floats": {"_RainDrops": 12}}]}])


def cab_dashboard(obj):
    """The cab's own gauges: a world-space canvas just below the driver's line of sight (the
    eye point is at (-0.55, 1.5, 0.2) in the interior), tilted to face the eye. The cab view
    turns "Canvas/RpmNeedle" and "Canvas/KmhNeedle" like the screen needles: pivoted at the
    hub, pointing up at 0 degrees, counter-clockwise; at rest both needles stand at 136 degrees
    (rev needle: angle = 136 - rpm x 256 / 2500, speed needle: 136 - km/h x 1.6).

    Authored in canvas units of 1 mm, on the interior's own layer (Default) so that the cab
    camera, which culls the truck body's layer, still sees it.
    """
    import math
    from hud import GAUGE_BG, LIGHT, MUTED, NEEDLE, PANEL, TRACK, image, label, node, radial, rect

    def on_layer(o, layer=0):
        o["layer"] = layer
        for c in o.get("children", []):
            on_layer(c, layer)
        return o

    def tick(name, angle, r, length=8):
        a = math.radians(angle)
        return node(name, rect(pos=(round(-math.sin(a) * r, 2), round(math.cos(a) * r, 2)),
                               size=(2.5, length)), [image(LIGHT, raycast=False)], rot_z=angle)

    def mark(value, angle, r=34):
        a = math.radians(angle)
        return label("Mark" + value, value, 12, pos=(round(-math.sin(a) * r, 2),
                                                       round(math.cos(a) * r, 2)),
                     box=(30, 16), color=MUTED)

    def face(name, x, caption, ticks, marks):
        return node(name, rect(pos=(x, 0), size=(120, 120)),
                    [image(GAUGE_BG, "Gauge/Round", raycast=False)],
                    [radial("Track", TRACK, 0.75, "Track/Ring", rot_z=-45)] +
                    [tick("Tick%d" % i, a, 48) for i, a in enumerate(ticks)] +
                    [mark(v, a) for v, a in marks] +
                    [label("Label", caption, 10, pos=(0, -46), box=(80, 14), color=MUTED)])

    def needle(name, x, rest):
        return node(name, rect(pos=(x, 0), size=(4, 50), pivot=(0.5, 0.08)),
                    [image(NEEDLE, raycast=False)], rot_z=rest)

    def hub(name, x):
        return node(name, rect(pos=(x, 0), size=(12, 12)),
                    [image(LIGHT, "Hub/Round", raycast=False)])

    rpm_at = lambda rpm: 136 - rpm * 256 / 2500
    kmh_at = lambda kmh: 136 - kmh * 1.6
    rev = face("Rpm", -75, "RPM x1000", [rpm_at(r) for r in range(0, 2501, 500)],
               [(str(k), rpm_at(k * 1000)) for k in (0, 1, 2)])
    speed = face("Kmh", 75, "KM/H", [kmh_at(v) for v in range(0, 161, 20)],
                 [(str(v), kmh_at(v)) for v in range(0, 161, 40)])
    canvas = obj("Canvas", pos=(-0.55, 1.38, 0.8), rot=(13, 0, 0), scale=(0.001, 0.001, 0.001),
                 components=[{"type": "Canvas", "renderMode": "WorldSpace"},
                             image(PANEL, "Panel/Box", raycast=False)],
                 children=[rev, speed, needle("RpmNeedle", -75, rpm_at(0)),
                           needle("KmhNeedle", 75, kmh_at(0)), hub("RpmHub", -75),
                           hub("KmhHub", 75)])
    canvas["rectTransform"] = rect(size=(300, 130))
    return on_layer(canvas)


def truck_layout(t):
    """Where a truck's parts stand in its own space (ground at 0, front towards +Z): shared
    with the model generator, which draws the parts to fit."""
    L, H, W = t["cab"]
    wb = t["wheelbase"]
    front_z = wb / 2
    rear_z = [-wb / 2 - 1.35 * i for i in range(t["rear_axles"])]
    chassis_len = wb + 2.6 + 1.35 * (t["rear_axles"] - 1)
    cab_z = front_z + 0.3
    cab_size = (W, H * 0.78, L)
    head_y = 1.0 + cab_size[1] / 2
    return dict(L=L, H=H, W=W, wb=wb, front_z=front_z, rear_z=rear_z, chassis_len=chassis_len,
                cab_z=cab_z, cab_size=cab_size, head=(0, head_y, cab_z),
                body=(0, 0.95, 0), body_size=(W * 0.9, 0.5, chassis_len),
                fifth_z=rear_z[0] + 0.4 if t["rear_axles"] == 1 else
                (rear_z[0] + rear_z[-1]) / 2,
                front_face=cab_z + L / 2, rear_end=-chassis_len / 2)


def truck(obj, t):
    name = t["Name"]
    lay = truck_layout(t)
    L, H, W = t["cab"]
    wb = t["wheelbase"]
    front_z, rear_z, chassis_len, cab_z = lay["front_z"], lay["rear_z"], lay["chassis_len"], \
        lay["cab_z"]
    body_size = lay["body_size"]
    fifth_z = lay["fifth_z"]

    wheels = [("FL", -W / 2 + 0.3, front_z, True, False), ("FR", W / 2 - 0.3, front_z, True, False)]
    for i, z in enumerate(rear_z):
        suffix = str(i) if i else ""
        wheels += [("RL" + suffix, -W / 2 + 0.3, z, False, True),
                   ("RR" + suffix, W / 2 - 0.3, z, False, True)]
    colliders = [obj(n, pos=(x, WHEEL_RADIUS + 0.15, z), components=[
        {"type": "WheelCollider", "radius": WHEEL_RADIUS, "suspensionDistance": 0.3,
         "mass": 60, "suspensionSpring": {"spring": 180000, "damper": 14000,
                                          "targetPosition": 0.5}},
        {"type": "VehicleWheel", "carController": name, "canSteer": steer, "canPower": power,
         "canBrake": True, "wheelModel": name + "/Wheel Models/" + n}])
        for n, x, z, steer, power in wheels]
    models = [obj(n, pos=(x, WHEEL_RADIUS, z), layer=17,
                  children=wheel_parts(obj, "TruckDual" if power else "Truck", x))
              for n, x, z, _, power in wheels]
    file = "models/Truck/%s.glb" % name

    front_face = cab_z + L / 2
    lights = obj("Lights", children=[
        obj("HeadLight", active=False, children=[
            # Pitched down, so the pool lies on the road ahead.
            obj("Projector", pos=(0, 1.0, front_face + 0.1), rot=(10, 0, 0), components=[
                {"type": "Projector", "nearClipPlane": 0.3, "farClipPlane": 50,
                 "fieldOfView": 70, "aspectRatio": 1.6,
                 "material": {"shader": "Projector/Light", "color": [1, 0.95, 0.8]}}]),
            model(obj, "Head", file, "HeadLamps", "HeadLamp", shadows=False)]),
        obj("Brake", active=False,
            children=[model(obj, "Brake", file, "BrakeLamps", "BrakeLamp", shadows=False)]),
        model(obj, "IndicatorLeft", file, "IndicatorLeft", "Indicator", active=False, shadows=False),
        model(obj, "IndicatorRight", file, "IndicatorRight", "Indicator", active=False, shadows=False),
        model(obj, "Reverse", file, "ReverseLamps", "ReverseLamp", active=False, shadows=False)])

    interior = obj("Interior", active=False, children=[
        # The interior is on Default: the cab camera culls the truck body's layer.
        prim(obj, "Interior", "box", (0, 1.3, 0.3), (W * 0.9, 0.6, 0.5), color="interior",
             layer=0),
        prim(obj, "Wheel", "cylinder", (-0.55, 1.55, 0.45), (0.45, 0.04, 0.45), rot=(60, 0, 0),
             color="dark", layer=0),
        # The right mirror. Its camera looks back along the truck's side into a render
        # texture at 20 renders a second; the glass shows it flipped, as a mirror does. The
        # glass hangs 38 degrees right of the driver's eye (-0.55, 1.5, 0.2), inside the cab
        # view's field of view, and faces the eye (its frame just behind it); it is on the
        # interior's layer (Default) since the cab camera culls the truck body's.
        obj("Mirror", children=[
            obj("Sag", pos=(W / 2 + 0.3, 1.9, L / 2 - 0.2), rot=(5, 172, 0), components=[
                {"type": "Camera", "fieldOfView": 40, "farClipPlane": 300,
                 "renderOnDemand": True, "targetTexture": "Render/MirrorRight"},
                {"type": "MirrorCamera"}]),
            obj("Glass", pos=(W / 2 + 0.25, 1.75, 0.2 + (W / 2 + 0.8) * 1.28), rot=(0, 38, 0),
                scale=(0.4, 0.6, 1), layer=0, components=[
                    {"type": "MeshFilter", "mesh": "Quad"},
                    {"type": "MeshRenderer", "shadowCasting": "Off", "receiveShadows": False,
                     "materials": [{"shader": "Unlit/Texture", "color": [1, 1, 1],
                                    "textures": {"_MainTex": "Render/MirrorRight"},
                                    "colors": {"_MainTex_ST": [-1, 1, 1, 0]}}]}]),
            prim(obj, "Frame", "box", (W / 2 + 0.268, 1.75, 0.224 + (W / 2 + 0.8) * 1.28),
                 (0.46, 0.66, 0.03), rot=(0, 38, 0), layer=0, color="dark", shadows=False)]),
        obj("Wiper", pos=(0, 1.6, L / 2), children=[
            wiper(obj, "Wiper1", (-1.0, -0.17, -0.03)), wiper(obj, "Wiper2", (0.1, -0.17, -0.03)),
            drops(obj, "Rain", (-0.55, 0.2, 0.02)), drops(obj, "Rain2", (0.55, 0.2, 0.02))]),
        cab_dashboard(obj)])

    # The cab is the painted shell, riding on its own springs: a body joined to the chassis.
    cab_size = lay["cab_size"]
    head_y = lay["head"][1]
    below = -cab_size[1] / 2 - 0.2  # where the cab's fittings are measured from
    head = model(obj, "Head", file, "Cab", PAINT, pos=lay["head"], components=[
        {"type": "Rigidbody", "mass": 900},
        box_collider_dict(cab_size),
        {"type": "ConfigurableJoint", "connectedBody": name,
         "connectedAnchor": [0, round(head_y, 3), round(cab_z, 3)], "xMotion": "Locked",
         "yMotion": "Locked", "zMotion": "Locked", "angularXMotion": "Limited",
         "angularYMotion": "Locked", "angularZMotion": "Limited",
         "highAngularXLimit": {"limit": 4}, "lowAngularXLimit": {"limit": -4},
         "angularZLimit": {"limit": 3},
         "angularXDrive": {"positionSpring": 120, "positionDamper": 20},
         "angularYZDrive": {"positionSpring": 400, "positionDamper": 100}}],
        children=[obj("Cab", children=[model(obj, "Glass", file, "CabGlass", "Glass"),
                                       model(obj, "Trim", file, "CabTrim", "Trim"),
                                       model(obj, "Chrome", file, "CabChrome", "Chrome")]),
                  move(interior, (0, below, 0)),
                  obj("Upgrade", pos=(0, below, 0), children=[slot(obj, name, "Top")])])

    chassis = obj("Chassis", tag="Player", layer=17, children=[
        model(obj, "Body", file, "Body", PAINT, pos=lay["body"], tag="Player",
              components=[box_collider_dict(body_size)]),
        model(obj, "Frame", file, "Frame"),
        model(obj, "Tank", file, "Metal"),
        model(obj, "Lenses", file, "Lenses", "Lens", shadows=False),
        model(obj, "TailLenses", file, "TailLenses", "RedLens", shadows=False),
        head, lights,
        obj("Upgrade", children=[slot(obj, name, "Middle"), slot(obj, name, "Bottom")]),
        prim(obj, "Shadow", "box", (0, 0.03, 0), (W + 0.4, 0.01, chassis_len + 0.6),
             color="shadow", shadows=False)])

    # (object, clip, volume, loop): every sound is synthesised from its clip name.
    sound_table = [("Engine", "Engine", 0.8, True), ("EngineInside", "Engine", 0.5, True),
                   ("EngineStart", "EngineStart", 1, False),
                   ("EngineStop", "EngineStop", 1, False), ("GearShift", "Gear", 0.6, False),
                   ("Stick", "Click", 1, False), ("Reverse", "Reverse", 0.7, True),
                   ("AirBrake", "AirBrake", 0.9, False), ("BrakeOff", "BrakeOff", 0.9, False),
                   ("Retarder", "Retarder", 0.5, True), ("Horn", "Horn", 1, False),
                   ("Blinker", "Blinker", 0.8, False)]
    # Mostly flat: the camera rides with the truck, so its sounds only lean a little
    # towards the side they come from and stay near full volume at any orbit distance.
    sounds = obj("Sounds", children=[
        obj(n, components=[{"type": "AudioSource", "clip": clip, "volume": volume,
                            "loop": loop, "playOnAwake": False, "spatialBlend": 0.3,
                            "minDistance": 15, "maxDistance": 500}])
        for n, clip, volume, loop in sound_table])
    torque = [round(v * t["torque"]) for v in (1300, 2100, 2100, 1850, 1500, 900)]
    root = obj(name, tag="Player", layer=17, components=[
        {"type": "Rigidbody", "mass": 7500 + 900 * (t["rear_axles"] - 1), "angularDrag": 0.2},
        {"type": "VehicleController", "maxspeed": t["maxspeed"], "brakeTorque": t["brake"],
         "dragArea": round(5.6 + 0.4 * H - 1.0, 2), "torqueCurve": torque,
         "steering": {"maxSteerAngle": round(38 - 1.5 * (wb - 3.6) * 4, 1),
                      "highSpeedSteerAngle": 7, "highSpeedSteerAngleAtSpeed": 100,
                      "steerSpeed": 90}},
        {"type": "TruckDamage"}],
        children=[
            chassis,
            obj("CameraPos", children=[obj("1", pos=(-0.55, 2.3, cab_z + 0.2))]),
            obj("COM", pos=(0, 1.0, 0.3)),
            sounds, obj("All Audio Sources"), obj("All Contact Particles"),
            obj("Wheel Colliders", children=colliders),
            obj("Wheel Models", children=models),
            obj("Static", active=False, children=[
                obj("ConnectPoint", pos=(0, FIFTH_WHEEL_HEIGHT, fifth_z), layer=2,
                    components=[box_trigger_dict((1.6, 1.2, 1.6)), {"type": "ConnectCollider"}])]),
            obj("PlayerTraffic", tag="PlayerTraffic", layer=2, pos=(0, 1.5, 0),
                components=[box_trigger_dict((W + 0.4, 3, chassis_len + 1))]),
            obj("SplatCheck", layer=2, components=[box_trigger_dict((4, 2, 8), (0, 0, 0)),
                                                   # The ground tiles' own grass.
                                                   {"type": "CheckSplat",
                                                    "grass": "World/Grass"}]),
            obj("TrafficSpawner")])
    return root


def trailer(obj, t):
    name = t["Name"]
    L, H = t["length"], t["height"]
    W = 2.5
    style = t["style"]
    deck = 0.15  # deck above the root (the fifth-wheel plane)
    front = L / 2
    kingpin_z = front - KINGPIN_SETBACK
    axle_z = [-L / 2 + 1.4 + 1.31 * i for i in range(t["axles"])]
    # Drawn from its model: the body, the running gear, trim and what it carries.
    file = "models/Trailer/%s.glb" % name
    body = model(obj, "Body", file, "Body")

    wheels = []
    for i, z in enumerate(axle_z):
        suffix = str(i) if i else ""
        wheels += [("RL" + suffix, -W / 2 + 0.3, z), ("RR" + suffix, W / 2 - 0.3, z)]
    wheel_y = TRAILER_WHEEL_RADIUS - FIFTH_WHEEL_HEIGHT
    colliders = [obj(n, pos=(x, wheel_y + 0.15, z), components=[
        {"type": "WheelCollider", "radius": TRAILER_WHEEL_RADIUS, "suspensionDistance": 0.25,
         "mass": 50, "suspensionSpring": {"spring": 150000, "damper": 12000,
                                          "targetPosition": 0.5}},
        {"type": "VehicleWheel", "canSteer": False, "canPower": False, "canBrake": True,
         "brakeScale": 1.3, "wheelModel": name + "/Wheel Models/" + n}])
        for n, x, z in wheels]
    models = [obj(n, pos=(x, wheel_y, z), layer=17, children=wheel_parts(obj, "Trailer", x))
              for n, x, z in wheels]
    collider_h = max(H, 0.6)
    lights = obj("Lights", children=[
        obj("Brake", active=False,
            children=[model(obj, "Brake", file, "BrakeLamps", "BrakeLamp", shadows=False)]),
        model(obj, "Reverse", file, "ReverseLamps", "ReverseLamp", active=False, shadows=False),
        model(obj, "IndicatorLeft", file, "IndicatorLeft", "Indicator", active=False,
              shadows=False),
        model(obj, "IndicatorRight", file, "IndicatorRight", "Indicator", active=False,
              shadows=False)])
    fittings = [model(obj, "Frame", file, "Frame"), model(obj, "Metal", file, "Metal"),
                model(obj, "Trim", file, "Trim"),
                model(obj, "TailLenses", file, "TailLenses", "RedLens", shadows=False)]
    if t.get("cargo"):
        fittings.append(model(obj, "Cargo", file, "Cargo"))
    # Longer trailers need the chase camera further back.
    min_distance = int(round(L * 1.6))
    return obj(name, tag="Trailer", layer=17, components=[
        {"type": "Rigidbody", "mass": 5000 + 350 * L, "isKinematic": True, "angularDrag": 0.2},
        {"type": "ConfigurableJoint", "anchor": [0, 0.05, kingpin_z], "xMotion": "Locked",
         "yMotion": "Locked", "zMotion": "Locked", "angularXMotion": "Limited",
         "angularYMotion": "Free", "angularZMotion": "Limited",
         "lowAngularXLimit": {"limit": -12}, "highAngularXLimit": {"limit": 12},
         "angularZLimit": {"limit": 8}},
        {"type": "TruckTrailer", "MinDistance": min_distance}],
        children=[
            obj("Chassis", layer=17, components=[
                box_collider_dict((W, collider_h, L), (0, deck + collider_h / 2, 0))],
                children=[body] + fittings + [
                          prim(obj, "Shadow", "box", (0, 0.03 - FIFTH_WHEEL_HEIGHT, 0),
                               (W + 0.3, 0.01, L + 0.3), color="shadow", shadows=False),
                          lights]),
            obj("Wheel Colliders", children=colliders),
            obj("Wheel Models", children=models),
            obj("Static", children=[obj("ConnectPoint", pos=(0, 0.05, kingpin_z))]),
            obj("ConnectCollider", pos=(0, 0, kingpin_z), layer=2,
                components=[box_trigger_dict((1.2, 1.2, 1.2))])])


def move(o, pos):
    o.setdefault("transform", {})["position"] = [round(v, 3) for v in pos]
    return o


def box_collider_dict(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": [round(v, 3) for v in size],
            "center": [round(v, 3) for v in center]}


def box_trigger_dict(size, center=(0, 0, 0)):
    d = box_collider_dict(size, center)
    d["isTrigger"] = True
    return d


def slot(obj, make, name):
    """An accessory slot, turned so that the game's placement rows stand the items upright on
    this truck's cab or bumper."""
    import accessories
    pos, rot, _ = accessories.slot_transform(make, name)
    return obj(name, pos=pos, rot=accessories.quaternion(rot))


def upgrades(obj):
    import accessories
    file = "models/Truck/Upgrades.glb"
    out = {}
    for name, count in accessories.ITEMS.items():
        for item in range(1, count + 1):
            pos, rot, scale = accessories.own_transform(name, item)
            parts = {n: m for n, m, _ in accessories.item_nodes(name, item)}
            children = [model(obj, n, file, "%s%d%s" % (name, item, n), m, layer=16)
                        for n, m in parts.items() if n != "Lit"]
            if name == "Top":
                # Lit with the roof light: its lamps glow while the light is on.
                children.append(model(obj, "Light", file, "%s%dLit" % (name, item), parts["Lit"],
                                      pos=accessories.light_position(name, item), layer=16,
                                      active=False, shadows=False,
                                      components=[{"type": "Light", "range": 40,
                                                   "intensity": 2}]))
            root = obj(str(item), pos=pos, rot=rot, scale=scale, layer=16, children=children)
            out["%s/%d" % (name, item)] = root
    return out


def catalogue():
    trucks = [{"Name": t["Name"], "Price": t["Price"], "Hp": t["Hp"],
               "Image": "Catalogue/" + t["Name"], "Level": t["Level"]} for t in TRUCKS]
    trailers = [{"Name": t["Name"], "Price": t["Price"], "Hp": 0,
                 "Image": "Catalogue/" + t["Name"], "Level": t["Level"]} for t in TRAILERS]
    return {"type": "TruckList", "Trucks": trucks, "Trailers": trailers}


def write_all(write, obj):
    for t in TRUCKS:
        write("resources/Truck/%s.json" % t["Name"], truck(obj, t))
    for t in TRAILERS:
        write("resources/Trailer/%s.json" % t["Name"], trailer(obj, t))
    for path, item in upgrades(obj).items():
        write("resources/Truck/Upgrade/%s.json" % path, item)
    for name, rgb in COLORS.items():
        write("textures/Truck/Colors/%s.json" % name,
              {"name": "Truck/Colors/" + name, "width": 1, "height": 1,
               "color": [rgb[0], rgb[1], rgb[2], 1.0]})
