"""The menu panels of both scenes' "UI" as data: the in-game menu "UI/SettingsPanel" with its
four tabs, the garage's dialogs and customisation panel, the shop "Iap" and the pause button
"UI/Pause" that opens the menu, the service, rescue, delivery, parking and job-list prompts
of "Main", and the start screen's header, name entry, rating, quality result, loading bar and
Play button.

Widgets are the engine's UI components on a 1280 x 720 reference canvas. The app draws no
image files: a sprite's name picks its shape (words like "Ring", "Knob", "Check" or "Arrow";
any other name is a rounded box), so the names below are chosen for the shape they give.
Panels that code opens later are written inactive; the code that fills them finds their
parts by these paths.
"""
import json
import os

from roads import CITIES

UI_LAYER = 5

# ---- look -------------------------------------------------------------------------------
DIM = [0.0, 0.0, 0.0, 0.6]             # behind a modal panel
PANEL = [0.07, 0.09, 0.13, 0.94]       # dark translucent card
SOLID_PANEL = PANEL[:3] + [1.0]        # a panel over another, hiding it
PICKED = [0.30, 0.80, 0.35, 0.55]      # behind the option chosen, its texts still readable
CARD = [0.13, 0.16, 0.22, 0.96]        # a card on a panel
FIELD = [0.19, 0.22, 0.29, 1.0]        # an option, a track, an input box
ACCENT = [1.0, 0.62, 0.12, 1.0]        # selection, primary buttons, fills
GOOD = [0.30, 0.80, 0.35, 1.0]
BAD = [0.90, 0.30, 0.25, 1.0]
TEXT = [0.96, 0.97, 0.99, 1.0]
MUTED = [0.66, 0.70, 0.78, 1.0]
DARK_TEXT = [0.08, 0.09, 0.12, 1.0]
CLEAR_WHITE = [1.0, 1.0, 1.0, 0.0]

TITLE, HEADING, BODY, SMALL = 34, 26, 22, 18

# Render textures the menu's images show (written by worldgen.py).
MENU_MAP_TEXTURE = "Render/MenuMap"
NAV_CAM = "Assets/MenuNavigation/NavCamSpace/NavCam"  # the menu map's camera rig
MAP_LIMITS = {}  # its pan limits, set from the map's extent before furnishing
PREVIEW_TEXTURE = "Render/Preview"


# ---- widget helpers ---------------------------------------------------------------------
def rect(size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), pivot=None, anchor_max=None):
    """A fixed-size element at an anchor point."""
    return {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot or (0.5, 0.5)), "sizeDelta": list(size),
            "anchoredPosition": list(pos)}


def stretch(left=0, right=0, top=0, bottom=0):
    """Fills the parent, inset by the given margins."""
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(left + right), -(top + bottom)],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2]}


def ui(name, rt, components=None, children=None, active=True):
    o = {"name": name, "layer": UI_LAYER}
    if not active:
        o["active"] = False
    o["rectTransform"] = rt
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def image(sprite, color, **fields):
    c = {"type": "Image", "sprite": sprite, "color": color, "imageType": "Sliced"}
    c.update(fields)
    return c


