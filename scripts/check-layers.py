#!/usr/bin/env python3
"""Checks the include lines of the source tree against its layering.

- engine <- platform <- game <- app: no layer includes one above it;
- engine/core, the bottom, includes no other engine folder;
- no two engine folders include each other, directly or round a longer loop.

Prints one line per broken rule (with a file and line that shows it) and exits 1 if any.
Usage: check-layers.py [source root]   (default: the repository this script is in)
"""

import re
import sys
from pathlib import Path

LAYERS = ["engine", "platform", "game", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SUFFIXES = {".hpp", ".cpp", ".h", ".cc"}


def includes(root):
    """Yields (file, line number, included path) for every quoted include under the layers."""
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                m = INCLUDE.match(line)
                if m:
                    yield rel, number, m.group(1)


def folder(path):
    """'engine/ui/button.hpp' -> 'engine/ui'; None for paths outside the layers."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] not in LAYERS:
        return None
    return parts[0] + "/" + parts[1]


def find_cycle(edges):
    """One loop of folders in the graph {folder: {folder: example}}, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    errors = []
    engine_edges = {}
    for rel, number, target in includes(root):
        src_layer = rel.split("/")[0]
        dst_layer = target.split("/")[0]
        where = f"{rel}:{number}: includes \"{target}\""
        if dst_layer in LAYERS and LAYERS.index(dst_layer) > LAYERS.index(src_layer):
            errors.append(f"{where}: {src_layer} must not include {dst_layer}")
            continue
        src, dst = folder(rel), folder(target)
        if src_layer != "engine" or dst_layer != "engine" or src == dst or not src or not dst:
            continue
        if src == "engine/core":
            errors.append(f"{where}: engine/core must include no other engine folder")
        engine_edges.setdefault(src, {}).setdefault(dst, where)
    # Report loops one at a time, cutting an edge of each, so every loop gets a line.
    while True:
        loop = find_cycle(engine_edges)
        if not loop:
            break
        steps = [engine_edges[a][b] for a, b in zip(loop, loop[1:])]
        errors.append("include loop " + " -> ".join(loop) + ":\n    " + "\n    ".join(steps))
        del engine_edges[loop[-2]][loop[-1]]
    return errors


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    if not (root / "engine").is_dir():
        print(f"check-layers: {root} has no engine folder", file=sys.stderr)
        return 2
    errors = check(root)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
