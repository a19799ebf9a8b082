#!/usr/bin/env python3
"""Writes the game's world as data under content/: the scenes "Main" and "Welcome" and the
resources (trucks, trailers, accessories, the route template "Navigation", "ParkSpot") plus
the paint textures.

The map follows the real geography at one scale, SCALE world units per kilometre. Run it from
anywhere; it writes next to itself (../../content) unless given another content directory:

    python3 tools/worldgen/worldgen.py [content-dir]

The output is deterministic: the same script writes the same files.
"""
import heapq
import json
import math
import os
import sys

from roads import CITIES, JUNCTIONS, ROADS, ROAD_KM
import ads
import lamps
import roadside
import scenery
import textures
import hud
import menus
import vehicles
import traffic as traffic_models  # tools/models, on the path vehicles gives
from plane import add, distance_to_line, heading, length, mul, norm, right_of, sub
from shapes import (MOTORWAY, ROAD, ROAD_MATERIALS, SHARED_MATERIALS, lit_windows, obj, r3,
                    textured)
from shapes import solid as _solid

# ---- scale and projection ----------------------------------------------------------------
SCALE = 10.0  # world units per kilometre
KM_PER_DEG_LAT = 111.0
KM_PER_DEG_LON = 70.0  # cos 50 deg x 111 km
LAT0, LON0 = 49.0, 12.0  # the map's origin
# Motorways wind: a road is this much longer than the straight line between its towns. Chosen
# so that the shortest routes come close to the real road distances (see content/README.md).
DETOUR = 1.22

NODE_RADIUS = 40.0   # where a road leaves a town's interchange
LANE = 3.0           # lane centre from the road's centre line
ROUTE_Y = 0.3        # route splines float just above the road surface
POINT_SPACING = 120.0
DEPOT_DISTANCE = 220.0  # depot gate from the interchange
GROUND_TILE = 2000.0
# The ground a tile shows while the truck is on it: the same textured grass the truck's
# ground check puts back when it leaves.
GROUND_DETAIL = ["World/Grass"]

CITY_NAMES = [c[0] for c in CITIES]  # in Custom::Cities order, Berlin = 0

# What the auxiliary cameras draw into, width x height: the right mirror (portrait, like its
# glass), the dashboard's round navigation view, and the menu map and the garage preview at
# the size of the images that show them.
RENDER_TEXTURES = {"MirrorRight": (256, 384), "Navigation": (320, 320),
                   "MenuMap": (584, 544), "Preview": (544, 454)}


def project(lat, lon):
    return ((lon - LON0) * KM_PER_DEG_LON * SCALE, (lat - LAT0) * KM_PER_DEG_LAT * SCALE)


NODES = {name: project(lat, lon) for name, lat, lon in CITIES + JUNCTIONS}


def polyline_length(points):
    return sum(length(sub(b, a)) for a, b in zip(points, points[1:]))


def walk_back(points, at, distance):
    """The point `distance` before `at` along a polyline that passes near `at`, and the
    polyline's direction there."""
    best, best_i = None, 0
    for i, (a, b) in enumerate(zip(points, points[1:])):
        ab = sub(b, a)
        t = max(0.0, min(1.0, ((at[0] - a[0]) * ab[0] + (at[1] - a[1]) * ab[1]) / (length(ab) ** 2)))
        q = add(a, mul(ab, t))
        if best is None or length(sub(q, at)) < length(sub(best, at)):
            best, best_i = q, i
    p, i, left = best, best_i, distance
    while True:
        a = points[i]
        step = length(sub(p, a))
        if step >= left or i == 0:
            d = norm(sub(points[i + 1], a))
            return (sub(p, mul(d, min(left, step))), d)
        left -= step
        p, i = a, i - 1


