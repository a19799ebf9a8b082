"""The driving scene's HUD under "UI": the dashboard gauges and buttons, the three touch-control
layouts, the start-engine button, the black fade-in overlay and the first-intro notice.

Laid out on a 1280x720 reference canvas that scales with the screen. Gauges sit bottom centre
over a dark strip, pedals bottom right, the steering controls bottom left, the dashboard buttons
on a dark strip along the top right. The game finds most of these objects by path, so names are
fixed (typos included: "SteeeringWheel", "OrBitArea").

Sprites are names only: the UI draws a shape picked by words in the name ("Ring" an arc,
"Round" a disc, "Arrow" a triangle pointing up, "Wheel" a steering wheel, anything else a
rounded box, no sprite a plain quad).
"""

UI_LAYER = 5

# Button tints the cab code switches between; authored in the off state.
TINT_OFF = [1.0, 1.0, 1.0, 0.784]
TINT_ON = [0.4, 1.0, 0.161, 0.784]
PANEL = [0.05, 0.07, 0.09, 0.62]
GAUGE_BG = [0.04, 0.05, 0.07, 0.78]
TRACK = [1.0, 1.0, 1.0, 0.16]
INK = [0.07, 0.09, 0.11, 1.0]     # dark text on light buttons
LIGHT = [0.95, 0.97, 1.0, 1.0]    # light text on dark panels
MUTED = [0.7, 0.75, 0.8, 1.0]
FUEL = [1.0, 0.68, 0.16, 1.0]
DAMAGE = [0.95, 0.3, 0.22, 1.0]
NEEDLE = [1.0, 0.32, 0.2, 1.0]
PROGRESS = [0.4, 1.0, 0.161, 0.9]
CLEAR = [0, 0, 0, 0]

BOTTOM_CENTRE, BOTTOM_LEFT, BOTTOM_RIGHT = (0.5, 0), (0, 0), (1, 0)
TOP_LEFT, TOP_RIGHT, TOP_CENTRE, CENTRE = (0, 1), (1, 1), (0.5, 1), (0.5, 0.5)
STRETCH = ((0, 0), (1, 1))

FLY_IN = 0.6  # seconds an element takes to come back in after the engine starts


