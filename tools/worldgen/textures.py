"""The world's small textures, drawn here and written as PNG files under content/textures/World
with a description beside each. Deterministic: the same script writes the same bytes."""
import math
import struct
import zlib


def _png(width, height, rows):
    """rows: top row first, each a bytes object of width * 4 RGBA values."""
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _hash(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def _value_noise(x, y, cell, seed, size):
    """Smooth noise that wraps at `size` pixels, so the texture tiles without a seam."""
    n = size // cell
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(i, j):
        return _hash(i % n, j % n, seed)
    top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx
    bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy


def _image(width, height, colour_at):
    rows = []
    total = [0.0, 0.0, 0.0]
    for y in range(height):
        row = bytearray()
        for x in range(width):
            c = colour_at(x, y)
            # Quantised a little: flat runs compress, and nobody sees the difference.
            rgb = [max(0, min(255, int(round(v * 255 / 4)) * 4)) for v in c[:3]]
            alpha = 255 if len(c) < 4 else max(0, min(255, int(round(c[3] * 255))))
            row += bytes(rgb + [alpha])
            for i in range(3):
                total[i] += rgb[i] / 255.0
        rows.append(bytes(row))
    mean = [round(t / (width * height), 3) for t in total]
    return _png(width, height, rows), mean


def _mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def _grain(base, x, y, size, seed, amount, cells=(16, 4)):
    n = sum(_value_noise(x, y, c, seed + k, size) for k, c in enumerate(cells)) / len(cells)
    return [v * (1 + (n - 0.5) * amount) for v in base]


def asphalt(x, y, size=128):
    c = _grain([0.30, 0.30, 0.31], x, y, size, 1, 0.35, (8, 2))
    return [v * (0.85 + 0.3 * _hash(x, y, 7)) for v in c]


# The motorway: u runs along the road (one dash cycle per texture width), v across its
# 15 m. Lanes are 3.75 m either side of the centre; edge lines outside them, then the hard
# shoulder.
MOTORWAY_WIDTH_M = 15.0
MOTORWAY_ALONG = 64
MOTORWAY_ACROSS = 256


def motorway(x, y):
    across = (y + 0.5) / MOTORWAY_ACROSS * MOTORWAY_WIDTH_M - MOTORWAY_WIDTH_M / 2
    c = asphalt(x, y % 128, 128)
    line = [0.86, 0.86, 0.82]
    if abs(across) > 5.15:
        c = [v * 1.12 for v in c]  # the shoulder is laid later, a shade lighter
    if 4.9 <= abs(across) <= 5.15:
        return _mix(c, line, 0.9)
    if abs(across) <= 0.09 and x < MOTORWAY_ALONG // 3:
        return _mix(c, line, 0.9)
    return c


def grass(x, y, size=128):
    base = _mix([0.26, 0.42, 0.16], [0.36, 0.48, 0.20], _value_noise(x, y, 32, 3, size))
    c = _grain(base, x, y, size, 4, 0.45, (8, 2))
    if _hash(x, y, 9) > 0.985:
        c = [0.55, 0.55, 0.30]  # a dry blade now and then
    return c


def field(x, y, size=128):
    # Crop rows along u, with a little wind in the colour.
    row = 0.5 + 0.5 * math.sin(y / size * 2 * math.pi * 16)
    base = _mix([0.62, 0.56, 0.24], [0.72, 0.66, 0.30], _value_noise(x, y, 32, 5, size))
    return _grain([v * (0.85 + 0.2 * row) for v in base], x, y, size, 6, 0.25, (4,))


def soil(x, y, size=128):
    furrow = 0.5 + 0.5 * math.sin(y / size * 2 * math.pi * 12)
    base = _mix([0.36, 0.26, 0.17], [0.45, 0.34, 0.22], furrow)
    return _grain(base, x, y, size, 8, 0.4, (8, 2))


def concrete(x, y, size=128):
    c = _grain([0.66, 0.65, 0.62], x, y, size, 10, 0.18, (16, 2))
    if x % 64 == 0 or y % 64 == 0:
        c = [v * 0.7 for v in c]  # the joints between slabs
    return c


def rock(x, y, size=128):
    strata = _value_noise(x // 4, y, 8, 12, size)
    base = _mix([0.42, 0.40, 0.37], [0.55, 0.52, 0.48], strata)
    return _grain(base, x, y, size, 13, 0.5, (16, 4, 2))


def facade(x, y, size=64):
    """One bay of a wall, 3.5 m wide and 3.2 m high: plaster and a window with a sill. The
    panes are marked by an alpha of 0: the renderer lights a share of them at night."""
    u, v = x / size, 1 - y / size  # v up
    plaster = _grain([0.80, 0.74, 0.64], x, y, size, 15, 0.12, (8,))
    if 0.22 <= u <= 0.78 and 0.30 <= v <= 0.82:
        if abs(u - 0.5) < 0.02 or abs(v - 0.58) < 0.02:
            return [0.85, 0.85, 0.82]  # the window's frame
        sky = _mix([0.22, 0.30, 0.38], [0.45, 0.55, 0.62], (v - 0.30) / 0.52)
        return sky + [0.0]
    if 0.20 <= u <= 0.80 and 0.26 <= v < 0.30:
        return [0.62, 0.60, 0.58]  # the sill
    return plaster


def roof_tiles(x, y, size=64):
    row = y % 8
    shift = 4 if (y // 8) % 2 else 0
    edge = row == 7 or (x + shift) % 8 == 0
    base = _grain([0.55, 0.24, 0.16], x, y, size, 17, 0.25, (8,))
    return [v * (0.65 if edge else 1.0) for v in base]


TEXTURES = {
    "Asphalt": (128, 128, asphalt),
    "Motorway": (MOTORWAY_ALONG, MOTORWAY_ACROSS, motorway),
    "Grass": (128, 128, grass),
    "Field": (128, 128, field),
    "Soil": (128, 128, soil),
    "Concrete": (128, 128, concrete),
    "Rock": (128, 128, rock),
    "Facade": (64, 64, facade),
    "Roof": (64, 64, roof_tiles),
}


def write_all(content, write_json):
    """Writes textures/World/<name>.png and its description; returns the names."""
    import os
    folder = os.path.join(content, "textures", "World")
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, draw) in sorted(TEXTURES.items()):
        data, mean = _image(w, h, lambda x, y: draw(x, y))
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(data)
        # The mean colour stands in while the image loads, or if it cannot be read.
        write_json("textures/World/%s.json" % name,
                   {"kind": "Texture2D", "image": name + ".png", "color": mean})
    return sorted(TEXTURES)
