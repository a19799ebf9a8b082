"""The advertising pieces that sit on other screens' objects: the reward buttons hide
themselves when no rewarded video can be shown (TvAdsCheckRewardEnable)."""
import json
import os
import sys

# Every button that pays for something with a rewarded video.
REWARD_BUTTONS = [
    "UI/RepairGas/Bg/Watch",
    "UI/RescueMenu/Window/Video",
    "UI/SettingsPanel/Navigation/Jobs/Warn/NotOk/Ad",
    "UI/JobDone/Panel/Double",
    "UI/SettingsPanel/Navigation/Panel/Profile/Panel/WatchCoins",
    "UI/SettingsPanel/Navigation/Panel/Profile/Panel/WatchLevel",
]


def find(objects, path):
    name, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == name:
            return o if not rest else find(o.get("children", []), rest)
    return None


def furnish(content, write):
    """Adds the ad components to the driving scene the generator has just written."""
    file = os.path.join(content, "scenes", "Main.json")
    with open(file, encoding="utf-8") as f:
        scene = json.load(f)
    for path in REWARD_BUTTONS:
        node = find(scene["objects"], path)
        if node is None:
            print("ads: no reward button at %s" % path, file=sys.stderr)
            continue
        components = node.setdefault("components", [])
        if not any(c["type"] == "TvAdsCheckRewardEnable" for c in components):
            components.append({"type": "TvAdsCheckRewardEnable"})
    write(content, "scenes/Main.json", scene)