# ---- building blocks ----------------------------------------------------------------------
def rect(anchor=CENTRE, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=None):
    lo, hi = stretch if stretch else (anchor, anchor)
    return {"anchorMin": list(lo), "anchorMax": list(hi), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def node(name, rt, components=None, children=None, active=True, rot_z=None):
    o = {"name": name, "layer": UI_LAYER, "rectTransform": rt}
    if not active:
        o["active"] = False
    if rot_z is not None:
        o["transform"] = {"rotation": [0, 0, rot_z]}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def image(color, sprite=None, raycast=True, **fill):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    if fill:
        c.update({"imageType": "Filled"}, **fill)
    return c


def text(value, size, color=LIGHT, align="MiddleCenter", bold=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def label(name, value, size, pos=(0, 0), box=(160, 40), color=LIGHT, align="MiddleCenter",
          bold=False, anchor=CENTRE, pivot=(0.5, 0.5)):
    return node(name, rect(anchor, pos, box, pivot), [text(value, size, color, align, bold)])


def button(kind="Button"):
    return {"type": kind}


def click(name):
    """Sends the button's click to the dashboard's dispatcher under `name`."""
    return {"type": "DashboardClick", "button": name}


def clicking(n, name):
    """`name` goes to the dashboard's dispatcher; None makes the button close its panel."""
    n["components"].append(click(name) if name else {"type": "ClosePanel"})
    return n


def fly_in(kind, target, ease="OutBack"):
    """The clip the intro plays to bring an element back into view."""
    return {"type": "Animation", "clips": [{"name": "In", "steps": [
        {"kind": kind, "target": list(target), "duration": FLY_IN, "ease": ease}]}]}


def radial(name, color, amount, sprite, rot_z=None):
    """A ring gauge filled clockwise from the bottom."""
    return node(name, rect(size=(0, 0), stretch=STRETCH),
                [image(color, sprite, raycast=False, fillMethod="Radial360", fillOrigin=0,
                       fillClockwise=True, fillAmount=amount)], rot_z=rot_z)


def pill(name, rt, caption, size=18, kind="Button", active=True, color=TINT_OFF,
         sprite="Button/Box"):
    """A light rounded button with a dark caption."""
    return node(name, rt, [image(color, sprite), button(kind)],
                [label("Text", caption, size, box=rt["sizeDelta"], color=INK, bold=True)],
                active=active)


def notice(name, pos, caption):
    """A hidden message bubble: "<name>/Image/Text" is what the game writes to."""
    return node(name, rect(pos=pos, size=(200, 44)), active=False, children=[
        node("Image", rect(size=(200, 44)), [image(PANEL, "Message/Box", raycast=False)],
             [label("Text", caption, 16, box=(190, 40), bold=True)])])


# ---- dashboard --------------------------------------------------------------------------
def round_gauge(name, pos, children):
    return node(name, rect(BOTTOM_CENTRE, pos, (170, 170)),
                [image(GAUGE_BG, "Gauge/Round", raycast=False),
                 fly_in("MoveTo", (pos[0], pos[1], 0))],
                # Three quarters of a ring, turned so that the gap is at the bottom.
                [radial("Track", TRACK, 0.75, "Track/Ring", rot_z=-45)] + children)


def small_gauge(name, pos, color, amount, caption, extra):
    return node(name, rect(BOTTOM_CENTRE, pos, (76, 76)),
                [image(GAUGE_BG, "Gauge/Round", raycast=False),
                 fly_in("ScaleTo", (1, 1, 1))],
                [radial("Radial", color, amount, name + "/Ring"),
                 label("Label", caption, 12, box=(70, 20), color=MUTED, bold=True)] + extra)


def dashboard():
    # The indicator lamps ride on the gauges so that the intro takes them away too.
    def lamp(name, x, z):
        return node(name, rect(pos=(x, 72), size=(26, 26)),
                    [image([1, 1, 1, 0.25], "Signal/Arrow", raycast=False)], rot_z=z)

    rpm = round_gauge("RPM", (-108, 150), [
        node("RpmNeedle", rect(size=(6, 70), pivot=(0.5, 0.08)),
             [image(NEEDLE, raycast=False)], rot_z=136),
        node("Hub", rect(size=(18, 18)), [image(LIGHT, "Hub/Round", raycast=False)]),
        label("Gear", "D2", 28, pos=(0, -44), box=(100, 34), bold=True),
        label("Label", "RPM x1000", 12, pos=(0, 34), box=(120, 20), color=MUTED),
        lamp("LeftIndicator", 78, 90)])
    nav = round_gauge("Nav", (108, 150), [
        label("Kmh", "0", 52, pos=(0, 10), box=(150, 60), bold=True),
        label("SpeedType", "KM/H", 14, pos=(0, -24), box=(100, 20), color=MUTED, bold=True),
        node("Text", rect(pos=(0, -50), size=(150, 24)), children=[
            label("KmLeft", "0 km", 16, box=(150, 24), color=TINT_ON[:3] + [1.0])]),
        lamp("RightIndicator", -78, -90)])

    fuel = small_gauge("Fuel", (-226, 110), FUEL, 1.0, "FUEL", [
        notice("Message", (0, 150), "Low fuel!"),
        clicking(pill("FuelRunOut", rect(pos=(0, 150), size=(200, 46)), "REFUEL",
                      active=False, color=[1.0, 0.68, 0.16, 0.9]), "FuelRunOut")])
    damage = small_gauge("TruckDamage", (226, 110), DAMAGE, 0.0, "DAMAGE", [
        notice("Message", (0, 150), "Truck damaged!"),
        clicking(pill("Wreck", rect(pos=(0, 150), size=(200, 46)), "ROAD SERVICE",
                      active=False, color=[0.95, 0.3, 0.22, 0.9]), "Wreck")])

    # The route progress: the fill the game drives, over a track that rides on the strip.
    track = node("NavTrack", rect(BOTTOM_CENTRE, (0, 262), (240, 8)),
                 [image(TRACK, "Progress/Bar", raycast=False)])
    progress = node("NavPercentage", rect(BOTTOM_CENTRE, (0, 262), (240, 8)),
                    [image(PROGRESS, "Progress/Bar", raycast=False, fillMethod="Horizontal",
                           fillOrigin=0, fillAmount=0.0), fly_in("ScaleTo", (1, 1, 1))])

    # "Right" is resized by the cab view (400 wide out, 600 in), growing to the left.
    bottom = node("BottomBg", rect(BOTTOM_CENTRE, (0, 0), (760, 60), pivot=(0.5, 0)),
                  [image(PANEL, "Strip/Box", raycast=False), fly_in("MoveTo", (0, 0, 0))], [
        track,
        node("Right", rect(BOTTOM_LEFT, (492, 30), (400, 60)),
             [image([1, 1, 1, 0.06], "Strip/Box", raycast=False)],
             # Centred: the manual gear buttons may cover the strip's right end, and the cab
             # view widens the strip to the left, under the job's line.
             [label("Hour", "12:00", 24, box=(120, 40), bold=True)]),
        label("CurrentJob", "No job", 16, pos=(18, 30), box=(300, 40), align="MiddleLeft",
              anchor=BOTTOM_LEFT, pivot=(0, 0.5)),
        node("CargoDamage", rect(BOTTOM_LEFT, (18, 30), (300, 40), (0, 0.5)),
             [text("Cargo damaged!", 16, DAMAGE, "MiddleLeft", True)], active=False)])

    # The cab view's own readout, shown instead of the round gauges.
    in_cam = node("InCam", rect(BOTTOM_CENTRE, (0, 110), (300, 80)),
                  [image(PANEL, "Readout/Box", raycast=False)], active=False, children=[
        label("Kmh", "0", 40, pos=(-70, 6), box=(120, 50), bold=True),
        label("Gear", "D2", 30, pos=(60, 6), box=(80, 50), bold=True),
        label("KmLeft", "0 km", 14, pos=(0, -28), box=(280, 20), color=MUTED)])

    # Dashboard buttons on a dark strip along the top right. The strip belongs to the first
    # button so that the intro shrinks it away with the buttons; the button's own face is a
    # child drawn over it.
    def top_button(name, x, caption):
        return pill(name, rect(TOP_RIGHT, (x, -34), (100, 46)), caption, 16)

    camera = node("Change Camera Button", rect(TOP_RIGHT, (-66, -34), (100, 46)),
                  [image(CLEAR), button(), click("Camera")], [
        node("Strip", rect((1, 0.5), (16, 0), (360, 68), pivot=(1, 0.5)),
             [image(PANEL, "Strip/Box", raycast=False)]),
        node("Face", rect(size=(100, 46)), [image(TINT_OFF, "Button/Box", raycast=False)]),
        label("Text", "1/3", 16, box=(100, 46), color=INK, bold=True)])
    lights = top_button("Headlights Button", -178, "LIGHTS")
    lights["components"].append(click("Headlight"))
    tow = top_button("Tow Button", -290, "TOW")
    tow["components"].append({"type": "RescueMenuButton", "action": "ShowUI"})
    buttons = [camera, lights, tow]
    for b in buttons:
        b["components"].append(fly_in("ScaleTo", (1, 1, 1)))

    p = "UI/DashBoard/"
    dash_buttons = {"type": "DashboardButtons", "Headlights": p + "Headlights Button",
                    "hazardButton": "UI/OtherButtons/Hazard",
                    "wiperButton": "UI/OtherButtons/Wiper",
                    "leftIndicator": p + "RPM/LeftIndicator",
                    "rightIndicator": p + "Nav/RightIndicator",
                    "leftIndicatorButton": "UI/Controls/Button/SignalLeft",
                    "rightIndicatorButton": "UI/Controls/Button/SignalRight"}
    dash_inputs = {"type": "DashboardInputs", "RPMNeedle": p + "RPM/RpmNeedle",
                   "KMHLabel": p + "Nav/Kmh", "KMHLabelInside": p + "InCam/Kmh",
                   "SpeedType": p + "Nav/SpeedType", "GearLabel": p + "RPM/Gear",
                   "GearLabelInside": p + "InCam/Gear", "Hour": p + "BottomBg/Right/Hour",
                   "FuelGuage": p + "Fuel/Radial"}
    return node("DashBoard", rect(size=(0, 0), stretch=STRETCH), [dash_buttons, dash_inputs],
                [bottom, progress, rpm, nav] +
                [fuel, damage, in_cam] + buttons)


# ---- navigation view --------------------------------------------------------------------
NAV_TEXTURE = "Render/Navigation"  # what the navigation camera draws into


def nav_mask():
    """The navigation view: a round map in the free top-left corner, clear of the road ahead,
    the gauges and the buttons. "NavMask" is the round mask the cab view hides; the intro
    shrinks "Masked", the view itself, and brings it back with its clip."""
    size = (200, 200)
    return node("NavMask", rect(TOP_LEFT, (124, -124), size),
                [image(GAUGE_BG, "Nav/Round", raycast=False),
                 {"type": "Mask", "showMaskGraphic": True}], [
        # The truck is at the view's centre; its mark goes with the map.
        node("Masked", rect(size=(0, 0), stretch=STRETCH),
             [{"type": "RawImage", "texture": NAV_TEXTURE, "color": [1, 1, 1, 1],
               "raycastTarget": False}, fly_in("ScaleTo", (1, 1, 1))], [
            node("Heading", rect(pos=(0, 8), size=(16, 18)),
                 [image(PROGRESS, "Heading/Arrow", raycast=False)])]),
        radial("Rim", [0.05, 0.07, 0.09, 0.9], 1.0, "Rim/Ring")])


# ---- touch controls ---------------------------------------------------------------------
def signal_buttons(y):
    """Horn and the two indicator buttons, one row above a steering layout."""
    return [
        node("SignalLeft", rect(BOTTOM_LEFT, (50, y), (52, 44)),
             [image(TINT_OFF, "Signal/Arrow"), button(), click("LeftIndicator")], rot_z=90),
        node("Horn", rect(BOTTOM_LEFT, (165, y), (110, 44)),
             [image(TINT_OFF, "Horn/Box"), button("TouchButton")],
             [label("Text", "HORN", 16, box=(110, 44), color=INK, bold=True)]),
        node("SignalRight", rect(BOTTOM_LEFT, (280, y), (52, 44)),
             [image(TINT_OFF, "Signal/Arrow"), button(), click("RightIndicator")], rot_z=-90)]


def panel(name, children, active=True):
    return node(name, rect(size=(0, 0), stretch=STRETCH), children=children, active=active)


def pedal(name, pos, size, caption):
    # The first child is the pedal's face: tilt mode mirrors it.
    return node(name, rect(BOTTOM_RIGHT, pos, size),
                [image(CLEAR), button("TouchButton")],
                [node("Face", rect(size=size), [image(TINT_OFF, name + "/Box", raycast=False)],
                      [label("Text", caption, 18, box=size, color=INK, bold=True)])])


def controls():
    arrows = [node(n, rect(BOTTOM_LEFT, (x, 140), (130, 120)),
                   [image(CLEAR), button("TouchButton")],
                   [node("Arrow", rect(size=(84, 70)),
                         [image(TINT_OFF, "Steer/Arrow", raycast=False)], rot_z=z)])
              for n, x, z in (("Left", 90, 90), ("Right", 240, -90))]
    buttons = panel("Button", arrows + signal_buttons(262))
    tilt = panel("Accelerometer", signal_buttons(150), active=False)
    wheel = panel("SteeeringWheel", [
        node("Steering Wheel", rect(BOTTOM_LEFT, (165, 165), (230, 230)),
             [image(TINT_OFF, "Steering/Wheel"), {"type": "SteeringWheel"}])] +
        signal_buttons(320), active=False)

    gear = node("Gear", rect(BOTTOM_RIGHT, (-300, 160), (84, 84)),
                [image(TINT_OFF, "Gear/Box"), button(), click("Gear")], [
        node("img", rect((0.5, 0.5), (1.5, 11.3), (50, 40)),
             [image([0, 0, 0, 0.1], "Gear/Arrow", raycast=False)]),
        label("Text", "D", 34, pos=(1.4, 13.9), box=(60, 44), color=INK, bold=True)])
    # Shown instead of "Gear" for manual gearboxes; the game places "Down" per mode.
    manual = panel("ManualGear", [
        clicking(pill("Up", rect(BOTTOM_RIGHT, (-294.7, 135), (160, 85)), "GEAR +", 20),
                 "GearUp"),
        clicking(pill("Down", rect(BOTTOM_RIGHT, (-294.7, 42.3), (160, 85)), "GEAR -", 20),
                 "GearDown")],
        active=False)
    cc = node("CC", rect(BOTTOM_RIGHT, (-58, 306), (92, 44)),
              [image(CLEAR), button(), click("CC")], [
        node("CC", rect(size=(92, 44)), [image(TINT_OFF, "CC/Box", raycast=False)],
             [label("Text", "CC", 18, box=(92, 44), color=INK, bold=True)])])
    connect = clicking(pill("ConnectTrailer", rect(BOTTOM_CENTRE, (0, 320), (260, 52)),
                            "CONNECT TRAILER", 18, active=False, color=TINT_ON),
                       "ConnectTrailer")

    c = "UI/Controls/"
    mobile = {"type": "MobileButtons", "gasButton": c + "Gas", "brakeButton": c + "Brake",
              "airButton": c + "Retarder", "leftButton": c + "Button/Left",
              "rightButton": c + "Button/Right",
              "steeringWheel": c + "SteeeringWheel/Steering Wheel", "ccButton": c + "CC",
              "gearButton": c + "Gear", "hornButton": c + "Button/Horn"}
    return node("Controls", rect(size=(0, 0), stretch=STRETCH),
                [mobile, fly_in("MoveTo", (0, 0, 0), "OutQuad")], [
        buttons, tilt, wheel,
        # Right of where the manual "Down" button goes (up to 214 from the edge).
        pedal("Brake", (-158, 150), (100, 110), "BRAKE"),
        pedal("Gas", (-58, 170), (92, 200), "GAS"),
        pedal("Retarder", (-158, 250), (100, 56), "RETARD"),
        gear, manual, cc, connect])


# ---- extra buttons ----------------------------------------------------------------------
def other_buttons():
    """The "MORE" button and the group it shows: wipers, hazard lights and engine start-stop,
    in a column under the top-right strip."""
    def extra(name, y, caption, action):
        return clicking(pill(name, rect(TOP_RIGHT, (-66, y), (100, 46)), caption, 15,
                             active=False), action)
    more = clicking(pill("More", rect(TOP_RIGHT, (-402, -34), (100, 46)), "MORE", 16),
                    "OtherButtons")
    # The intro shrinks the whole group away and plays its clip to bring it back.
    return node("OtherButtons", rect(size=(0, 0), stretch=STRETCH),
                [fly_in("ScaleTo", (1, 1, 1))], children=[
        more, extra("Wiper", -96, "WIPER", "Wiper"), extra("Hazard", -150, "HAZARD",
                                                             "HazardLights"),
        extra("StartEngine", -204, "ENGINE", "StartStop")])


# ---- intro ------------------------------------------------------------------------------
def start_engine():
    return node("StartEngine", rect(BOTTOM_CENTRE, (0, 170), (170, 170)),
                [image(TINT_ON, "Start/Round"), button(), click("StartEngine")], active=False,
                children=[
        label("Text", "START\nENGINE", 22, box=(150, 70), color=INK, bold=True)])


def warn():
    # A banner under the top strip that lets drags and taps through, so it never stands
    # between the player and the road or the controls while the truck rolls.
    return node("Warn", rect(TOP_CENTRE, (0, -130), (560, 110)),
                [image([0.05, 0.07, 0.09, 0.85], "Warn/Box", raycast=False)], active=False,
                children=[
        label("Title", "Drive safely", 24, pos=(-60, 26), box=(400, 34), bold=True),
        label("Text", "Keep to the speed limits and watch the traffic.\n"
                      "Steer on the left, pedals on the right.", 15, pos=(-60, -18),
              box=(400, 50), color=MUTED),
        clicking(pill("Close", rect(pos=(210, 0), size=(100, 44)), "OK", 18), None)])


def transition():
    # Opaque black while the scene is set up; the scene controller fades it out.
    return node("Transition", rect(size=(0, 0), stretch=STRETCH),
                [image([0, 0, 0, 1], raycast=False)])


def canvas():
    return {"type": "Canvas", "renderMode": "ScreenSpaceOverlay",
            "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
            # The whole 1280x720 layout fits on any shape, 4:3 to 20:9, upright or not.
            "matchWidthOrHeight": 0.5, "screenMatchMode": "Expand"}


def orbit_area():
    """The drag area of the chase and cab cameras: the whole screen, under every control, so
    a drag anywhere else swings the view."""
    return node("OrBitArea", rect(size=(0, 0), stretch=STRETCH),
                [image(CLEAR), button("TouchButton")])


def ui_root(extra_children):
    """The "UI" root: the HUD, then `extra_children`, then the fade overlay on top."""
    return {"name": "UI", "layer": UI_LAYER, "rectTransform": rect(size=(0, 0), stretch=STRETCH),
            "components": [canvas()],
            "children": [orbit_area(), dashboard(), nav_mask(), controls(), other_buttons(),
                         start_engine(), warn()] +
            extra_children +
            [transition()]}


# ---- first-run tutorial -----------------------------------------------------------------
def tutorial():
    """The resource "Tutorial": placed under "UI" on the first entry; the game writes the
    greeting into "Start/Page1/Shadow/Welcome"."""
    tips = ("Pick a job at a depot's job board, drive into the trailer's coupling zone and\n"
            "press CONNECT TRAILER. Follow the route, then back the trailer into the marked\n"
            "spot at the destination. Keys: W/S pedals, A/D steer, L lights, C camera.")
    # Above the start-engine button, which waits below the card until the card is closed.
    page = node("Page1", rect(pos=(0, 75), size=(720, 330)), [image(PANEL, "Tutorial/Box")],
                children=[
        node("Shadow", rect(size=(720, 330)), children=[
            label("Welcome", "", 34, pos=(0, 110), box=(680, 50), bold=True)]),
        label("Tips", tips, 18, pos=(0, 10), box=(680, 120), color=MUTED),
        clicking(pill("Close", rect(pos=(0, -120), size=(200, 52)), "LET'S DRIVE", 20,
                      color=TINT_ON), None)])
    start = node("Start", rect(size=(0, 0), stretch=STRETCH),
                 [image([0, 0, 0, 0.45], raycast=True)], children=[page])
    # Closing the page hides the page; the dimmed backdrop goes with the whole tutorial.
    page["children"][-1]["components"][-1] = {"type": "ClosePanel", "panel": "Tutorial/Start"}
    return {"objects": [node("Tutorial", rect(size=(0, 0), stretch=STRETCH), children=[start])]}