def traffic_points(line, stray=1.2):
    """Control points of a road's traffic spline: straight along each piece of asphalt and,
    at each corner of the road, round an arc that keeps within `stray` metres of the corner,
    so that both lanes stay on the asphalt and in their own half of it. The corners are named
    by their index, the points of their arc after it."""
    out = [obj("0", pos=xz3(line[0]))]
    for k in range(1, len(line) - 1):
        a, p, b = line[k - 1], line[k], line[k + 1]
        d_in, d_out = norm(sub(p, a)), norm(sub(b, p))
        turn = math.acos(max(-1.0, min(1.0, d_in[0] * d_out[0] + d_in[1] * d_out[1])))
        if turn < 1e-3:
            out.append(obj(str(k), pos=xz3(p)))
            continue
        half = turn / 2
        radius = stray / (1 / math.cos(half) - 1)
        reach = min(radius * math.tan(half), 0.4 * length(sub(p, a)), 0.4 * length(sub(b, p)))
        start, end = sub(p, mul(d_in, reach)), add(p, mul(d_out, reach))
        # A quadratic curve from tangent point to tangent point, its control at the corner:
        # close enough to the arc, and it never leaves the corner's inside.
        out.append(obj("%da" % k, pos=xz3(start)))
        for i, t in enumerate((0.25, 0.5, 0.75)):
            q = add(add(mul(start, (1 - t) ** 2), mul(p, 2 * t * (1 - t))), mul(end, t * t))
            out.append(obj(str(k) if i == 1 else "%d%s" % (k, "bc"[i // 2]), pos=xz3(q)))
        out.append(obj("%dd" % k, pos=xz3(end)))
    out.append(obj(str(len(line) - 1), pos=xz3(line[-1])))
    return out


# ---- the road graph ---------------------------------------------------------------------
def edge_target(u, v):
    return length(sub(NODES[v], NODES[u])) * DETOUR


def road_centreline(u, v):
    """The centre line from u's interchange to v's, winding gently so that its length is the
    straight distance times DETOUR. Trimmed by NODE_RADIUS at both ends."""
    a, b = NODES[u], NODES[v]
    straight = length(sub(b, a))
    d = norm(sub(b, a))
    n = right_of(d)
    waves = max(2, round(straight / 700))
    count = max(8, int(straight / POINT_SPACING))
    target = edge_target(u, v)

    def points(amp):
        out = []
        for i in range(count + 1):
            t = i / count
            off = amp * math.sin(math.pi * waves * t)
            out.append(add(add(a, mul(d, straight * t)), mul(n, off)))
        return out

    lo, hi = 0.0, straight
    for _ in range(60):
        mid = (lo + hi) / 2
        if polyline_length(points(mid)) < target:
            lo = mid
        else:
            hi = mid
    pts = points(lo)
    # Trim: drop the points within NODE_RADIUS of either town and start exactly on the circle.
    start = add(a, mul(norm(sub(pts[1], a)), NODE_RADIUS))
    end = add(b, mul(norm(sub(pts[-2], b)), NODE_RADIUS))
    inner = [p for p in pts[1:-1]
             if length(sub(p, a)) > NODE_RADIUS * 2 and length(sub(p, b)) > NODE_RADIUS * 2]
    return [start] + inner + [end], lo


def offset_line(points, side):
    """The line `side` units to the right of the drawn direction."""
    out = []
    for i, p in enumerate(points):
        d = norm(sub(points[min(i + 1, len(points) - 1)], points[max(i - 1, 0)]))
        out.append(add(p, mul(right_of(d), side)))
    return out


def node_shortest_paths(src):
    """Shortest paths from one node (city or junction) to every city: {city: (path, dist)}."""
    adj = {n: [] for n in NODES}
    for u, v in ROADS:
        w = edge_target(u, v)
        adj[u].append((v, w))
        adj[v].append((u, w))
    dist, prev, heap = {src: 0.0}, {}, [(0.0, src)]
    while heap:
        d, n = heapq.heappop(heap)
        if d > dist.get(n, math.inf):
            continue
        for m, w in sorted(adj[n]):
            if d + w < dist.get(m, math.inf) - 1e-6:
                dist[m] = d + w
                prev[m] = n
                heapq.heappush(heap, (d + w, m))
    out = {}
    for dst in CITY_NAMES:
        path = [dst]
        while path[-1] != src:
            path.append(prev[path[-1]])
        out[dst] = (list(reversed(path)), dist[dst])
    return out


def shortest_paths():
    adj = {n: [] for n in NODES}
    for u, v in ROADS:
        w = edge_target(u, v)
        adj[u].append((v, w))
        adj[v].append((u, w))
    paths = {}
    for src in CITY_NAMES:
        dist = {src: 0.0}
        prev = {}
        heap = [(0.0, src)]
        while heap:
            d, n = heapq.heappop(heap)
            if d > dist.get(n, math.inf):
                continue
            for m, w in sorted(adj[n]):
                nd = d + w
                if nd < dist.get(m, math.inf) - 1e-6:
                    dist[m] = nd
                    prev[m] = n
                    heapq.heappush(heap, (nd, m))
        for dst in CITY_NAMES:
            if dst == src:
                continue
            path = [dst]
            while path[-1] != src:
                path.append(prev[path[-1]])
            paths[(src, dst)] = (list(reversed(path)), dist[dst])
    return paths


# ---- scene object helpers ---------------------------------------------------------------
def solid(name, shape, pos, size, color, **kw):
    return _solid(obj, name, shape, pos, size, color, **kw)


def box_trigger(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": r3(size), "center": r3(center)}


def box_collider(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": r3(size), "center": r3(center)}


def xz3(p, y=0.0):
    return (p[0], y, p[1])


def to_template(p, y):
    """A world point (x, z) at height y in the route template's space: the route object is
    placed at (0, -2, 0) turned 180 degrees about X, which flips y and z."""
    return (p[0], -(y + 2.0), -p[1])


def spline_piece(name, points, navigate, straight):
    pts = [obj(str(i), pos=to_template(p, ROUTE_Y)) for i, p in enumerate(points)]
    nav = {"type": "NavigationPath", "IsArrowsStraight": straight,
           "NavigateTo": [{"From": f, "To": sorted(t, key=CITY_NAMES.index)}
                          for f, t in sorted(navigate.items(), key=lambda kv: CITY_NAMES.index(kv[0]))]}
    return obj(name, components=[{"type": "Spline"}, nav], children=pts)


def stable_fraction(text, lo, hi):
    """A value in [lo, hi] fixed by a name, so that a rerun writes the same world."""
    h = 0
    for ch in text:
        h = (h * 131 + ord(ch)) % 1000003
    return lo + (hi - lo) * (h % 1000) / 999.0


# ---- the world --------------------------------------------------------------------------
class World:
    def __init__(self):
        self.paths = shortest_paths()
        self.lines = {}  # (u, v) drawn u->v: centre line
        for u, v in ROADS:
            self.lines[(u, v)], _ = road_centreline(u, v)
        self.depot_dir = {c: self._free_direction(c) for c in CITY_NAMES}
        self.node_paths = {n: node_shortest_paths(n) for n in NODES}
        self.clearance = self._clearance()
        # The hills first: the trees and fields placed after them keep off them.
        xs = [p[0] for p in NODES.values()]
        zs = [p[1] for p in NODES.values()]
        self.hill_parts = scenery.hills(((min(xs) - 900, min(zs) - 900),
                                         (max(xs) + 900, max(zs) + 900)), self.clearance)

    def _clearance(self):
        """What scenery keeps clear of: every road, the interchanges, the towns with their
        yards, and the stations, tunnels and signs along the roads."""
        clear = scenery.Clearance(list(self.lines.values()))
        for n in NODES:
            clear.keep_out(NODES[n], NODE_RADIUS + 40)
        # The plain east of Berlin stays flat and open for a good kilometre each way: level
        # ground to try a truck's paces on away from the traffic.
        clear.keep_out((2200.0, 2900.0), 900.0)
        for c in CITY_NAMES:
            clear.keep_out(add(NODES[c], mul(self.depot_dir[c], 330)), 380)
        for u, v in ROADS:
            for site in self.station_sites(u, v):
                clear.keep_out(site["at"], 110)
                clear.keep_out(site["sign"], 12)
            for t in self.tunnels_on(u, v):
                clear.keep_out(t["at"], t["length"] / 2 + 30)
            for a, b in ((u, v), (v, u)):
                lane, _ = self.lane(a, b)
                clear.keep_out(roadside.sign_place(lane)[0], 10)
        return clear

    def _free_direction(self, city):
        """The direction from a city's interchange into the widest gap between its roads:
        the city and its depot lie there, clear of the motorways."""
        angles = []
        for u, v in ROADS:
            if city in (u, v):
                other = v if u == city else u
                d = sub(NODES[other], NODES[city])
                angles.append(math.atan2(d[1], d[0]))
        angles.sort()
        best, gap = 0.0, -1.0
        for i, a in enumerate(angles):
            b = angles[(i + 1) % len(angles)] + (2 * math.pi if i == len(angles) - 1 else 0)
            if b - a > gap:
                gap, best = b - a, (a + b) / 2
        return (math.cos(best), math.sin(best))

    def lane(self, u, v):
        """The driving lane from u to v, in driving order, and whether its spline is drawn
        that way (the lane of the road's second direction is drawn against it)."""
        if (u, v) in self.lines:
            return offset_line(self.lines[(u, v)], LANE), True
        line = self.lines[(v, u)]
        drawn = offset_line(line, -LANE)  # right of v->u = left of u->v
        return list(reversed(drawn)), False

    def depot_gate(self, city):
        return add(NODES[city], mul(self.depot_dir[city], DEPOT_DISTANCE))

    def city_lanes(self, city):
        """Exit lane (depot gate to the interchange) and entry lane (interchange to the gate),
        in driving order."""
        d = self.depot_dir[city]
        gate = self.depot_gate(city)
        ring = add(NODES[city], mul(d, NODE_RADIUS))
        # From inside the yard, through the gate, to the interchange.
        yard = add(gate, mul(d, 25))
        line = [yard, gate, add(gate, mul(sub(ring, gate), 0.5)), ring]  # drawn yard -> ring
        exit_drive = offset_line(line, LANE)     # driven as drawn, right-hand lane
        enter_drawn = offset_line(line, -LANE)   # driven ring -> gate, drawn the other way
        return exit_drive, enter_drawn

    # -- the route template --
    def navigation(self):
        city_pieces, road_pieces, junction_pieces = [], [], []
        road_nav = {}      # (u, v) -> {from: set(to)}
        junction_nav = {}  # (node, a, b) -> {from: set(to)}
        for (src, dst), (path, _) in sorted(self.paths.items()):
            for u, v in zip(path, path[1:]):
                road_nav.setdefault((u, v), {}).setdefault(src, set()).add(dst)
            hops = [None] + path + [None]
            for i in range(1, len(hops) - 1):
                key = (hops[i], hops[i - 1], hops[i + 1])
                junction_nav.setdefault(key, {}).setdefault(src, set()).add(dst)

        for c in CITY_NAMES:
            exit_drive, enter_drawn = self.city_lanes(c)
            city_pieces.append(spline_piece(c + "Exit", exit_drive,
                                            {c: set(x for x in CITY_NAMES if x != c)}, True))
            # The entry is drawn from the depot outwards, against the driving direction;
            # its name says so.
            city_pieces.append(spline_piece(c + "Enter", enter_drawn,
                                            {x: {c} for x in CITY_NAMES if x != c}, False))

        for u, v in ROADS:
            for a, b in ((u, v), (v, u)):
                lane, straight = self.lane(a, b)
                drawn = lane if straight else list(reversed(lane))
                road_pieces.append(spline_piece("Road" + a + b, drawn,
                                                road_nav.get((a, b), {}), straight))

        for (node, a, b), nav in sorted(junction_nav.items(), key=lambda kv: str(kv[0])):
            start = self.lane_end(node, a, arriving=True)
            end = self.lane_end(node, b, arriving=False)
            mid = add(NODES[node], mul(sub(add(start, end), mul(NODES[node], 2)), 0.25))
            name = "Junction" + node + (a or "Depot") + (b or "Depot")
            junction_pieces.append(spline_piece(name, [start, mid, end], nav, True))

        for piece in city_pieces + road_pieces + junction_pieces:
            assert not any(ch in piece["name"] for ch in "-:|"), piece["name"]
        for piece in road_pieces + junction_pieces:
            assert "enter" not in piece["name"].lower(), piece["name"]
        return obj("Navigation", children=[obj("City", children=city_pieces),
                                           obj("Roads", children=road_pieces),
                                           obj("Junction", children=junction_pieces)])

    def lane_end(self, node, other, arriving):
        """Where a lane meets the interchange of `node`: the end of the lane arriving from
        `other`, or the start of the lane leaving towards it; `other` None is the city."""
        if other is None:
            exit_drive, enter_drawn = self.city_lanes(node)
            return enter_drawn[-1] if arriving is False else exit_drive[-1]
        if arriving:
            lane, _ = self.lane(other, node)
            return lane[-1]
        lane, _ = self.lane(node, other)
        return lane[0]

    # -- the map under "Map" --
    def city_section(self, c):
        d = self.depot_dir[c]
        gate = self.depot_gate(c)
        centre = add(NODES[c], mul(d, DEPOT_DISTANCE + 250))
        h = heading(d)
        side = right_of(d)
        street1 = add(NODES[c], mul(d, DEPOT_DISTANCE / 2))
        streets = [solid("Street1", "box", xz3(street1, 0.02),
                         (12, 0.05, DEPOT_DISTANCE), ROAD, rot=(0, h, 0), layer=8,
                         components=[box_collider((1, 1, 1))]),
                   solid("Street2", "box", xz3(centre, 0.02), (10, 0.05, 300), ROAD,
                         rot=(0, h + 90, 0), layer=8, components=[box_collider((1, 1, 1))])]
        # Pavements with kerbs along both streets: a step a truck can mount, not a wall.
        paving = textured("Concrete", (4, 40), tint=(0.9, 0.9, 0.88))
        walk = DEPOT_DISTANCE - NODE_RADIUS - 25
        walk_mid = add(NODES[c], mul(d, NODE_RADIUS + 20 + walk / 2))
        for s_ in (-1, 1):
            streets.append(solid("Pavement%s" % ("Left" if s_ < 0 else "Right"), "box",
                                 xz3(add(walk_mid, mul(side, s_ * 7.6)), 0.075),
                                 (3.2, 0.15, walk), paving, rot=(0, h, 0), layer=8,
                                 shadows=False, components=[box_collider((1, 1, 1))]))
            streets.append(solid("Pavement2%s" % ("Front" if s_ < 0 else "Back"), "box",
                                 xz3(add(centre, mul(d, s_ * 6.6)), 0.075), (3.2, 0.15, 300),
                                 paving, rot=(0, h + 90, 0), layer=8, shadows=False,
                                 components=[box_collider((1, 1, 1))]))
        buildings = self.town_buildings(c, centre, d, side)
        depot = self.depot_look(c, gate, h)
        # Lamps on the pavements' outer halves, staggered from side to side, their arms over
        # the carriageway.
        start = add(NODES[c], mul(d, NODE_RADIUS + 25))
        end = add(NODES[c], mul(d, DEPOT_DISTANCE - 12))
        # None on a motorway that passes the town.
        def clear(p):
            return all(distance_to_line(p, line) > 12 for line in self.lines.values())
        street_lamps = lamps.along("LampLeft", start, end, -8.6, 36, clear) + \
            lamps.along("LampRight", add(start, mul(d, 18)), end, 8.6, 36, clear)
        cross_from, cross_to = add(centre, mul(side, 140)), add(centre, mul(side, -140))
        street_lamps += lamps.along("Lamp2Front", cross_from, cross_to, 7.6, 35, clear) + \
            lamps.along("Lamp2Back", add(cross_from, mul(side, -17)), cross_to, -7.6, 35, clear)
        board = obj(c + "Repair", pos=xz3(add(gate, mul(side, -30))), rot=(0, h, 0), children=[
            solid("Jobs", "box", (0, 2.5, 0), (3, 2, 0.2), "yellow", layer=12,
                  components=[box_collider((1, 1, 1))]),
            solid("Post", "box", (0, 0.75, 0), (0.2, 1.5, 0.2), "steel", layer=12,
                  components=[box_collider((1, 1, 1))])])
        trees = []
        for i in range(8):
            # Street trees along the far side of the cross street, clear of the blocks.
            p = add(add(centre, mul(d, 48 + 10 * (i % 2))), mul(side, -130 + 36 * i))
            trees.append(scenery.tree("Tree%d" % i, p, scenery.rand(c, i), i % 3 == 0))
        grass = obj("Grass", layer=14, children=trees)
        return obj(c, children=[grass, board, obj("Streets", children=streets),
                                obj("Lamps", children=street_lamps),
                                obj("Buildings", children=buildings), depot])

    def town_buildings(self, c, centre, d, side):
        """The town beyond the yard: the eight older buildings (Building1..8, their box is
        their collider) with windows and roofs, blocks of flats along the cross street facing
        it and houses behind them, none on another or on a street. Footprints are kept in
        the town's frame: (across, along) from the interchange, along the depot direction."""
        h = heading(d)
        out, taken = [], []

        def place(a, x):
            return add(add(NODES[c], mul(d, a)), mul(side, x))
        # The cross street and the street to the yard, with their pavements.
        taken.append((0, DEPOT_DISTANCE + 250, 300, 16))
        taken.append((0, DEPOT_DISTANCE / 2, 22, DEPOT_DISTANCE))
        for i in range(8):
            along = 120 + 70 * (i // 2)
            if i in (4, 5):
                along += 40  # off the cross street
            across = (-1 if i % 2 else 1) * (60 + 25 * (i % 3))
            size = (18 + 6 * (i % 3), 10 + 8 * ((i * 5) % 4), 18 + 4 * (i % 2))
            a = DEPOT_DISTANCE + along
            out.append(scenery.unseen(solid(
                "Building%d" % (i + 1), "box", xz3(place(a, across), size[1] / 2), size,
                "building" if i % 3 else "concrete", rot=(0, h, 0), layer=13,
                components=[box_collider((1, 1, 1))], children=scenery.dress(size, (c, i)))))
            taken.append((across, a, size[0], size[2]))
            if i == 1:
                # The way a driver comes at it side on must stay open.
                taken.append((across + size[0] / 2 + 25, a, 50, size[2] + 6))
        street = DEPOT_DISTANCE + 250
        for row, off in ((0, -1), (1, 1)):
            x, k = -150.0, 0
            while x < 150:
                seed = (c, row, k)
                w = 22 + 10 * scenery.rand(*seed, "w")
                depth = 16 + 6 * scenery.rand(*seed, "d")
                height = 3.2 * (3 + int(4 * scenery.rand(*seed, "h")))
                foot = (x + w / 2, street + off * (11 + depth / 2), w, depth)
                if not any(scenery.overlaps(foot, t, 3) for t in taken):
                    out.append(scenery.block("Block%d_%d" % (row, k), place(foot[1], foot[0]),
                                             h + (180 if off < 0 else 0), (w, height, depth),
                                             seed))
                    taken.append(foot)
                x += w + 6
                k += 1
        for k in range(6):
            seed = (c, "house", k)
            w, depth = 9 + 3 * scenery.rand(*seed, "w"), 8 + 3 * scenery.rand(*seed, "d")
            foot = (-125 + 50 * k, street + 60 + 16 * (k % 2), w, depth)
            if not any(scenery.overlaps(foot, t, 3) for t in taken):
                out.append(scenery.house("House%d" % k, place(foot[1], foot[0]), h + 180,
                                         (w, 5.5, depth), seed))
                taken.append(foot)
        return out

    def depot_look(self, c, gate, h):
        """The yard behind its gate: a fence round it with the gate open, gate posts, a
        warehouse with loading doors at the back and bays painted where trailers are dropped.
        In the depot's frame +z runs from the gate into the yard."""
        fence = "steel"
        parts = [
            solid("Yard", "box", (0, 0.02, 40), (80, 0.05, 80),
                  textured("Concrete", (8, 8)), layer=8, components=[box_collider((1, 1, 1))]),
            solid("Fence", "box", (0, 1, 80), (80, 2, 0.3), fence, layer=11,
                  components=[box_collider((1, 1, 1))]),
            solid("FenceLeft", "box", (-40, 1, 40), (0.3, 2, 80), fence, layer=11,
                  components=[box_collider((1, 1, 1))]),
            solid("FenceRight", "box", (40, 1, 40), (0.3, 2, 80), fence, layer=11,
                  components=[box_collider((1, 1, 1))]),
            # The front stands open nearly its whole width: trucks leave their spawn straight
            # ahead, and a trailer swings wide through it.
            solid("FenceFrontLeft", "box", (-38, 1, 0), (4, 2, 0.3), fence, layer=11,
                  components=[box_collider((1, 1, 1))]),
            solid("FenceFrontRight", "box", (38, 1, 0), (4, 2, 0.3), fence, layer=11,
                  components=[box_collider((1, 1, 1))]),
            solid("GatePostLeft", "box", (-35.5, 3.3, 0), (0.8, 6.6, 0.8), "yellow", layer=11,
                  components=[box_collider((1, 1, 1))]),
            solid("GatePostRight", "box", (35.5, 3.3, 0), (0.8, 6.6, 0.8), "yellow", layer=11,
                  components=[box_collider((1, 1, 1))]),
            # Over the gate, well above a loaded trailer.
            solid("GateSign", "box", (0, 7.2, 0), (24, 1.6, 0.3), (0.10, 0.28, 0.62),
                  layer=11, shadows=False),
            solid("GateBeam", "box", (0, 6.3, 0), (71.8, 0.5, 0.5), "yellow", layer=11),
        ]
        # Bays along the back: the middle one is where a delivered trailer is parked.
        for k in range(7):
            parts.append(solid("Bay%d" % k, "box", (-15 + 5 * k, 0.055, 58), (0.2, 0.01, 18),
                               "World/Marking", layer=8, shadows=False))
        parts.append(solid("BayEnd", "box", (0, 0.055, 67), (30.2, 0.01, 0.2), "World/Marking",
                           layer=8, shadows=False))
        parts.append(solid("BayTarget", "box", (0, 0.055, 58), (4.6, 0.01, 0.3), "yellow",
                           layer=8, shadows=False))
        # A fence side that would stand on a motorway passing close by is left out.
        turn = math.radians(h)

        def world(x, z):
            return add(gate, (x * math.cos(turn) + z * math.sin(turn),
                              -x * math.sin(turn) + z * math.cos(turn)))

        def clear_of_roads(p):
            t = p["transform"]["position"]
            sx, sz = p["transform"]["scale"][0], p["transform"]["scale"][2]
            ends = [world(t[0] + ex * sx / 2, t[2] + ez * sz / 2)
                    for ex, ez in ((-1, -1), (1, 1), (0, 0), (-1, 1), (1, -1))]
            return all(distance_to_line(q, line) > 12 for q in ends for line in self.lines.values())
        parts = [p for p in parts if not p["name"].startswith(("Fence", "GatePost")) or
                 clear_of_roads(p)]
        # Lamps just outside the side fences light the yard, their arms reaching in; none
        # where the fence gave way to a motorway.
        for k, z in enumerate((16, 48)):
            for x, name in ((-40.8, "LampLeft%d"), (40.8, "LampRight%d")):
                if all(distance_to_line(world(x, z), line) > 14 for line in self.lines.values()):
                    parts.append(lamps.street_lamp(name % k, (x, z), (-1 if x > 0 else 1, 0)))
        warehouse = scenery.block("Warehouse", (0, 95), 180, (60, 9.6, 26), (c, "warehouse"))
        doors = [solid("Door%d" % k, "box", (-20 + 10 * k, 2.3, 81.9), (4.2, 4.4, 0.1), "dark",
                       layer=13, shadows=False) for k in range(5)]
        return obj("Depot", pos=xz3(gate), rot=(0, h, 0), layer=11,
                   children=parts + [warehouse] + doors)

    def road_section_name(self, u, v):
        return u + v + "Road"

    def road_section(self, u, v):
        line = self.lines[(u, v)]
        sites = self.station_sites(u, v)
        tunnels = self.tunnels_on(u, v)
        segments, rails = [], []
        for i, (a, b) in enumerate(zip(line, line[1:])):
            m = mul(add(a, b), 0.5)
            d = norm(sub(b, a))
            rot = (0, heading(d), 0)
            # Solid, so that the wheels know asphalt from the grass around it. The texture
            # carries the lane and edge markings and the hard shoulders.
            segments.append(solid("Road%d" % i, "box", xz3(m, 0.01),
                                  (15, 0.02, length(sub(b, a)) + 2), MOTORWAY, rot=rot,
                                  layer=8, shadows=False, components=[box_collider((1, 1, 1))]))
            # Guardrails both sides, but not where a station's slip road leaves or joins, in a
            # tunnel (its walls take over) or on the interchange.
            near_site = any(length(sub(m, site["at"])) < 200 for site in sites)
            near_tunnel = any(length(sub(m, t["at"])) < t["length"] / 2 + 40 for t in tunnels)
            near_node = min(length(sub(m, NODES[u])), length(sub(m, NODES[v]))) < 130
            if not (near_site or near_tunnel or near_node):
                for side, name in ((-1, "RailLeft%d"), (1, "RailRight%d")):
                    rail = roadside.rail_line(m, d, side, length(sub(b, a)))
                    # Where another motorway runs close, its lanes come first.
                    if any(distance_to_line(q, line) < roadside.RAIL_OFFSET + 4
                           for key, line in self.lines.items() if key != (u, v) for q in rail):
                        continue
                    rails.append(roadside.guardrail(name % i, m, d, side, length(sub(b, a))))
        # The lanes traffic drives on: one each way, along the drawn line. A lane reaches
        # from the centre line to the edge line, so its cars run 3 m off the centre, where
        # the route lines are.
        lanes = obj("Traffic", components=[
            {"type": "Spline"},
            {"type": "TrafficRoad", "forwardLanes": 1, "backwardLanes": 1,
             "laneWidth": 2 * LANE, "speedLimit": 90}],
            children=traffic_points(line))
        prefix = u + v
        grass = scenery.roadside_trees(prefix, line, self.clearance) + \
            scenery.fields(prefix, line, self.clearance)
        children = [obj("Grass", layer=14, children=grass),
                    obj("Motorway", children=segments), obj("Guardrails", children=rails), lanes,
                    obj("Signs", children=self.direction_signs(u, v))]
        if sites:
            children.append(obj("Services", children=[
                part for site in sites for part in self.station_look(site)]))
        for t, tunnel in enumerate(tunnels):
            children.append(roadside.tunnel("Tunnel%d" % (t + 1), tunnel["at"], tunnel["heading"],
                                            tunnel["length"]))
        return obj(self.road_section_name(u, v), children=children)

    def direction_signs(self, u, v):
        """After each end's interchange, a board naming the cities this way and their
        distances."""
        signs = []
        for a, b in ((u, v), (v, u)):
            ahead = self.cities_via(a, b)
            if not ahead:
                continue
            lane, _ = self.lane(a, b)
            at, d = roadside.sign_place(lane)
            signs.append(roadside.direction_sign("To" + b, at, d, ahead))
        return signs

    def cities_via(self, node, other):
        """The nearest cities whose shortest way from `node` starts on the road to `other`,
        with their distance in km; at most three."""
        out = []
        for city in CITY_NAMES:
            if city == node:
                continue
            path, dist = self.node_paths[node][city]
            if len(path) > 1 and path[1] == other:
                out.append((dist, city))
        out.sort()
        return [(city, int(round(dist / SCALE / 5.0) * 5)) for dist, city in out[:3]]

    JUNCTION_LAMPS = 10

    def junction_section(self, j):
        return obj(j, pos=xz3(NODES[j]), children=[
            obj("Grass", layer=14),
            solid("Interchange", "cylinder", (0, 0.01, 0),
                  (2 * NODE_RADIUS + 10, 0.02, 2 * NODE_RADIUS + 10), ROAD, layer=8,
                  shadows=False, components=[box_collider((0.8, 2, 0.8))]),
            obj("Lamps", children=self.junction_lamps(j))])

    def junction_lamps(self, j):
        """A ring of lamps round the interchange's edge, their arms over it, none where a
        road leaves it."""
        out = []
        ring = NODE_RADIUS + 7
        for k in range(self.JUNCTION_LAMPS):
            a = 2 * math.pi * (k + 0.5) / self.JUNCTION_LAMPS
            local = (ring * math.sin(a), ring * math.cos(a))
            p = add(NODES[j], local)
            if any(distance_to_line(p, line) < 12 for line in self.lines.values()):
                continue
            out.append(lamps.street_lamp("Lamp%d" % k, local, norm(mul(local, -1))))
        return out

    def loader(self, name, centre, h, size):
        return obj(name + "Load", pos=xz3(centre, 0), rot=(0, h, 0), layer=2,
                   components=[box_trigger(size, (0, size[1] / 2, 0)), {"type": "LoadMap"}])

    def map_root(self):
        cities = obj("Cities", children=[self.city_section(c) for c in CITY_NAMES])
        sections = [self.road_section(u, v) for u, v in ROADS]
        sections += [self.junction_section(j[0]) for j in JUNCTIONS]
        loaders = []
        for c in CITY_NAMES:
            loaders.append(self.loader(c, add(NODES[c], mul(self.depot_dir[c], 300)),
                                       heading(self.depot_dir[c]), (1600, 400, 1600)))
        for u, v in ROADS:
            a, b = NODES[u], NODES[v]
            _, amp = road_centreline(u, v)
            loaders.append(self.loader(self.road_section_name(u, v), mul(add(a, b), 0.5),
                                       heading(sub(b, a)),
                                       (2 * amp + 800, 400, length(sub(b, a)) + 400)))
        for j, _, _ in JUNCTIONS:
            loaders.append(self.loader(j, NODES[j], 0, (900, 400, 900)))
        return obj("Map", children=[cities, obj("LoadMap", children=loaders)] + sections)

    # -- tunnels and service stations --
    TUNNEL_ROADS = {("Munich", "Verona"): [0.45, 0.6], ("Basel", "Milan"): [0.5],
                    ("Salzburg", "Vienna"): [0.3], ("Dresden", "Prague"): [0.55],
                    ("Vienna", "Venice"): [0.4, 0.7]}

    def point_at(self, u, v, t):
        line = self.lines[(u, v)]
        i = min(int(t * (len(line) - 1)), len(line) - 2)
        return line[i], line[i + 1]

    def tunnels_on(self, u, v):
        out = []
        for t in self.TUNNEL_ROADS.get((u, v), []):
            a, b = self.point_at(u, v, t)
            out.append({"at": mul(add(a, b), 0.5), "heading": heading(sub(b, a)),
                        "length": max(length(sub(b, a)), 60.0)})
        return out

    def tunnel_zones(self):
        zones = []
        for u, v in ROADS:
            for i, t in enumerate(self.tunnels_on(u, v)):
                zones.append(obj("%s%sTunnel%d" % (u, v, i + 1), pos=xz3(t["at"]),
                                 rot=(0, t["heading"], 0), layer=2,
                                 components=[box_trigger((24, 10, t["length"]), (0, 5, 0)),
                                             {"type": "TunnelEnterExit"}]))
        return obj("Tunnels", children=zones)

    # Stations stand this far from the road's centre line, beside the right-hand lane of the
    # direction they serve; their sign stands this far before them.
    STATION_OFFSET = 28.0
    SIGN_BEFORE = 300.0

    def station_sites(self, u, v):
        """The service stations on the road u-v: a filling station and a repair shop each way,
        on long roads only. Each site: name, kind, price, position (x, z), the heading of the
        traffic it serves and the sign's place and heading before it."""
        if edge_target(u, v) < 1200:
            return []
        line = self.lines[(u, v)]
        sites = []
        for k, (t, kind) in enumerate(((0.3, "Gas"), (0.7, "Repair"))):
            a, b = self.point_at(u, v, t)
            d = norm(sub(b, a))
            mid = mul(add(a, b), 0.5)
            for side, direction in ((1, u + v), (-1, v + u)):
                name = "%s%s%d" % (kind, direction, k + 1)
                drive = d if side > 0 else mul(d, -1)
                # Walk back against the traffic along the centre line to the sign.
                drawn = line if side > 0 else list(reversed(line))
                sign_at, sign_dir = walk_back(drawn, mid, self.SIGN_BEFORE)
                sites.append({
                    "name": name, "kind": kind, "price": round(stable_fraction(name, 0.8, 1.5), 2),
                    "at": add(mid, mul(right_of(d), side * self.STATION_OFFSET)),
                    "heading": heading(drive),
                    "sign": add(sign_at, mul(right_of(sign_dir), 12.0)),
                    "sign_heading": heading(sign_dir)})
        return sites

    def service_stations(self):
        """The stations' zones; their root also carries the road service, which stays shown
        wherever the truck is."""
        stations = []
        for u, v in ROADS:
            for site in self.station_sites(u, v):
                stations.append(obj(site["name"], pos=xz3(site["at"]), rot=(0, site["heading"], 0),
                                    layer=2,
                                    components=[box_trigger((20, 8, 40), (0, 4, 0)),
                                                {"type": "RepairAndGas", "Type": site["kind"],
                                                 "price": site["price"]}]))
        return obj("Services", children=stations, components=[{"type": "RoadService"}])

    def station_look(self, site):
        """What a driver sees of a station: an apron off the lane, a canopy lit from below
        (its light panel and lamps lit after dark), pumps and a shop or a workshop, and a sign
        before the turn-off.
        In the station's frame +z is the way the traffic goes and +x away from the road."""
        fuel = site["kind"] == "Gas"
        band = "yellow" if fuel else (0.20, 0.42, 0.80)
        road_edge = -self.STATION_OFFSET + 7.6
        parts = [
            solid("Apron", "box", ((road_edge + 14) / 2, 0.005, 0), (14 - road_edge, 0.01, 90),
                  ROAD, layer=8, shadows=False),
            # The lanes off the motorway and back onto it, along its edge.
            solid("SlipIn", "box", (road_edge + 5, 0.005, -85), (10, 0.01, 80), ROAD,
                  layer=8, shadows=False),
            solid("SlipOut", "box", (road_edge + 5, 0.005, 85), (10, 0.01, 80), ROAD,
                  layer=8, shadows=False),
            solid("Roof", "box", (0, 6.6, 0), (15, 0.5, 30), "white", layer=11),
            solid("Band", "box", (0, 6.6, 0), (15.2, 0.3, 30.2), band, layer=11, shadows=False),
            solid("Light", "box", (0, 6.33, 0), (13, 0.04, 27), "World/CanopyLight", layer=11,
                  shadows=False)]
        # Under the canopy's light panel, lamps that light the lane and the pumps at night;
        # and two street lamps on the apron's far edge.
        for i, z in enumerate((-7, 7)):
            parts.append(obj("CanopyLamp%d" % (i + 1), pos=(0, 6.0, z), layer=12,
                             components=[dict(lamps.LIGHT, range=16, intensity=1.3)]))
        for i, z in enumerate((-32, 32)):
            parts.append(lamps.street_lamp("Lamp%d" % (i + 1), (15.5, z), (-1, 0)))
        for i, (x, z) in enumerate(((-7, -13), (7, -13), (-7, 13), (7, 13))):
            parts.append(solid("Pillar%d" % (i + 1), "box", (x, 3.2, z), (0.5, 6.4, 0.5), "steel",
                               layer=11, components=[box_collider((1, 1, 1))]))
        if fuel:
            parts.append(solid("Island", "box", (5.2, 0.1, 0), (1.4, 0.2, 18), "concrete",
                               layer=11, shadows=False))
            for i, z in enumerate((-5, 5)):
                parts.append(self.pump("Pump%d" % (i + 1), (5.2, 0.2, z), band))
            parts += self.shop()
        else:
            parts.append(solid("Workshop", "box", (17, 4, 0), (12, 8, 26), "building",
                               layer=13, components=[box_collider((1, 1, 1))]))
            parts.append(solid("Door", "box", (10.95, 2.8, 0), (0.1, 5, 10), "dark", layer=13,
                               shadows=False))
        station = obj(site["name"], pos=xz3(site["at"]), rot=(0, site["heading"], 0),
                      children=parts)
        return [station, self.station_sign(site)]

    def pump(self, name, at, band):
        """A fuel pump on the island, its hose towards the lane, a band of the station's
        colour round its top."""
        def piece(n, node, material):
            return vehicles.model(obj, n, lamps.ROADSIDE, node, material, layer=11)
        return obj(name, pos=at, layer=11, children=[
            piece("Body", "Pump", "Pump"), piece("Screens", "PumpScreens", "Screen"),
            piece("Hose", "PumpHose", "Hose"),
            solid("Band", "box", (0, 1.92, 0), (0.84, 0.12, 1.04), band, layer=11,
                  shadows=False),
            obj("Collider", layer=11, components=[box_collider((0.8, 2.0, 1.0), (0, 1.0, 0))])])

    def shop(self):
        """The station's shop behind the pumps: a low building whose glass front, facing
        the pumps, is lit all night."""
        size = (9, 4.2, 16)
        front = lit_windows(textured("Facade", (5, 1), tint=(0.9, 0.9, 0.95),
                                     gloss=0.3), share=1.0)
        return [solid("Shop", "box", (17.5, size[1] / 2, 0), size, "white", layer=13,
                      components=[box_collider((1, 1, 1))]),
                solid("ShopFront", "quad", (12.97, size[1] / 2, 0), (size[2], size[1], 1), front,
                      rot=(0, 90, 0), layer=13, shadows=False),
                solid("ShopRoof", "box", (17.5, size[1] + 0.2, 0), (size[0] + 0.6, 0.4,
                                                                    size[2] + 0.6),
                      (0.20, 0.42, 0.80), layer=13)]

    def station_sign(self, site):
        fuel = site["kind"] == "Gas"
        board = (0.10, 0.28, 0.62)
        canvas = obj("Canvas", pos=(0, 4.6, -0.13), scale=(0.01, 0.01, 0.01),
                     layer=0, components=[{"type": "Canvas", "renderMode": "WorldSpace"}],
                     children=[
                         hud.label("Kind", "FUEL" if fuel else "REPAIR", 90, pos=(0, 35),
                                   box=(460, 110), bold=True),
                         hud.label("Distance", "%d m" % self.SIGN_BEFORE, 60, pos=(0, -60),
                                   box=(460, 80), color=[1.0, 0.85, 0.2, 1.0], bold=True)])
        canvas["rectTransform"] = hud.rect(size=(500, 250))
        for c in canvas["children"]:
            c["layer"] = 0
            for g in c.get("children", []):
                g["layer"] = 0
        return obj(site["name"] + "Sign", pos=xz3(site["sign"]), rot=(0, site["sign_heading"], 0),
                   children=[
                       solid("PostLeft", "cylinder", (-2, 2.6, 0), (0.2, 5.2, 0.2), "steel",
                             layer=11, components=[box_collider((1, 1, 1))]),
                       solid("PostRight", "cylinder", (2, 2.6, 0), (0.2, 5.2, 0.2), "steel",
                             layer=11, components=[box_collider((1, 1, 1))]),
                       solid("Board", "box", (0, 4.6, 0), (5.2, 2.7, 0.2), board, layer=11),
                       canvas])

    def ground_tiles(self):
        xs = [p[0] for p in NODES.values()]
        zs = [p[1] for p in NODES.values()]
        x0 = math.floor((min(xs) - 1500) / GROUND_TILE) * GROUND_TILE
        z0 = math.floor((min(zs) - 1500) / GROUND_TILE) * GROUND_TILE
        tiles = []
        x = x0
        while x < max(xs) + 1500:
            z = z0
            while z < max(zs) + 1500:
                name = "Tile%d_%d" % (int((x - x0) / GROUND_TILE), int((z - z0) / GROUND_TILE))
                c = (x + GROUND_TILE / 2, z + GROUND_TILE / 2)
                # The collider is sized by the tile's scale.
                tiles.append(solid(name, "box", xz3(c, -1), (GROUND_TILE, 2, GROUND_TILE),
                                   "World/Grass", layer=10, shadows=False, components=[
                                       box_collider((1, 1, 1)),
                                       {"type": "SplatChange", "materials": GROUND_DETAIL}]))
                z += GROUND_TILE
            x += GROUND_TILE
        return obj("Ground", children=tiles)

    def hills(self):
        """Always there, like the ground: a truck off the road anywhere stands on them."""
        return obj("Hills", children=self.hill_parts)

    # -- the areas --
    def areas_root(self):
        zones, delivers, spawns, joblists = [], [], [], []
        for c in CITY_NAMES:
            d = self.depot_dir[c]
            h = heading(d)
            jobs = []
            for other in CITY_NAMES:
                if other != c:
                    jobs.append({"City": other, "Km": ROAD_KM[frozenset((c, other))]})
            zones.append(obj(c, pos=xz3(add(NODES[c], mul(d, 300))), rot=(0, h, 0), layer=2,
                             components=[box_trigger((900, 60, 900), (0, 30, 0)),
                                         {"type": "SetCity", "jobs": jobs}]))
            gate = self.depot_gate(c)
            yard = add(gate, mul(d, 40))
            side = right_of(d)
            # Trailers are backed in towards the fence; the spot faces into the bay, so a
            # parked trailer looks out of it.
            delivers.append(obj(c, pos=xz3(yard), rot=(0, h, 0), layer=2,
                                components=[box_trigger((80, 10, 80), (0, 5, 0)),
                                            {"type": "DeliverArea"}],
                                children=[obj("ParkPoint", pos=(0, 1.25, 18))]))
            spawns.append(obj(c, pos=xz3(yard), rot=(0, h, 0), children=[
                obj("TrailerSpawn", pos=(22, 1.25, 5), rot=(0, 180, 0)),
                obj("TruckSpawn", pos=(-22, 0.2, 5), rot=(0, 180, 0))]))
            joblists.append(obj(c, pos=xz3(add(gate, mul(side, -30))), rot=(0, h, 0), layer=2,
                                components=[box_trigger((16, 8, 16), (0, 4, 0)),
                                            {"type": "OpenJobList"}]))
        start_city = "Berlin"
        d = self.depot_dir[start_city]
        yard = add(self.depot_gate(start_city), mul(d, 40))
        start = obj("Start", pos=xz3(add(yard, mul(right_of(d), -22)), 0.2),
                    rot=(0, heading(d) + 180, 0), tag="SpawnPoint")
        return obj("Areas", children=[
            obj("Cities", children=zones), obj("DeliverAreas", children=delivers),
            obj("SpawnPoints", children=spawns), obj("JobLists", children=joblists), start,
            self.service_stations(), self.tunnel_zones(), self.ground_tiles(), self.hills()])

    # -- the menu map --
    MENU_SCALE = 0.01
    MENU_ORIGIN = (0.0, -2000.0, 0.0)

    def menu_point(self, p):
        return (p[0] * self.MENU_SCALE, 0.2, p[1] * self.MENU_SCALE)

    def menu_navigation(self):
        navs = []
        for i, a in enumerate(CITY_NAMES):
            for b in CITY_NAMES[i + 1:]:
                path, _ = self.paths[(a, b)]
                pts = []
                for u, v in zip(path, path[1:]):
                    lane, _ = self.lane(u, v)
                    pts.extend(lane[::3] + [lane[-1]])
                points = [obj(str(k), pos=self.menu_point(p)) for k, p in enumerate(pts)]
                navs.append(obj(a + b, active=False, components=[{"type": "Spline"}],
                                children=points))
        # A city is a white dot on the map, its pin turned orange while it is a job's goal.
        pins = [obj(c, pos=(NODES[c][0] * self.MENU_SCALE, 1.0, NODES[c][1] * self.MENU_SCALE),
                    children=[obj("Image", children=[
                        solid("Dot", "cylinder", (0, 0, 0), (2.2, 0.1, 2.2), "white", layer=5,
                              shadows=False)]),
                              obj("To", active=False, children=[
                                  solid("Dot", "cylinder", (0, 0, 0), (3.2, 0.1, 3.2),
                                        "indicator", layer=5, shadows=False)])])
                for c in CITY_NAMES]
        tractor = obj("Tractor", pos=self.menu_point(NODES["Berlin"]),
                      components=[{"type": "SplineController", "speed": 0, "wrap": "Clamp"}],
                      children=[solid("Shadow", "box", (0, -0.15, 0), (0.6, 0.01, 1.2), "shadow",
                                      layer=5, shadows=False)])
        land = solid("Land", "box", (0, 0, 0), (160, 0.1, 160), "grass", layer=5)
        # The stations on the map, so that a driver running low sees where to go: amber
        # for fuel, blue for repairs.
        marks = [solid(site["name"], "cylinder", self.menu_point(site["at"]), (1.8, 0.05, 1.8),
                       "yellow" if site["kind"] == "Gas" else (0.20, 0.42, 0.80), layer=5,
                       shader="Unlit/Color", shadows=False)
                 for u, v in ROADS for site in self.station_sites(u, v)]
        return obj("MenuNavigation", pos=self.MENU_ORIGIN, layer=5, children=[
            land, self.menu_roads(), obj("Navs", children=navs), obj("Services", children=marks),
            obj("Canvas", children=[obj("Pins", children=pins)]), tractor,
            self.menu_camera()])

    def menu_roads(self):
        """The motorways as dark strips on the menu map."""
        strips = []
        for a, b in ROADS:
            pa, pb = self.menu_point(NODES[a]), self.menu_point(NODES[b])
            dx, dz = pb[0] - pa[0], pb[2] - pa[2]
            length = math.hypot(dx, dz)
            mid = ((pa[0] + pb[0]) / 2, 0.15, (pa[2] + pb[2]) / 2)
            strips.append(solid(a + b, "box", mid, (0.6, 0.05, length), "asphalt", layer=5,
                                shadows=False, rot=(0, math.degrees(math.atan2(dx, dz)), 0)))
        return obj("Roads", children=strips)

    # The menu map's camera rig moves in a plane of its own whose x and y are the menu's pan
    # values: the frame looks down on the map, north up, and scales the pan values onto it so
    # that the rig's resting place (1039, -1065) sits over the middle of the map.
    NAV_SCALE = 0.06
    NAV_REST = (1039, -1065)
    NAV_HEIGHT = 71  # the whole map in view at the resting field of view, 70 degrees

    def menu_map_limits(self):
        """The menu map's pan limits, in the rig's pan values: zoomed right in, every city can
        be brought to the middle; zoomed out, the view stays near its resting place."""
        s, (rx, ry) = self.NAV_SCALE, self.NAV_REST
        xs = [NODES[c][0] * self.MENU_SCALE / s + rx for c in CITY_NAMES]
        ys = [(NODES[c][1] * self.MENU_SCALE - 2) / s + ry for c in CITY_NAMES]
        margin = 60
        # The component widens the limits as it zooms in: x by 7 and y by 2 below, 8 above,
        # per zoom percent (100 fully in).
        return {"MinX": round(min(rx, min(xs) - margin + 700)), "MaxX": round(max(rx, max(xs) + margin)),
                "MinY": round(min(ry, min(ys) - margin + 200)),
                "MaxY": round(max(ry, max(ys) + margin - 800))}

    def menu_camera(self):
        s = self.NAV_SCALE
        frame = (-self.NAV_REST[0] * s, 0, 2 - self.NAV_REST[1] * s)
        rest = (self.NAV_REST[0], self.NAV_REST[1], -self.NAV_HEIGHT / s)
        # Shown (and drawing into the menu's map image every frame, without fog and under
        # its own even light) while the menu is open.
        camera = obj("MenuNavCam", components=[
            {"type": "Camera", "fieldOfView": 70, "cullingMask": ["UI"], "clearFlags": "SolidColor",
             "targetTexture": "Render/MenuMap", "farClipPlane": 500},
            {"type": "MenuNavigationCamera", "bcolor": [0.8, 0.8, 0.78, 1]}])
        return obj("NavCamSpace", pos=frame, rot=(90, 0, 0), scale=(s, s, s), children=[
            obj("NavCam", pos=rest, active=False, children=[camera])])


# ---- scenes -----------------------------------------------------------------------------
def bolt(name, pos, seed):
    """A lightning bolt far ahead in the sky: a jagged stroke of thin glowing boxes, drawn
    over the fog as the sky is."""
    parts, x, y = [], 0.0, 0.0
    for i in range(7):
        dx = ((seed * 37 + i * 53) % 41 - 20) * 1.4
        length = 34 + (seed * 11 + i * 17) % 14
        angle = math.degrees(math.atan2(dx, length))
        parts.append(solid("Stroke%d" % i, "box", (x + dx / 2, y - length / 2, 0),
                           (2.2, math.hypot(dx, length), 2.2), [0.85, 0.9, 1.0],
                           rot=(0, 0, angle), shader="Particles/Additive", shadows=False))
        x, y = x + dx, y - length
    return obj(name, pos=pos, active=False, children=parts)


def main_scene(world):
    truck = obj("Truck", children=[
        obj("Arrow", pos=(0, 6, 0), active=False, components=[{"type": "GuideArrow"}],
            children=[solid("Tip", "box", (0, 0, 0), (0.6, 0.2, 2), "yellow", shadows=False)]),
        obj("Camera", children=[obj("TrafficSpawner", components=[{"type": "TrafficSpawner"}])])])
    # Everything but the menu map, which has its own camera.
    world_layers = ["Default", "TransparentFX", "Water", "Road", "PlayerBlock", "Terrain",
                    "World", "Props", "Buildings", "Tree", "FarPlane", "Upgrade", "Vehicle"]
    camera = obj("Main Camera", tag="MainCamera", pos=(0, 5, -12), components=[
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 3000,
         "cullingMask": world_layers}, {"type": "AudioListener"},
        # The scene controller; the camera rig waits, switched off, until the intro ends.
        {"type": "Init"}, {"type": "VehicleCameraController", "enabled": False,
                           "mouseOrbit": {"orbitArea": "UI/OrBitArea"}}])
    sky = obj("Sky Dome", components=[{"type": "SkyDome"}], children=[
        obj("Light", rot=(50, -30, 0)),
        obj("Lightning", children=[bolt("1", (0, 300, 900), 1), bolt("2", (200, 300, 900), 2)])])
    # The flash lights the whole scene from above; thunder is one of two clips.
    rain = obj("Rain", active=False, components=[{"type": "RainEffect"}], children=[
        obj("Ligtning", active=False, rot=(70, 20, 0), components=[
            {"type": "Light", "lightType": "Directional", "color": [0.78, 0.84, 1.0],
             "intensity": 0.6, "enabled": False},
            {"type": "Ligtning", "strikeSound": ["Thunder1", "Thunder2"]}])])
    ads = obj("Ads", children=[
        obj("Interstitial", active=False, components=[{"type": "InterstitialAdManager"}]),
        obj("Banner", active=False, components=[{"type": "BannerAd"}]),
        obj("RewardedVideo", active=False, components=[{"type": "RewardedAdsManager"}])])
    # The garage preview stage, shown while the shop is open; its camera draws into the
    # shop's preview image.
    detail = obj("TruckDetail", pos=(0, -1000, 0), active=False, children=[
        obj("Camera", pos=(6, 3, 8), rot=(12, 215, 0),
            components=[{"type": "Camera", "fieldOfView": 40, "cullingMask": ["Upgrade"],
                         "clearFlags": "SolidColor", "depth": 2,
                         "targetTexture": "Render/Preview"},
                        # Turned around the preview truck by dragging the shop's picture.
                        {"type": "MouseOrbit", "distance": 11, "x": 215, "y": 14}]),
        solid("Floor", "cylinder", (0, -0.05, 0), (30, 0.1, 30), "concrete", layer=16)])
    # The weather's own sound is the wiper motor, silent until the wipers run.
    weather = obj("Weather", components=[{"type": "AudioSource", "clip": "Wiper", "loop": True,
                                          "playOnAwake": False, "mute": True},
                                         {"type": "WeatherRavo", "RoadMaterials": ROAD_MATERIALS}])
    # The dashboard's navigation view: high behind the truck, drawn on demand about 11.5
    # times a second, without trees, props and fog, in the flat colours of a map with the
    # route and the truck's arrow on top.
    nav_camera = obj("NavigationCamera", pos=(0, 70, -80), rot=(41, 0, 0), components=[
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 600, "useFog": False,
         "cullingMask": ["Default", "Water", "Road", "Terrain", "World", "Buildings",
                         "Vehicle"],
         "targetTexture": "Render/Navigation", "renderOnDemand": True},
        {"type": "NavigationCamera", "distance": 80, "height": 70,
         "navShader": "Hidden/Navigation Map"}])
    assets = obj("Assets", children=[ads, weather, sky, rain, world.menu_navigation(),
                                     detail, nav_camera])
    return {"objects": [camera, truck, world.map_root(), world.areas_root(), assets,
                        ui_root()]}


def ui_root():
    """The HUD comes from hud.py; the garage catalogue, which is world data, sits under the
    settings panel."""
    garage = obj("Garage", layer=5, components=[vehicles.catalogue()])
    return hud.ui_root([obj("SettingsPanel", layer=5, children=[
        obj("Garage", layer=5, children=[garage])])])


def look_at(eye, target):
    """Euler angles (degrees) that turn a camera at `eye` towards `target`."""
    d = [target[i] - eye[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.atan2(d[1], math.hypot(d[0], d[2])))
    return (pitch, yaw, 0)


def welcome_scene():
    """The start screen: the showroom truck stands at the origin of "Bg" facing +z, and the
    scenery under "Road" slides past it towards -z (MoveRoad recycles each piece to the front
    at the distances it uses: road tiles 83 long, mountains 600 apart, tree groups 190)."""
    dashes = [solid("Dash%d" % k, "box", (-2, 0.03, -36 + 12 * k), (0.18, 0.01, 5), "marking",
                    shadows=False) for k in range(7)]
    roads = [obj(str(i + 1), pos=(0, 0, -83 + 83 * i), children=[
        solid("Asphalt", "box", (0, 0, 0), (14, 0.05, 83), textured("Asphalt", (83 / 6, 14 / 6)),
              layer=8, shadows=False),
        solid("EdgeLeft", "box", (-6.6, 0.03, 0), (0.18, 0.01, 83), "marking", shadows=False),
        solid("EdgeRight", "box", (6.6, 0.03, 0), (0.18, 0.01, 83), "marking", shadows=False),
        solid("Verge", "box", (0, -0.06, 0), (600, 0.05, 83),
              textured("Grass", (83 / 8, 600 / 8), gloss=0.05), shadows=False)] + dashes)
        for i in range(3)]

    def ridge(name, x, width, height, length, turn, color="rock"):
        # A box stood on its edge reads as a ridge from the road.
        return solid(name, "box", (x, -height * 0.2, 0), (width, width, length), color,
                     rot=(0, turn, 45), shadows=False)
    mountains = [obj(str(i + 1), pos=(0, 0, 600 - 600 * i), children=[
        ridge("Left", -520 - 40 * (i % 2), 260, 260, 520, 10 * i),
        ridge("LeftFar", -760, 340, 340, 560, -12, (0.52, 0.55, 0.60)),
        ridge("Right", 560 + 50 * (i % 2), 280, 280, 520, -8 * i),
        ridge("RightFar", 820, 360, 360, 560, 15, (0.52, 0.55, 0.60))])
        for i in range(4)]

    def tree(name, x, z, height):
        return obj(name, pos=(x, 0, z), children=[
            solid("Trunk", "cylinder", (0, height * 0.2, 0), (0.5, height * 0.4, 0.5),
                  "World/Bark"),
            solid("Crown", "cone", (0, height * 0.6, 0), (height * 0.5, height * 0.8,
                                                           height * 0.5), "World/Crown")])
    trees = [obj(str(i + 1), pos=(0, 0, 380 - 190 * i), children=[
        # The camera's side keeps its trees further out, so none passes in front of the truck.
        tree("Tree%d" % k, -(30 + 9 * (k % 4) + 3 * i) if k % 2 == 0 else 13 + 7 * (k % 4) + 3 * i,
             24 * k - 90, 7 + (k * 3) % 5)
        for k in range(8)]) for i in range(4)]
    # The overtaking cars, drawn from the traffic's models; their wheels turn.
    cars = "models/Traffic/Vehicles.glb#"
    looks = (("Sedan", [0.62, 0.08, 0.08]), ("Hatch", [0.85, 0.85, 0.86]),
             ("Sedan", [0.12, 0.22, 0.5]))
    traffic = [obj("Car%d" % (i + 1), pos=(0, -100, 0), active=False,
                   components=[{"type": "Rigidbody", "isKinematic": True}],
                   children=[vehicles.model(obj, "Body", cars[:-1], kind + "Body", {
                                 "shader": "Standard", "color": colour,
                                 "floats": {"_Glossiness": 0.7}}, layer=None),
                             vehicles.model(obj, "Detail", cars[:-1], kind + "Detail", "Detail",
                                            layer=None),
                             obj("Wheels", children=[obj(w, pos=p, children=[
                                 vehicles.model(obj, "Tyre", cars[:-1], "CarWheel", "Detail",
                                                layer=None)])
                                 for w, p in zip(("FL", "FR", "RL", "RR"),
                                                 traffic_models.car_wheel_places(kind))])])
               for i, (kind, colour) in enumerate(looks)]
    road_root = "Road"

    def refs(group, items):
        return ["%s/%s/%s" % (road_root, group, o["name"]) for o in items]

    move = {"type": "MoveRoad", "roadSpeed": 30, "mountainSpeed": 4, "treeSpeed": 30,
            "roads": refs("Roads", roads), "mountains": refs("Mountains", mountains),
            "trees": refs("Trees", trees), "traffic": refs("TrafficTemplates", traffic)}
    # The overtaking cars start at a height of -1.94 in "Traffic": that puts them on the road.
    road = obj(road_root, components=[move], children=[
        obj("Roads", children=roads), obj("Mountains", children=mountains),
        obj("Trees", children=trees), obj("TrafficTemplates", children=traffic),
        obj("Traffic", pos=(0, 1.94, 0))])
    # From the front left, over the overtaking lane, the truck on the left of the picture, clear
    # of the name panel on the right.
    eye, target = (-10.5, 2.6, 12.0), (-3.4, 1.8, -4.0)
    # The wheels turn as they would at the road's speed (30 m/s on a 0.52 m wheel).
    spin = {"axis": [1, 0, 0], "degreesPerSecond": 3300}
    camera = obj("RenderCam", pos=eye, rot=look_at(eye, target), components=[
        {"type": "Camera", "fieldOfView": 45, "farClipPlane": 2500},
        {"type": "AudioListener"},
        {"type": "WelcomeInit", "spin": spin, "fogColor": [0.70, 0.78, 0.86, 1],
         "fogEndDistance": 1800},
        {"type": "DeviceBenchmark"}, {"type": "PostProcessing"}])
    sun = obj("Sun", rot=(42, 145, 0), components=[
        {"type": "Light", "lightType": "Directional", "color": [1.0, 0.96, 0.88],
         "intensity": 1.15, "shadows": "Hard"}])
    bg = obj("Bg", children=[camera, sun])
    return {"objects": [bg, road, obj("UI", layer=5)]}


def park_spot():
    return obj("ParkSpot", layer=2, components=[box_trigger((5, 4, 16), (0, 0, 0)),
                                                 {"type": "ParkSpot"}],
               children=[solid("Marking", "box", (0, -1.2, 0), (4, 0.02, 15), "white",
                               shadows=False),
                         solid("Arrow", "box", (0, -1.19, -5), (1, 0.02, 3), "yellow",
                               shadows=False)])


# ---- output -----------------------------------------------------------------------------
def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    world = World()
    menus.MAP_LIMITS = world.menu_map_limits()
    write(content, "scenes/Main.json", main_scene(world))
    write(content, "scenes/Welcome.json", welcome_scene())
    menus.furnish(content, write)
    ads.furnish(content, write)
    write(content, "resources/Navigation.json", world.navigation())
    write(content, "resources/ParkSpot.json", park_spot())
    textures.write_all(content, lambda rel, data: write(content, rel, data))
    for name, material in sorted(SHARED_MATERIALS.items()):
        write(content, "materials/%s.json" % name, material)
    write(content, "resources/Tutorial.json", hud.tutorial())
    vehicles.write_all(lambda rel, data: write(content, rel, data), obj)
    for name, (width, height) in sorted(RENDER_TEXTURES.items()):
        write(content, "textures/Render/%s.json" % name,
              {"kind": "RenderTexture", "width": width, "height": height})
    # Route lengths against the real road distances, for the README.
    for (a, b), (path, dist) in sorted(world.paths.items()):
        if CITY_NAMES.index(a) < CITY_NAMES.index(b):
            real = ROAD_KM[frozenset((a, b))]
            print("%-9s %-9s real %5d km  map %6.0f km  via %s" %
                  (a, b, real, dist / SCALE, " ".join(path[1:-1]) or "-"))


if __name__ == "__main__":
    main()