def text(value, size=BODY, color=TEXT, align="MiddleLeft", bold=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def label(name, value, rt, size=BODY, color=TEXT, align="MiddleLeft", bold=False,
          active=True):
    return ui(name, rt, [text(value, size, color, align, bold)], active=active)


def button(name, path, caption, rt, primary=False, active=True, interactable=True):
    """A rounded button with its caption in the child "Text"."""
    fields = {"type": "Button", "targetGraphic": path}
    if not interactable:
        fields["interactable"] = False
    sprite = "UI/Button/Primary" if primary else "UI/Button/Secondary"
    fill = ACCENT if primary else FIELD
    ink = DARK_TEXT if primary else TEXT
    kids = [label("Text", caption, stretch(8, 8), BODY, ink, "MiddleCenter", bold=True)]
    return ui(name, rt, [image(sprite, fill), fields], kids, active)


def closer(btn, panel):
    """The button hides `panel` (a scene path) when clicked."""
    btn["components"].append({"type": "ClosePanel", "panel": panel})
    return btn


def card(name, rt, children, color=CARD, sprite="UI/Panel/Card", active=True):
    return ui(name, rt, [image(sprite, color)], children, active)


def modal(name, children, active=False):
    """A full-screen dimmer that catches every touch behind its card."""
    return ui(name, stretch(), [image("", DIM)], children, active)


def options(name, path, caption, choices, selected, x, y, width=540, settings=None):
    """A labelled row of toggles in one group, one toggle per child name; `settings` names
    the setting each toggle applies (its SettingMenuButtons)."""
    count = len(choices)
    gap = 12
    w = min(170, (width - gap * (count - 1)) / count)
    kids = [label("Label", caption, rect((width, 30), (0, 0), (0, 1), (0, 1)), BODY, MUTED)]
    for i, choice in enumerate(choices):
        own = path + "/" + choice
        kids.append(ui(choice, rect((w, 52), (i * (w + gap), -36), (0, 1), (0, 1)), [
            image("UI/Option", FIELD),
            {"type": "Toggle", "group": path, "graphic": own + "/On", "targetGraphic": own,
             "isOn": choice == selected}] + setting(settings and settings[choice]), [
            ui("On", stretch(), [image("UI/Option/On", ACCENT, raycastTarget=False)]),
            label("Text", choices[choice], stretch(6, 6), BODY, TEXT, "MiddleCenter",
                  bold=True)]))
    return ui(name, rect((width, 92), (x, y), (0, 1), (0, 1)),
              [{"type": "ToggleGroup"}], kids)


def setting(button):
    """The settings menu's handler on a control, applying `button` when it changes."""
    return [{"type": "SettingMenuButtons", "Button": button}] if button else []


def slider(name, path, rt, low=0.0, high=1.0, value=1.0, interactable=True, fill_children=None,
           handle=True, button=None):
    """A horizontal slider: "Background", "Fill Area/Fill" and "Handle Slide Area/Handle"."""
    fields = {"type": "Slider", "minValue": low, "maxValue": high, "value": value,
              "fillRect": path + "/Fill Area/Fill"}
    if handle:
        fields["handleRect"] = path + "/Handle Slide Area/Handle"
        fields["targetGraphic"] = path + "/Handle Slide Area/Handle"
    if not interactable:
        fields["interactable"] = False
    kids = [ui("Background", rect((0, 14), (0, 0), (0, 0.5), None, (1, 0.5)),
               [image("UI/Slider/Track", FIELD)]),
            ui("Fill Area", rect((-16, 14), (0, 0), (0, 0.5), None, (1, 0.5)), children=[
                ui("Fill", rect((16, 0), (0, 0), (0, 0), None, (1, 1)),
                   [image("UI/Slider/Fill", ACCENT, raycastTarget=False)], fill_children)])]
    if handle:
        kids.append(ui("Handle Slide Area", stretch(16, 16), children=[
            ui("Handle", rect((40, 0), (0, 0), (0, 0.5)), [image("UI/Slider/Knob", TEXT)])]))
    return ui(name, rt, [fields] + setting(button), kids)


# ---- the in-game menu -------------------------------------------------------------------
TABS = [("Settings", "UI/Icon/Cog"), ("Navigation", "UI/Icon/Arrow"),
        ("Controls", "UI/Icon/Steering Wheel"), ("Garage", "UI/Icon/Truck")]
# MenuChange's fields for each tab, in TABS order.
TAB_FIELDS = ["settings", "nav", "controls", "garage"]
FIRST_TAB = "Navigation"  # the menu opens on the job panel


def header(root):
    path = root + "/Header"
    tabs = []
    for i, (name, icon) in enumerate(TABS):
        x = -420 + 205 * i
        own = path + "/" + name
        # The tab's own image is the highlight: white, fully clear unless selected.
        colour = [1, 1, 1, 1] if name == FIRST_TAB else CLEAR_WHITE
        tabs.append(ui(name, rect((195, 60), (x, 0)), [
            image("UI/Tab", colour), {"type": "Button", "targetGraphic": own}], [
            ui("Image", rect((32, 32), (-68, 0)), [image(icon, ACCENT, raycastTarget=False)]),
            label("Text", name, rect((136, 40), (18, 0)), BODY, ACCENT, "MiddleCenter",
                  bold=True)]))
    tabs.append(button("RemoveAds", path + "/RemoveAds", "No ads",
                       rect((120, 52), (-210, 0), (1, 0.5))))
    close = button("Close", path + "/Close", "X", rect((60, 52), (-60, 0), (1, 0.5)),
                   primary=True)
    close["components"].append({"type": "ClosePanel", "panel": root})
    tabs.append(close)
    change = {"type": "MenuChange"}
    for (name, icon), field in zip(TABS, TAB_FIELDS):
        change[field] = path + "/" + name
        change[field + "Selected"] = icon + "/Selected"
    return ui("Header", rect((0, 84), (0, 0), (0, 1), (0.5, 1), (1, 1)),
              [image("UI/Panel/Header", PANEL), change], tabs)


def tab_area(name, children, active):
    """A tab's content: the panel below the header."""
    return ui(name, stretch(40, 40, 100, 24), [image("UI/Panel", PANEL)], children, active)


LEFT, RIGHT, TOP, ROW = 40, 640, -84, 112


def on_off(prefix):
    return {"On": prefix + "On", "Off": prefix + "Off"}


def with_setting(widget, button):
    widget["components"] += setting(button)
    return widget


def settings_tab(root):
    # The controls sit exactly two levels below the tab ("Resolution/50"), where the menu
    # shows saved values and switches the controls' handlers off and on.
    path = root + "/Settings"
    return tab_area("Settings", [
        label("Title", "Settings", rect((600, 44), (30, -16), (0, 1), (0, 1)), TITLE, TEXT,
              bold=True),
        options("Resolution", path + "/Resolution", "Resolution",
                {"50": "50%", "75": "75%", "100": "100%"}, "100", LEFT, TOP,
                settings={"50": "Res50", "75": "Res75", "100": "Res100"}),
        options("Graphics", path + "/Graphics", "Graphics",
                {"Low": "Low", "Medium": "Medium", "High": "High"}, "High", LEFT, TOP - ROW,
                settings={"Low": "QualityLow", "Medium": "QualityMedium",
                          "High": "QualityHigh"}),
        options("Shadows", path + "/Shadows", "Shadows", {"On": "On", "Off": "Off"}, "On",
                LEFT, TOP - 2 * ROW, settings=on_off("Shadow")),
        ui("Sound", rect((540, 92), (LEFT, TOP - 3 * ROW), (0, 1), (0, 1)), children=[
            label("Label", "Sound", rect((540, 30), (0, 0), (0, 1), (0, 1)), BODY, MUTED),
            slider("Slider", path + "/Sound/Slider",
                   rect((500, 40), (10, -56), (0, 1), (0, 0.5)), button="Sound")]),
        options("Grass", path + "/Grass", "Grass", {"On": "On", "Off": "Off"}, "On", RIGHT, TOP,
                settings=on_off("Grass")),
        options("ImageEffects", path + "/ImageEffects", "Colour grading",
                {"On": "On", "Off": "Off"}, "On", RIGHT, TOP - ROW, settings=on_off("Color")),
        options("Bloom", path + "/Bloom", "Bloom", {"On": "On", "Off": "Off"}, "On", RIGHT,
                TOP - 2 * ROW, settings=on_off("Bloom")),
        ui("Clock", rect((540, 92), (RIGHT, TOP - 3 * ROW), (0, 1), (0, 1)), children=[
            label("Label", "Time of day", rect((540, 30), (0, 0), (0, 1), (0, 1)), BODY, MUTED),
            with_setting(button("Time", path + "/Clock/Time", "+1 hour",
                                rect((200, 52), (0, -36), (0, 1), (0, 1))), "Time")])],
        active=FIRST_TAB == "Settings")


def controls_tab(root):
    path = root + "/Controls"
    return tab_area("Controls", [
        label("Title", "Controls", rect((600, 44), (30, -16), (0, 1), (0, 1)), TITLE, TEXT,
              bold=True),
        options("Controllers", path + "/Controllers", "Steering",
                {"Button": "Buttons", "Tilt": "Tilt", "Steering": "Wheel"}, "Button", LEFT, TOP,
                settings={"Button": "ControllerButton", "Tilt": "ControllerTilt",
                          "Steering": "ControllerSteer"}),
        options("Gear", path + "/Gear", "Gearbox", {"Auto": "Automatic", "Manual": "Manual"},
                "Auto", LEFT, TOP - ROW,
                settings={"Auto": "GearAutomatic", "Manual": "GearManual"}),
        ui("Sensitivity", rect((540, 92), (LEFT, TOP - 2 * ROW), (0, 1), (0, 1)), children=[
            label("Label", "Steering sensitivity", rect((540, 30), (0, 0), (0, 1), (0, 1)),
                  BODY, MUTED),
            slider("Slider", path + "/Sensitivity/Slider",
                   rect((500, 40), (10, -56), (0, 1), (0, 0.5)), -0.5, 0.5, 0.0,
                   button="Sensitivity")]),
        key_table(RIGHT, -20)],
        active=FIRST_TAB == "Controls")


def sample_job(path, w):
    """One offer of the job list; the list copies it for every offer it builds, under the
    list's content, which places the copies."""
    return ui("sampleJob", rect((w, 150), (25, -175), (0, 1), (0, 0)),
              [image("UI/Panel/Card", FIELD), {"type": "Button", "targetGraphic": path}], [
        ui("Highlight", stretch(), [image("UI/Panel/Outline", [1.0, 0.62, 0.12, 0.35],
                                          raycastTarget=False, enabled=False)]),
        ui("Trailer", rect((110, 64), (16, -16), (0, 1), (0, 1)), [dict(PICTURE)]),
        ui("Header", rect((200, 36), (140, -12), (0, 1), (0, 1)), children=[
            label("Text", "To City", stretch(), HEADING, TEXT, bold=True)]),
        ui("Reward", rect((180, 30), (140, -52), (0, 1), (0, 1)), [text("Reward", SMALL, MUTED)],
           [label("Value", "0", stretch(), SMALL, TEXT, "MiddleRight", bold=True)]),
        ui("Distance", rect((180, 30), (140, -84), (0, 1), (0, 1)),
           [text("Distance", SMALL, MUTED)],
           [label("Value", "0 KM", stretch(), SMALL, TEXT, "MiddleRight", bold=True)]),
        ui("Load", rect((180, 30), (140, -116), (0, 1), (0, 1)), [text("Cargo", SMALL, MUTED)],
           [label("Value", "", stretch(), SMALL, TEXT, "MiddleRight", bold=True)]),
        label("Rating", "0 / KM", rect((120, 30), (16, -116), (0, 1), (0, 1)), SMALL, ACCENT,
              bold=True),
        ui("Lvl", rect((90, 34), (-60, -14), (1, 1), (0.5, 1)), [image("UI/Badge", BAD)], [
            label("Text", "Lvl 1", stretch(), SMALL, TEXT, "MiddleCenter", bold=True)]),
        ui("IsOk", rect((40, 40), (-40, 30), (1, 0)), children=[
            ui("Ok", stretch(), [image("UI/Tick/Check", GOOD)], active=False),
            ui("NotOk", stretch(), [image("UI/Lock", BAD)])])], active=False)


LEFT_SIDE, RIGHT_SIDE = 0, 1


def tall(width, side):
    """A column of the tab: fixed width at one side, as tall as the tab less 20 above and
    below."""
    x = 24 if side == LEFT_SIDE else -24
    return {"anchorMin": [side, 0], "anchorMax": [side, 1], "pivot": [side, 0.5],
            "sizeDelta": [width, -40], "anchoredPosition": [x, 0]}


def map_labels():
    """The cities' names over the map picture, each following its pin."""
    names = [label(c, c, rect((160, 26)), SMALL, TEXT, "MiddleCenter", bold=True)
             for c, _, _ in CITIES]
    return ui("Labels", stretch(), [{"type": "MapLabels", "mapCamera": NAV_CAM + "/MenuNavCam"}],
              names)


def navigation_tab(root):
    path = root + "/Navigation"
    jobs = path + "/Jobs"
    current = path + "/Panel/CurrentJob"
    half = 545
    profile = card("Profile", rect((half, 130), (0, 0), (0, 1), (0, 1)), [
        card("Panel", stretch(), [
            ui("Logo", rect((96, 96), (20, 0), (0, 0.5), (0, 0.5)),
               [image("UI/Profile/Circle", FIELD)], [
                ui("Ring", stretch(), [image("UI/Profile/Ring", ACCENT, imageType="Filled",
                                             fillMethod="Radial360", fillOrigin=2,
                                             fillAmount=0, raycastTarget=False)])]),
            # The level number sits over the ring.
            label("Experience", "1", rect((96, 96), (20, 0), (0, 0.5), (0, 0.5)), HEADING, TEXT,
                  "MiddleCenter", bold=True),
            label("Caption", "Balance", rect((300, 30), (136, -26), (0, 1), (0, 1)), SMALL, MUTED),
            label("Balance", "0", rect((380, 48), (136, -58), (0, 1), (0, 1)), TITLE, TEXT,
                  bold=True)] + profile_videos(path + "/Panel/Profile/Panel"),
            color=[0, 0, 0, 0], sprite=""),
        # Beside the profile's video buttons.
        button("Company", path + "/Panel/Profile/Company", "Company",
               rect((130, 46), (-154, -12), (1, 1), (1, 1)))])
    no_job = ui("NoJob", rect((half, 400), (0, -150), (0, 1), (0, 1)), children=[
        label("Text", "No job in progress.\nPick a delivery at a city's depot.",
              rect((half - 40, 110), (20, -30), (0, 1), (0, 1)), BODY, MUTED),
        button("Button", path + "/Panel/NoJob/Button", "Find a job",
               rect((260, 64), (20, -160), (0, 1), (0, 1)), primary=True)])
    current_job = ui("CurrentJob", rect((half, 410), (0, -144), (0, 1), (0, 1)), children=[
        label("Path", "From to To", rect((half - 150, 40), (0, -4), (0, 1), (0, 1)), HEADING,
              TEXT, bold=True),
        ui("Trailer", rect((110, 48), (0, -4), (1, 1), (1, 1)), [dict(PICTURE)]),
        ui("Reward", rect((half, 34), (0, -60), (0, 1), (0, 1)), [text("Reward", BODY, MUTED)],
           [label("Value", "0", stretch(), BODY, TEXT, "MiddleRight", bold=True)]),
        ui("Km", rect((half, 34), (0, -94), (0, 1), (0, 1)), [text("Distance", BODY, MUTED)],
           [label("Value", "0 KM", stretch(), BODY, TEXT, "MiddleRight", bold=True)]),
        ui("CargoDamage", rect((half, 34), (0, -128), (0, 1), (0, 1)),
           [text("Cargo damage", BODY, MUTED)],
           [label("Value", "% 100", stretch(), BODY, TEXT, "MiddleRight", bold=True)]),
        ui("KMP", rect((half, 34), (0, -162), (0, 1), (0, 1)), [text("Pay per km", BODY, MUTED)],
           [label("Value", "$ 0", stretch(), BODY, TEXT, "MiddleRight", bold=True)]),
        slider("Perc", current + "/Perc", rect((half, 40), (0, -222), (0, 1), (0, 0.5)),
               0, 100, 0, interactable=False, handle=False, fill_children=[
                   label("Km", "", rect((120, 30), (-8, 24), (1, 0.5), (1, 0.5)), SMALL, TEXT,
                         "MiddleRight", bold=True, active=False)]),
        button("Cancel", current + "/Cancel", "Cancel job", rect((220, 58), (0, -262), (0, 1),
                                                                 (0, 1))),
        modal("Warn", [card("Sure", rect((560, 260)), [
            label("Text", "Do you want to cancel the job?", stretch(30, 30, 24, 100), BODY,
                  TEXT, "MiddleCenter"),
            button("Yes", current + "/Warn/Sure/Yes", "Cancel job",
                   rect((200, 60), (-110, 56), (0.5, 0)), primary=True),
            closer(button("No", current + "/Warn/Sure/No", "Keep it",
                          rect((200, 60), (110, 56), (0.5, 0))), current + "/Warn")])])],
        active=False)
    panel = ui("Panel", tall(half, RIGHT_SIDE),
               children=[profile, no_job, current_job])
    # The menu map: what "Assets/MenuNavigation/MenuCamera" draws, at the texture's size.
    nav = card("Nav", tall(600, LEFT_SIDE), [
        ui("RawImage", stretch(8, 8, 8, 8), [{"type": "RawImage", "color": [1, 1, 1, 1],
                                              "texture": MENU_MAP_TEXTURE},
                                             {"type": "PointerEvents"},
                                             # A wheel notch zooms by 10 degrees.
                                             dict({"type": "OrbitMap", "NavCam": NAV_CAM,
                                                   "distanceSpeed": 10}, **MAP_LIMITS)],
           children=[map_labels()])],
        color=FIELD, sprite="UI/Panel/Frame")
    company = card("Company", tall(half, RIGHT_SIDE), [
        label("Title", "Company", rect((300, 40), (24, -16), (0, 1), (0, 1)), HEADING, TEXT,
              bold=True),
        button("Back", path + "/Company/Back", "Back", rect((120, 44), (-16, -14), (1, 1), (1, 1))),
        ui("Content", stretch(24, 24, 70, 20), children=[
            label("Name", "Guest", rect((300, 40), (0, 0), (0, 1), (0, 1)), HEADING, ACCENT,
                  bold=True),
            label("Lvl", "Lvl 1", rect((120, 40), (0, 0), (1, 1), (1, 1)), HEADING, TEXT,
                  "MiddleRight", bold=True),
            label("Xp", "0 / 1000 XP", rect((300, 30), (0, -40), (0, 1), (0, 1)), BODY, MUTED),
            ui("Vals", rect((0, 300), (0, -84), (0, 1), (0.5, 1), (1, 1)), children=[
                row for i, (key, caption) in enumerate((
                    ("TrucksVal", "Trucks"), ("TrailersVal", "Trailers"),
                    ("JobsVal", "Jobs completed"), ("MoneyEarnedVal", "Money earned"),
                    ("MoneySpentVal", "Money spent"), ("DistanceDrivenVal", "Distance driven")))
                for row in (
                    label(key + "Label", caption, rect((260, 34), (0, -40 * i), (0, 1), (0, 1)),
                          BODY, MUTED),
                    label(key, "0", rect((220, 34), (0, -40 * i), (1, 1), (1, 1)), BODY, TEXT,
                          "MiddleRight", bold=True))])])],
        active=False)
    company["components"].append({"type": "CompanyStats"})
    viewport = jobs + "/ScrollView/Viewport"
    # The list takes the right half; the map stays in view to show the offer's route.
    job_list = ui("Jobs", tall(half, RIGHT_SIDE),
                  [image("UI/Panel/Card", CARD)], [
        ui("Header", rect((0, 64), (0, 0), (0, 1), (0.5, 1), (1, 1)), children=[
            label("Title", "Jobs from this city", rect((360, 50), (20, -8), (0, 1), (0, 1)),
                  HEADING, TEXT, bold=True),
            button("Refresh", jobs + "/Header/Refresh", "Refresh",
                   rect((130, 44), (-150, -10), (1, 1), (1, 1))),
            # Over the refresh button for three seconds after a rebuild, counting down.
            ui("Block", rect((130, 44), (-150, -10), (1, 1), (1, 1)), [image("UI/Badge", FIELD)],
               [label("Text", "3", stretch(), BODY, ACCENT, "MiddleCenter", bold=True)],
               active=False),
            button("Back", jobs + "/Header/Back", "Back", rect((120, 44), (-16, -10), (1, 1),
                                                             (1, 1)))]),
        ui("ScrollView", stretch(20, 20, 70, 104),
           [{"type": "ScrollRect", "content": viewport + "/Content", "viewport": viewport,
             "horizontal": False, "vertical": True}], [
            ui("Viewport", stretch(), [image("UI/Panel/Inset", [0, 0, 0, 0.3]),
                                       {"type": "Mask", "showMaskGraphic": True}], [
                ui("Content", rect((0, 1550), (0, 0), (0, 1), (0.5, 1), (1, 1)))])]),
        sample_job(jobs + "/sampleJob", half - 90),
        label("GoToCity", "Jobs are offered in cities.\nDrive into a city's depot to see them.",
              rect((half - 40, 120), (20, -160), (0, 1), (0, 1)), BODY, MUTED, "MiddleCenter",
              active=False),
        ui("GetJob", rect((half - 40, 70), (0, 22), (0.5, 0), (0.5, 0)), children=[
            button("Button", jobs + "/GetJob/Button", "Take this job", stretch(), primary=True,
                   interactable=False)]),
        modal("Warn", [
            card("Sure", rect((500, 260)), [
                label("Text", "Take this job?", stretch(30, 30, 24, 110), HEADING, TEXT,
                      "MiddleCenter"),
                button("Yes", jobs + "/Warn/Sure/Yes", "Take it",
                       rect((200, 60), (-110, 50), (0.5, 0)), primary=True),
                closer(button("No", jobs + "/Warn/Sure/No", "Not now",
                              rect((200, 60), (110, 50), (0.5, 0))), jobs + "/Warn")],
                color=PANEL, active=False),
            # The refusals are long single lines: the card reaches over the map to the
            # screen's middle to hold them.
            card("NotOk", rect((1060, 300), (-300, 0)), [
                label("Text", "", stretch(24, 24, 24, 110), SMALL, TEXT, "MiddleCenter"),
                button("Ad", jobs + "/Warn/NotOk/Ad", "Watch An Ad",
                       rect((220, 60), (-120, 50), (0.5, 0)), primary=True),
                closer(button("Close", jobs + "/Warn/NotOk/Close", "Close",
                              rect((200, 60), (120, 50), (0.5, 0))), jobs + "/Warn")],
                color=PANEL, active=False)]),
        modal("JobFromAd", [card("Bg", rect((500, 240)), [
            label("Text", "The trailer is unlocked for this job.", stretch(30, 30, 24, 100),
                  HEADING, TEXT, "MiddleCenter"),
            button("Button", jobs + "/JobFromAd/Bg/Button", "Start the job",
                   rect((260, 60), (0, 50), (0.5, 0)), primary=True)], color=PANEL)])],
        active=False)
    tab = tab_area("Navigation", [nav, panel, company, job_list],
                   active=FIRST_TAB == "Navigation")
    tab["components"].append({"type": "JobList", "sampleJob": jobs + "/sampleJob"})
    return tab


def settings_panel(existing):
    """Fills in "UI/SettingsPanel" around the garage object the catalogue already sits on."""
    root = "UI/SettingsPanel"
    garage_tab = next(c for c in existing["children"] if c["name"] == "Garage")
    garage = next(c for c in garage_tab["children"] if c["name"] == "Garage")
    garage_tab["rectTransform"] = stretch(40, 40, 100, 24)
    garage_tab.setdefault("components", []).insert(0, image("UI/Panel", PANEL))
    if FIRST_TAB != "Garage":
        garage_tab["active"] = False
    garage["rectTransform"] = stretch()
    garage.setdefault("children", []).append(
        ui("Title", rect((0, 64), (0, 0), (0, 1), (0.5, 1), (1, 1)), children=[
            label("Text", "Garage", rect((400, 50), (30, -8), (0, 1), (0, 1)), TITLE, TEXT,
                  bold=True),
            label("Balance", "0", rect((400, 50), (-30, -8), (1, 1), (1, 1)), HEADING, ACCENT,
                  "MiddleRight", bold=True)]))
    furnish_garage(garage_tab, garage)
    others = [c for c in existing["children"] if c is not garage_tab]
    existing["layer"] = UI_LAYER
    existing["active"] = False
    existing["rectTransform"] = stretch()
    opened = {"type": "OnSettingsEnable"}
    for (name, _), field in zip(TABS, TAB_FIELDS):
        opened[field] = root + "/" + name
    existing["components"] = ([image("", DIM)] + existing.get("components", []) +
                              [opened, {"type": "ProfileRewards"}, {"type": "ShopEntrance"}])
    existing["children"] = [header(root), settings_tab(root), navigation_tab(root),
                            controls_tab(root), garage_tab, iap()] + others


# ---- the prompts of the driving scene ---------------------------------------------------
def repair_gas():
    """The service offer of the stations and the road service. The watch button asks for the
    video its offer arms."""
    path = "UI/RepairGas"
    watch = button("Watch", path + "/Bg/Watch", "Watch Video", rect((240, 64), (130, 50), (0.5, 0)))
    watch["components"].append({"type": "VideoButton"})
    return ui("RepairGas", rect((680, 290), (0, 150), (0.5, 0)), children=[
        card("Bg", stretch(), [
            label("Text", "", stretch(30, 30, 22, 100), BODY, TEXT, "MiddleCenter"),
            button("Pay", path + "/Bg/Pay", "Pay", rect((240, 64), (-130, 50), (0.5, 0)),
                   primary=True),
            watch], color=PANEL)], active=False)


def rescue_menu():
    """Road assistance: opened by the dashboard's tow button, it pauses the game."""
    path = "UI/RescueMenu/Window"

    def action(b, name):
        b["components"].append({"type": "RescueMenuButton", "action": name})
        return b
    video = button("Video", path + "/Video", "Watch Video", rect((200, 64), (0, 56), (0.5, 0)))
    video["components"].append({"type": "VideoButton"})
    menu = modal("RescueMenu", [card("Window", rect((680, 340)), [
        label("Title", "Road assistance", rect((600, 50), (0, -24), (0.5, 1), (0.5, 1)), TITLE,
              TEXT, "MiddleCenter", bold=True),
        label("Text", "", stretch(40, 40, 84, 110), BODY, TEXT, "MiddleCenter"),
        action(button("Yes", path + "/Yes", "Pay", rect((200, 64), (-215, 56), (0.5, 0)),
                      primary=True), "Pay"),
        video,
        action(button("No", path + "/No", "Close", rect((200, 64), (215, 56), (0.5, 0))),
               "HideUI")],
        color=PANEL)])
    menu["components"].append({"type": "RescueTruck"})
    return menu


def job_done():
    path = "UI/JobDone/Panel"
    rows = []
    for i, (key, caption) in enumerate((("Reward", "Delivery"), ("Park", "Parking bonus"),
                                        ("Damage", "Cargo damage"), ("Total", "Total"))):
        y = -44 - 46 * i
        bold = key == "Total"
        rows += [label(key + "Label", caption, rect((260, 40), (24, y), (0, 1), (0, 1)), BODY,
                       TEXT if bold else MUTED, bold=bold),
                 label(key, "0", rect((180, 40), (-220, y), (1, 1), (1, 1)), BODY,
                       ACCENT if bold else TEXT, "MiddleRight", bold=True),
                 label(key + "XP", "0 XP", rect((180, 40), (-24, y), (1, 1), (1, 1)), BODY,
                       ACCENT if bold else TEXT, "MiddleRight", bold=True)]
    rows += [label("MoneyHeader", "Money", rect((180, 30), (-220, -8), (1, 1), (1, 1)), SMALL,
                   MUTED, "MiddleRight"),
             label("XPHeader", "Experience", rect((180, 30), (-24, -8), (1, 1), (1, 1)), SMALL,
                   MUTED, "MiddleRight")]
    top = ui("Top", rect((0, 150), (0, -70), (0, 1), (0.5, 1), (1, 1)), children=[
        ui("Logo", rect((110, 110), (40, 0), (0, 0.5), (0, 0.5)),
           [image("UI/Profile/Circle", FIELD)], [
            ui("Ring", stretch(), [image("UI/Profile/Ring", ACCENT, imageType="Filled",
                                         fillMethod="Radial360", fillOrigin=2, fillAmount=0,
                                         raycastTarget=False)])]),
        label("Lvl", "Lvl 1", rect((110, 110), (40, 0), (0, 0.5), (0, 0.5)), BODY, TEXT,
              "MiddleCenter", bold=True),
        label("XP", "0 / 0", rect((260, 40), (170, 20), (0, 0.5), (0, 0.5)), HEADING, TEXT,
              bold=True),
        label("XPCaption", "Experience", rect((260, 30), (170, -20), (0, 0.5), (0, 0.5)), SMALL,
              MUTED),
        ui("Dist", rect((200, 60), (-250, 0), (1, 0.5), (1, 0.5)), children=[
            label("Caption", "Distance", rect((200, 24), (0, 18)), SMALL, MUTED, "MiddleRight"),
            label("Text", "0 KM", rect((200, 36), (0, -12)), HEADING, TEXT, "MiddleRight",
                  bold=True)]),
        ui("Time", rect((200, 60), (-40, 0), (1, 0.5), (1, 0.5)), children=[
            label("Caption", "Time", rect((200, 24), (0, 18)), SMALL, MUTED, "MiddleRight"),
            label("Text", "0d 0h 0m", rect((200, 36), (0, -12)), HEADING, TEXT, "MiddleRight",
                  bold=True)])])
    panel = card("Panel", rect((820, 560)), [
        label("Title", "Delivery complete", rect((700, 56), (0, -16), (0.5, 1), (0.5, 1)), TITLE,
              TEXT, "MiddleCenter", bold=True),
        top,
        card("Content", rect((-48, 240), (0, -240), (0, 1), (0.5, 1), (1, 1)), rows),
        button("Double", path + "/Double", "Double reward", rect((280, 68), (-160, 52), (0.5, 0)),
               primary=True),
        button("Continue", path + "/Continue", "Continue", rect((280, 68), (160, 52), (0.5, 0)))],
        color=PANEL)
    done = modal("JobDone", [panel])
    done["components"].append({"type": "JobFunctions"})
    return done


def autopark():
    path = "UI/Autopark"
    pop = {"type": "Animation", "clip": "Open", "playAutomatically": False,
           "useUnscaledTime": True, "clips": [{"name": "Open", "steps": [
               {"kind": "ScaleTo", "target": [0.8, 0.8, 1], "start": 0, "duration": 0},
               {"kind": "ScaleTo", "target": [1, 1, 1], "start": 0.01, "duration": 0.25,
                "ease": "OutBack"}]}]}
    return ui("Autopark", rect((560, 200), (0, 170), (0.5, 0)), [pop], [
        card("Bg", stretch(), [
            label("Text", "Reverse the trailer into the bay", rect((500, 40), (0, -18),
                                                                    (0.5, 1), (0.5, 1)),
                  HEADING, TEXT, "MiddleCenter", bold=True),
            slider("Slider", path + "/Bg/Slider", rect((500, 36), (0, 0)), 0, 1, 0,
                   interactable=False, handle=False),
            label("Wrong", "Wrong way round: back the trailer in!", rect((500, 36), (0, 0)),
                  BODY, BAD, "MiddleCenter", bold=True, active=False),
            button("Button", path + "/Bg/Button", "Auto park", rect((240, 60), (0, 46),
                                                                   (0.5, 0)), primary=True)],
            color=PANEL)], active=False)


def show_job_list():
    path = "UI/ShowJobList/Bg"
    return ui("ShowJobList", rect((560, 190), (0, 170), (0.5, 0)), children=[
        card("Bg", stretch(), [
            label("Text", "Welcome to the depot. Look at the job list?",
                  stretch(30, 30, 20, 90), HEADING, TEXT, "MiddleCenter"),
            button("Yes", path + "/Yes", "Job list", rect((220, 60), (-120, 48), (0.5, 0)),
                   primary=True),
            closer(button("No", path + "/No", "Later", rect((220, 60), (120, 48), (0.5, 0))),
                   "UI/ShowJobList")],
            color=PANEL)], active=False)


# ---- the start screen -------------------------------------------------------------------
def start_button(b, action):
    """A start-screen button; its click does `action` ("Play", "EnterName", ...)."""
    b["components"].append({"type": "WelcomeButtons", "Button": action})
    return b


def close_button(b, panel):
    b["components"].append({"type": "ClosePanel", "panel": panel})
    return b


def welcome_panels():
    head = ui("Header", rect((440, 110), (24, -24), (0, 1), (0, 1)), children=[
        card("Profile", stretch(), [
            ui("Avatar", rect((78, 78), (16, 0), (0, 0.5), (0, 0.5)),
               [image("UI/Profile/Circle", ACCENT)]),
            label("Name", "Guest", rect((300, 44), (110, -14), (0, 1), (0, 1)), HEADING, TEXT,
                  bold=True),
            label("Lvl", "Level", rect((80, 34), (110, 14), (0, 0), (0, 0)), BODY, MUTED),
            label("LvlVal", "1", rect((120, 34), (186, 14), (0, 0), (0, 0)), BODY, ACCENT,
                  bold=True)], color=PANEL)])
    title = label("Title", "LONGHAUL", rect((600, 80), (0, -30), (0.5, 1), (0.5, 1)), 56, TEXT,
                  "MiddleCenter", bold=True)
    field = "UI/EnterName/Bg/InputField"
    enter_name = ui("EnterName", rect((520, 250), (-24, -160), (1, 1), (1, 1)), children=[
        card("Bg", stretch(), [
            label("Title", "Your driver name", rect((460, 44), (0, -20), (0.5, 1), (0.5, 1)),
                  HEADING, TEXT, bold=True),
            ui("InputField", rect((460, 64), (0, -80), (0.5, 1), (0.5, 1)), [
                image("UI/Input", FIELD),
                {"type": "InputField", "characterLimit": 16, "textComponent": field + "/Text",
                 "placeholder": field + "/Placeholder", "targetGraphic": field}], [
                label("Placeholder", "Guest", stretch(18, 18), BODY, MUTED),
                label("Text", "", stretch(18, 18), BODY, TEXT)]),
            start_button(button("Ok", "UI/EnterName/Bg/Ok", "Save",
                                rect((200, 60), (-30, 28), (1, 0), (1, 0)), primary=True),
                         "EnterName")], color=PANEL)])
    vote = modal("Vote", [card("Bg", rect((600, 260)), [
        label("Text", "Enjoying the drive?\nRate the game!", stretch(30, 30, 24, 100),
              HEADING, TEXT, "MiddleCenter"),
        button("Rate", "UI/Vote/Bg/Rate", "Rate now", rect((220, 60), (-120, 54), (0.5, 0)),
               primary=True),
        start_button(button("NeverVote", "UI/Vote/Bg/NeverVote", "Never",
                            rect((220, 60), (120, 54), (0.5, 0))), "NeverVote")], color=PANEL)])
    bands = []
    for i, band in enumerate(("Low", "Medium", "High")):
        bands.append(ui(band, rect((160, 56), (-180 + 180 * i, -150), (0.5, 1)),
                        [image("UI/Option", FIELD)], [
            label("Text", band, stretch(40, 8), BODY, TEXT, bold=True),
            ui("Green", rect((22, 22), (20, 0), (0, 0.5)), [image("UI/Dot", GOOD)],
               active=False)]))
    quality = modal("Quality", [card("Bg", rect((620, 300)), [
        label("Title", "Graphics quality", rect((560, 44), (0, -22), (0.5, 1), (0.5, 1)),
              HEADING, TEXT, "MiddleCenter", bold=True),
        label("Text", "", rect((560, 40), (0, -72), (0.5, 1), (0.5, 1)), BODY, MUTED,
              "MiddleCenter")] + bands + [
        close_button(button("Ok", "UI/Quality/Bg/Ok", "OK", rect((200, 60), (0, 50), (0.5, 0)),
                            primary=True), "UI/Quality")], color=PANEL)])
    bar = "UI/LoadScreen/Panel/Slider"
    load_screen = ui("LoadScreen", stretch(), [image("", [0.04, 0.05, 0.08, 1.0])], [
        ui("Panel", rect((720, 160), (0, -180)), children=[
            label("Title", "Loading the road...", rect((720, 50), (0, 40)), HEADING, TEXT,
                  "MiddleCenter", bold=True),
            slider("Slider", bar, rect((720, 40), (0, -20)), 0, 1, 0, interactable=False,
                   handle=False, fill_children=[
                       label("Text", "% 0", rect((90, 34), (-10, 30), (1, 0.5), (1, 0.5)),
                             BODY, TEXT, "MiddleRight", bold=True)])])], active=False)
    play = start_button(button("Play", "UI/Play", "PLAY",
                               rect((300, 100), (-40, 40), (1, 0), (1, 0)), primary=True), "Play")
    play["children"][0]["components"][0]["fontSize"] = 40
    return [title, head, enter_name, play, vote, quality, load_screen]


# ---- the shop ---------------------------------------------------------------------------
# What each pack really adds; the "220" pack is worth one thousand.
COIN_PACKS = [("100_coins", "€ 100,000"), ("220_coins", "€ 1,000"),
              ("450_coins", "€ 450,000")]


def shop_item(name, path, caption, x, extra=None):
    return ui(name, rect((250, 170), (x, -100), (0.5, 1), (0.5, 1)),
              [image("UI/Panel/Card", FIELD), {"type": "Button", "targetGraphic": path}], [
        label("Text", caption, rect((230, 50), (0, -36), (0.5, 1)), HEADING, TEXT,
              "MiddleCenter", bold=True),
        label("Price", "Watch a video", rect((230, 36), (0, 34), (0.5, 0)), BODY, ACCENT,
              "MiddleCenter", bold=True)] + (extra or []))


def profile_videos(path):
    """The profile's two rewarded videos: money and a level."""
    return [button(name, path + "/" + name, caption, rect((130, 46), (-12, y), (1, 1), (1, 1)))
            for name, caption, y in (("WatchCoins", "+ € 1,000", -12),
                                     ("WatchLevel", "+ 1 Level", -66))]


def iap():
    """The shop: every pack is paid for with a rewarded video."""
    bg = "UI/SettingsPanel/Iap/Bg"
    items = [shop_item(pid, bg + "/" + pid, caption, -405 + 270 * i)
             for i, (pid, caption) in enumerate(COIN_PACKS)]
    items.append(shop_item("remove_ads", bg + "/remove_ads", "No ads", 405, [
        ui("hasReceipt", rect((40, 40), (-24, -24), (1, 1)), [image("UI/Tick/Check", GOOD)],
           active=False),
        button("Restore", bg + "/remove_ads/Restore", "Restore",
               rect((160, 44), (0, -30), (0.5, 0)))]))
    error = card("Error", rect((560, 280)), [
        label("Text", "", stretch(30, 30, 24, 110), BODY, TEXT, "MiddleCenter"),
        button("Try", bg + "/Error/Try", "Try again", rect((200, 60), (-110, 50), (0.5, 0)),
               primary=True, active=False),
        button("Close", bg + "/Error/Close", "Close", rect((200, 60), (110, 50), (0.5, 0)),
               active=False),
        button("CloseError", bg + "/Error/CloseError", "Close",
               rect((200, 60), (0, 50), (0.5, 0)))], color=PANEL, active=False)
    message = card("Message", rect((560, 240)), [
        label("Text", "Thank you! Your reward has been added.", stretch(30, 30, 24, 100),
              HEADING, TEXT, "MiddleCenter"),
        button("Ok", bg + "/Message/Ok", "OK", rect((200, 60), (0, 50), (0.5, 0)),
               primary=True)], color=PANEL, active=False)
    contacting = ui("Contacting", stretch(), [image("UI/Panel", DIM)], [
        label("Text", "Contacting the store...", stretch(), HEADING, TEXT, "MiddleCenter",
              bold=True)], active=False)
    shop = modal("Iap", [card("Bg", rect((1120, 480)), [
        label("Title", "Shop", rect((600, 50), (30, -20), (0, 1), (0, 1)), TITLE, TEXT,
              bold=True),
        button("Close", bg + "/Close", "X", rect((60, 52), (-46, -46), (1, 1)), primary=True)] +
        items + [
        label("LoadingStore", "Loading the store...", rect((600, 40), (0, 40), (0.5, 0)), BODY,
              MUTED, "MiddleCenter", active=False),
        contacting, message, error], color=PANEL)])
    shop["components"].append({"type": "Purchaser"})
    return shop


# ---- the garage -------------------------------------------------------------------------
# A rendered picture of a truck or trailer; the garage fills in its texture.
PICTURE = {"type": "RawImage", "color": [1, 1, 1, 1], "raycastTarget": False}
# Where the code places the list items (their pivot is the lower left corner): trucks in two
# columns 470 apart from x = 50, rows 210 apart; trailers in one column from x = 25.
TRUCK_CARD = (460, 200)
TRAILER_CARD = (1110, 140)
TRUCK_GRID_WIDTH = 50 + 470 + TRUCK_CARD[0] + 50
def scroll_view(path, rt, content_height):
    """A vertical list whose items the code places under "Viewport/Content"."""
    viewport = path + "/ScrollView/Viewport"
    return ui("ScrollView", rt, [{"type": "ScrollRect", "content": viewport + "/Content",
                                  "viewport": viewport, "horizontal": False, "vertical": True}],
              [ui("Viewport", stretch(), [image("UI/Panel/Inset", [0, 0, 0, 0.3]),
                                          {"type": "Mask", "showMaskGraphic": True}], [
                  ui("Content", rect((0, content_height), (0, 0), (0, 1), (0.5, 1),
                                     (1, 1)))])])


def catalogue_item(name, path, rt, truck):
    """A truck or trailer of the garage lists; the lists copy it once per entry. "Truck" is
    the picture the garage renders of the model itself."""
    # A truck's card is a tile with the picture in the middle; a trailer's a wide row with
    # the picture on the left and the texts beside it.
    left = 0 if truck else 260
    kids = [ui("Header", rect((-left, 36), (left / 2, -6), (0, 1), (0.5, 1), (1, 1)), children=[
        label("Text", "Name", stretch(12, 50), BODY, TEXT, bold=True)])]
    if truck:
        kids[0]["children"].append(ui("Driving", rect((30, 30), (-22, 0), (1, 0.5)),
                                      [image("UI/Tick/Check", GOOD)], active=False))
        picture = ui("Truck", rect((240, 132), (0, -2)), [PICTURE])
    else:
        picture = ui("Truck", rect((220, 121), (16, 0), (0, 0.5), (0, 0.5)), [PICTURE])
    kids += [picture,
             ui("Price", rect((220, 34), (-12, 6), (1, 0), (1, 0)), children=[
                 label("Value", "€ 0", stretch(), BODY, ACCENT, "MiddleRight", bold=True),
                 label("Owned", "Owned", stretch(), BODY, GOOD, "MiddleRight", bold=True,
                       active=False)]),
             ui("Lvl", rect((90, 34), (12 + left, 6), (0, 0), (0, 0)), [image("UI/Badge", BAD)], [
                 label("Text", "Lvl 1", stretch(), SMALL, TEXT, "MiddleCenter", bold=True)],
                active=False)]
    if truck:
        kids.append(ui("HP", rect((120, 30), (-12, -40), (1, 1), (1, 1)), children=[
            label("Value", "0 HP", stretch(), SMALL, MUTED, "MiddleRight")]))
    return ui(name, rt, [image("UI/Panel/Card", FIELD), {"type": "Button",
                                                         "targetGraphic": path}], kids,
              active=False)


def truck_detail(path):
    panel = path + "/Panel"
    return modal("Detail", [card("Panel", rect((720, 460)), [
        ui("Header", rect((0, 60), (0, 0), (0, 1), (0.5, 1), (1, 1)), children=[
            label("Text", "Truck", rect((300, 50), (30, -6), (0, 1), (0, 1)), HEADING, TEXT,
                  bold=True),
            label("Balance", "Balance: € 0", rect((320, 40), (-90, -10), (1, 1), (1, 1)), BODY,
                  MUTED, "MiddleRight")]),
        button("Close", panel + "/Close", "X", rect((60, 52), (-46, -36), (1, 1)),
               primary=True),
        ui("Image", rect((360, 198), (30, -80), (0, 1), (0, 1)), [PICTURE]),
        ui("Hp", rect((280, 40), (-30, -90), (1, 1), (1, 1)), [text("Power", BODY, MUTED)],
           [label("Value", "0 HP", stretch(), BODY, TEXT, "MiddleRight", bold=True)]),
        ui("Price", rect((280, 40), (-30, -140), (1, 1), (1, 1)), [text("Price", BODY, MUTED)], [
            label("Value", "€ 0", stretch(), BODY, ACCENT, "MiddleRight", bold=True),
            label("Owned", "Owned", stretch(), BODY, GOOD, "MiddleRight", bold=True,
                  active=False)]),
        label("Lvl", "Lvl 1", rect((280, 40), (-30, -190), (1, 1), (1, 1)), BODY, BAD,
              "MiddleRight", bold=True, active=False),
        button("BuyButton", panel + "/BuyButton", "Buy", rect((220, 64), (-130, 56), (0.5, 0)),
               primary=True, active=False),
        button("DriveButton", panel + "/DriveButton", "Drive",
               rect((220, 64), (130, 56), (0.5, 0)), primary=True, active=False)],
        color=PANEL)])


def trailer_list(path):
    return card("Trailers", stretch(), [
        label("Title", "Trailers", rect((400, 50), (30, -8), (0, 1), (0, 1)), TITLE, TEXT,
              bold=True),
        button("Back", path + "/Back", "Back", rect((140, 48), (-24, -12), (1, 1), (1, 1))),
        scroll_view(path, stretch(20, 20, 72, 20), 1400),
        catalogue_item("sampleTrailer", path + "/sampleTrailer",
                       rect(TRAILER_CARD, (25, -140), (0, 1), (0, 0)), truck=False)],
        color=SOLID_PANEL, sprite="UI/Panel", active=False)


def buy_dialog(path):
    return modal("Buy", [
        card("Sure", rect((560, 260)), [
            label("Text", "", stretch(30, 30, 24, 110), HEADING, TEXT, "MiddleCenter"),
            button("Yes", path + "/Sure/Yes", "Buy", rect((200, 60), (-110, 50), (0.5, 0)),
                   primary=True),
            button("No", path + "/Sure/No", "Not now", rect((200, 60), (110, 50), (0.5, 0)))],
             color=SOLID_PANEL, active=False),
        card("NeedMoney", rect((560, 240)), [
            label("Text", "You do not have enough money.", stretch(30, 30, 24, 100), HEADING,
                  TEXT, "MiddleCenter"),
            button("Close", path + "/NeedMoney/Close", "Close",
                   rect((200, 60), (0, 50), (0.5, 0)))], color=SOLID_PANEL, active=False)])


def message_dialog(name, path, message):
    return modal(name, [card("Bg", rect((560, 240)), [
        label("Text", message, stretch(30, 30, 24, 100), HEADING, TEXT, "MiddleCenter"),
        button("Close", path + "/Bg/Close", "Close", rect((200, 60), (0, 50), (0.5, 0)))],
        color=SOLID_PANEL)])


PAINTS = ["Grey", "Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Black", "White"]
PAINT_RGB = {"Grey": [0.55, 0.57, 0.6, 1], "Red": [0.8, 0.12, 0.1, 1],
             "Orange": [0.95, 0.5, 0.1, 1], "Yellow": [0.95, 0.82, 0.15, 1],
             "Green": [0.2, 0.62, 0.25, 1], "Blue": [0.15, 0.35, 0.8, 1],
             "Purple": [0.5, 0.22, 0.7, 1], "Black": [0.08, 0.08, 0.09, 1],
             "White": [0.95, 0.95, 0.95, 1]}
# Accessories per slot: the most any truck offers.
SLOTS = [("Top", "Roof", 2), ("Middle", "Side", 2), ("Bottom", "Bumper", 3)]
ACCESSORY_PRICES = ["€ 1,000", "€ 1,500", "€ 2,000"]


def marked(name, path, rt, components, kids):
    """An option with a hidden "Selected" highlight the code shows on the picked one, drawn
    behind its labels."""
    return ui(name, rt, components + [{"type": "Button", "targetGraphic": path}], [
        ui("Selected", stretch(-4, -4, -4, -4),
           [image("UI/Option/On", PICKED, raycastTarget=False)], active=False)] + kids)


def swatch(name, path, rt, rgb):
    """A colour to pick; "Selected" is a tick over the chosen one, dark on light paints."""
    ink = DARK_TEXT if sum(rgb[:3]) > 2.2 else TEXT
    return ui(name, rt, [image("UI/Option", rgb), {"type": "Button", "targetGraphic": path}], [
        ui("Selected", stretch(10, 10, 10, 10),
           [image("UI/Tick/Check", ink, raycastTarget=False)], active=False)])


def customise(path):
    """The paint and accessory shop of the current truck, over the garage."""
    colours = []
    for row, (part, caption) in enumerate((("Head", "Cab colour"), ("Body", "Body colour"))):
        own = path + "/Colors/" + part
        swatches = [label("Label", caption, rect((520, 28), (0, 0), (0, 1), (0, 1)), BODY,
                          MUTED)]
        for i, paint in enumerate(PAINTS):
            swatches.append(swatch(paint, own + "/" + paint,
                                   rect((46, 46), (i * 56, -32), (0, 1), (0, 1)),
                                   PAINT_RGB[paint]))
        colours.append(ui(part, rect((520, 84), (0, -88 * row), (0, 1), (0, 1)),
                          children=swatches))
    slots = []
    for row, (slot, caption, count) in enumerate(SLOTS):
        own = path + "/Options/" + slot
        kids = [label("Label", caption, rect((400, 28), (0, 0), (0, 1), (0, 1)), BODY, MUTED)]
        for k in range(1, count + 1):
            kids.append(marked(str(k), own + "/" + str(k),
                               rect((120, 60), ((k - 1) * 130, -32), (0, 1), (0, 1)),
                               [image("UI/Option", FIELD)], [
                label("Text", "#%d" % k, rect((120, 30), (0, -2), (0.5, 1), (0.5, 1)), SMALL,
                      TEXT, "MiddleCenter", bold=True),
                label("Price", ACCESSORY_PRICES[k - 1], rect((120, 26), (0, 2), (0.5, 0),
                                                             (0.5, 0)), SMALL, ACCENT,
                      "MiddleCenter")]))
        kids.append(button("Remove", own + "/Remove", "Remove",
                           rect((120, 60), (400, -32), (0, 1), (0, 1)), active=False))
        slots.append(ui(slot, rect((520, 96), (0, -100 * row), (0, 1), (0, 1)), children=kids))
    shop = card("Customise", stretch(), [
        label("Title", "Customise", rect((400, 50), (30, -8), (0, 1), (0, 1)), TITLE, TEXT,
              bold=True),
        button("Close", path + "/Close", "Back", rect((140, 48), (-24, -12), (1, 1), (1, 1))),
        # What the preview stage's camera "Assets/TruckDetail/Camera" draws.
        card("Preview", rect((560, 470), (24, -76), (0, 1), (0, 1)), [
            ui("RawImage", stretch(8, 8, 8, 8), [{"type": "RawImage", "color": [1, 1, 1, 1],
                                                  "texture": PREVIEW_TEXTURE},
                                                 {"type": "PointerEvents"}])],
            color=FIELD, sprite="UI/Panel/Frame"),
        ui("Colors", rect((520, 170), (620, -76), (0, 1), (0, 1)), children=colours),
        ui("Options", rect((520, 300), (620, -250), (0, 1), (0, 1)), children=slots),
        # Beside "Back", clear of the option rows.
        button("Apply", path + "/Apply", "Total : € 0",
               rect((300, 48), (-180, -12), (1, 1), (1, 1)), primary=True),
        modal("Sure", [card("Bg", rect((600, 260)), [
            label("Text", "", stretch(30, 30, 24, 110), HEADING, TEXT, "MiddleCenter"),
            button("Yes", path + "/Sure/Bg/Yes", "Apply", rect((200, 60), (-110, 50), (0.5, 0)),
                   primary=True),
            button("No", path + "/Sure/Bg/No", "Not now",
                   rect((200, 60), (110, 50), (0.5, 0)))], color=SOLID_PANEL)]),
        message_dialog("NoMoney", path + "/NoMoney", "You do not have enough money.")],
        color=SOLID_PANEL, sprite="UI/Panel", active=False)
    shop["components"].append({"type": "TruckDetail"})
    return shop


def furnish_garage(garage_tab, garage):
    """The garage tab around its catalogue: the truck grid with its item template and
    detail dialog, and beside it the trailer list, the purchase dialog, the coupled-trailer
    warning and the customisation panel."""
    tab = "UI/SettingsPanel/Garage"
    own = tab + "/Garage"
    catalogue = next(c for c in garage["components"] if c["type"] == "TruckList")
    catalogue["sampleTruck"] = own + "/sampleTruck"
    catalogue["sampleTrailer"] = tab + "/Trailers/sampleTrailer"
    title = next(c for c in garage["children"] if c["name"] == "Title")
    title["children"] += [
        button("ShowTrailers", own + "/Title/ShowTrailers", "Trailers",
               rect((150, 48), (-85, -8), (0.5, 1), (0.5, 1))),
        button("ShowCustomise", own + "/Title/ShowCustomise", "Customise",
               rect((150, 48), (85, -8), (0.5, 1), (0.5, 1)))]
    garage["children"] += [
        # The grid is as wide as its two columns, in the middle of the tab.
        scroll_view(own, rect((TRUCK_GRID_WIDTH, -92), (0, -26), (0.5, 0), None, (0.5, 1)),
                    900),
        catalogue_item("sampleTruck", own + "/sampleTruck",
                       rect(TRUCK_CARD, (50, -200), (0, 1), (0, 0)), truck=True),
        truck_detail(own + "/Detail")]
    garage_tab["children"] += [
        trailer_list(tab + "/Trailers"), buy_dialog(tab + "/Buy"),
        message_dialog("Warn", tab + "/Warn",
                       "Uncouple the trailer before you change trucks."),
        customise(tab + "/Customise")]


# ---- keyboard and gamepad ---------------------------------------------------------------
# The app's keyboard and gamepad mapping as the Controls tab shows it: each row is named by
# the control's id in the app (its key bindings), and the app fills in and rebinds the "Keys"
# and "Gamepad" cells; these are the defaults it starts from.
KEY_ROWS = [("Gas", "Gas pedal", "W, Up", "Right trigger"),
            ("Brake", "Brake pedal", "S, Down", "Left trigger"),
            ("SteerLeft", "Steer left", "A, Left", "Left stick"),
            ("SteerRight", "Steer right", "D, Right", "Left stick"),
            ("Retarder", "Retarder", "Space", "B"), ("Horn", "Horn", "H", "A"),
            ("Headlights", "Headlights", "L", "X"), ("Camera", "Camera view", "C", "Y"),
            ("Gear", "Forward / reverse", "G", "Back"),
            ("GearUp", "Gear up (manual)", "Shift, Right Shift", "D-pad up"),
            ("GearDown", "Gear down (manual)", "Ctrl, Right Ctrl", "D-pad down"),
            ("Couple", "Couple the trailer", "E", "D-pad right"),
            ("IndicatorLeft", "Left indicator", "Q", "Left shoulder"),
            ("IndicatorRight", "Right indicator", "R", "Right shoulder"),
            ("CruiseControl", "Cruise control", "V", "D-pad left"),
            ("Pause", "Pause menu", "Esc", "Start")]
KEY_COLUMNS = [("Control", 0, 220), ("Keys", 224, 150), ("Gamepad", 378, 162)]
KEY_ROW_HEIGHT = 24  # the table fits the tab on a 20:9 screen
KEY_CELL = [0.26, 0.30, 0.39, 1.0]  # a cell to click, lighter than either stripe


def key_table(x, y):
    path = "UI/SettingsPanel/Controls/Keys"
    rows = [label("Title", "Keyboard and gamepad: click one to change it",
                  rect((540, 30), (0, 0), (0, 1), (0, 1)), BODY, MUTED)]
    header = [label(name, name, rect((w, 24), (cx + 8, 0), (0, 0.5), (0, 0.5)), SMALL, MUTED,
                    bold=True) for name, cx, w in KEY_COLUMNS]
    rows.append(ui("Header", rect((540, KEY_ROW_HEIGHT), (0, -34), (0, 1), (0, 1)),
                   [image("UI/Row", CARD, raycastTarget=False)], header))
    for i, (control, caption, keys, pad) in enumerate(KEY_ROWS, start=1):
        own = path + "/" + control
        (_, cx0, w0), (_, cx1, w1), (_, cx2, w2) = KEY_COLUMNS
        cells = [label("Control", caption, rect((w0, 24), (cx0 + 8, 0), (0, 0.5), (0, 0.5)),
                       SMALL, TEXT)]
        for cell, value, cx, w in (("Keys", keys, cx1, w1), ("Gamepad", pad, cx2, w2)):
            cells.append(ui(cell, rect((w, KEY_ROW_HEIGHT - 4), (cx, 0), (0, 0.5), (0, 0.5)),
                            [image("UI/Option", KEY_CELL),
                             {"type": "Button", "targetGraphic": own + "/" + cell}],
                            [label("Text", value, stretch(8, 4), SMALL, TEXT)]))
        stripe = [image("UI/Row", FIELD if i % 2 else CARD, raycastTarget=False)]
        rows.append(ui(control, rect((540, KEY_ROW_HEIGHT),
                                     (0, -34 - KEY_ROW_HEIGHT * i), (0, 1), (0, 1)),
                       stripe, cells))
    bottom = -34 - KEY_ROW_HEIGHT * (len(KEY_ROWS) + 1) - 8
    rows.append(button("Reset", path + "/Reset", "Reset to defaults",
                       rect((220, 36), (320, bottom), (0, 1), (0, 1))))
    return ui("Keys", rect((540, -bottom + 36), (x, y), (0, 1), (0, 1)), children=rows)


def pause_button():
    """Opens the menu and pauses; drawn with the top-right buttons of the dashboard."""
    pause = button("Pause", "UI/Pause", "MENU", rect((100, 46), (-514, -34), (1, 1)))
    pause["components"] += [{"type": "OpenPanel", "panel": "UI/SettingsPanel",
                             "blockedBy": ["UI/RescueMenu", "UI/JobDone"]},
                            {"type": "MenuEnable", "song": "MenuSong", "MenuNav": NAV_CAM}]
    # The intro shrinks it away and plays this to bring it back.
    pause["components"].append({"type": "Animation", "clips": [{"name": "In", "steps": [
        {"kind": "ScaleTo", "target": [1, 1, 1], "duration": 0.35, "ease": "OutBack"}]}]})
    return pause


# ---- into the scenes --------------------------------------------------------------------
def canvas_root(scene):
    """The scene's "UI" root, made a screen canvas scaling with the screen unless something
    already made it one."""
    ui_root = next(o for o in scene["objects"] if o["name"] == "UI")
    comps = ui_root.setdefault("components", [])
    if not any(c.get("type") == "Canvas" for c in comps):
        comps.insert(0, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay",
                         "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                         "matchWidthOrHeight": 0.5, "screenMatchMode": "Expand"})
    ui_root.setdefault("children", [])
    return ui_root


def add_menus(main_scene, welcome_scene):
    """Adds the menu panels to the two scenes' "UI" roots, in place. The driving scene's
    prompts, the pause button and the start button go just below the settings panel, so that
    the open menu covers them (a depot's job-list prompt would otherwise catch taps meant for
    the menu)."""
    main_ui = canvas_root(main_scene)
    kids = main_ui["children"]
    settings = next(c for c in kids if c["name"] == "SettingsPanel")
    settings_panel(settings)
    at = kids.index(settings)
    kids[at:at] = [pause_button(), repair_gas(), rescue_menu(), job_done(), autopark(),
                   show_job_list()]
    # The start button stays over the depot prompts: a game loaded inside a depot shows both,
    # and the prompt must not swallow the tap that starts the engine.
    start = next(c for c in kids if c["name"] == "StartEngine")
    kids.remove(start)
    kids.insert(kids.index(settings), start)
    canvas_root(welcome_scene)["children"] += welcome_panels()


def furnish(content, write):
    """Adds the menus to the scene files the generator has just written, through its own
    writer, so the output stays byte for byte what a rerun gives."""
    scenes = {}
    for name in ("Main", "Welcome"):
        with open(os.path.join(content, "scenes", name + ".json"), encoding="utf-8") as f:
            scenes[name] = json.load(f)
    add_menus(scenes["Main"], scenes["Welcome"])
    for name, data in scenes.items():
        write(content, "scenes/%s.json" % name, data)
