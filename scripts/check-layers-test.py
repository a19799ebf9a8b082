#!/usr/bin/env python3
"""The layering check on small planted trees: each case a few files and what it must say."""

import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
found = importlib.util.spec_from_file_location("check_layers", HERE / "check-layers.py")
check_layers = importlib.util.module_from_spec(found)
found.loader.exec_module(check_layers)

# name: (files as {path: included paths}, a text every error list must hold, or None for clean)
CASES = {
    "clean tree": ({
        "engine/core/log.hpp": [],
        "engine/ui/button.hpp": ["engine/core/log.hpp"],
        "platform/sky/sky.hpp": ["engine/ui/button.hpp"],
        "game/cab/cab.hpp": ["platform/sky/sky.hpp", "engine/core/log.hpp"],
        "app/longhaul/main.cpp": ["game/cab/cab.hpp"],
    }, None),
    "engine includes game": ({
        "engine/ui/button.hpp": ["game/cab/cab.hpp"],
        "game/cab/cab.hpp": [],
    }, "engine must not include game"),
    "platform includes app": ({
        "platform/sky/sky.cpp": ["app/longhaul/frontend.hpp"],
        "app/longhaul/frontend.hpp": [],
    }, "platform must not include app"),
    "core includes another engine folder": ({
        "engine/core/scene.hpp": ["engine/physics/layers.hpp"],
        "engine/physics/layers.hpp": [],
    }, "engine/core must include no other engine folder"),
    "two folders include each other": ({
        "engine/render/camera.hpp": ["engine/ui/event.hpp"],
        "engine/ui/canvas.cpp": ["engine/render/screen.hpp"],
        "engine/ui/event.hpp": [],
        "engine/render/screen.hpp": [],
    }, "include loop engine/render -> engine/ui -> engine/render"),
    "a loop round three folders": ({
        "engine/assets/a.cpp": ["engine/render/b.hpp"],
        "engine/render/b.hpp": ["engine/audio/c.hpp"],
        "engine/audio/c.hpp": ["engine/assets/a.hpp"],
        "engine/assets/a.hpp": [],
    }, "include loop engine/assets -> engine/render -> engine/audio -> engine/assets"),
    "system headers and same-folder includes are no edges": ({
        "engine/core/a.hpp": ["engine/core/b.hpp", "vector"],
        "engine/core/b.hpp": ["engine/core/a.hpp"],
    }, None),
}


def plant(root, files):
    for rel, targets in files.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("".join(f'#include "{t}"\n' for t in targets))


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                root = Path(tmp)
                plant(root, files)
                errors = check_layers.check(root)
                if expected is None:
                    self.assertEqual(errors, [])
                else:
                    self.assertTrue(any(expected in e for e in errors), "\n".join(errors))


if __name__ == "__main__":
    sys.exit(unittest.main())
