"""Writes every model of the game under content/models/ (glTF binary files):

    python3 tools/models/make_models.py

Plain Python, nothing to install. The files are committed; the game only reads them.
The prefab generator (tools/worldgen) names their parts ("models/Truck/Volvo.glb#Cab").
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "worldgen"))

from glb import write_glb  # noqa: E402
import accessories  # noqa: E402
import parts  # noqa: E402
import roadside  # noqa: E402
import traffic  # noqa: E402
import trailers  # noqa: E402
import trucks  # noqa: E402

CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "models"))


def write(relative, nodes, mats):
    """nodes: (name, material, mesh, origin): the mesh written relative to `origin`, the
    place of the object that draws it."""
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out = []
    for name, material, mesh, origin in nodes:
        if not mesh.tris:
            raise SystemExit("%s: node %s is empty" % (relative, name))
        pos, nrm, idx = mesh.arrays(origin)
        out.append((name, material, pos, nrm, idx, None))
    write_glb(path, out, mats)
    return os.path.getsize(path), sum(len(m.tris) for _, _, m, _ in nodes)


def main():
    report = []
    report.append(("Vehicle/Wheels.glb",) + write(
        "Vehicle/Wheels.glb", [(n, m, mesh, (0, 0, 0)) for n, m, mesh in parts.wheels()],
        parts.materials("Rubber", "Rim")))
    for name, nodes in trucks.all_trucks().items():
        report.append(("Truck/%s.glb" % name,) + write("Truck/%s.glb" % name, nodes,
                                                       trucks.TRUCK_MATERIALS))
    for name, (nodes, mats) in trailers.all_trailers().items():
        report.append(("Trailer/%s.glb" % name,) + write("Trailer/%s.glb" % name, nodes, mats))
    report.append(("Truck/Upgrades.glb",) + write(
        "Truck/Upgrades.glb", [(n, m, mesh, (0, 0, 0)) for n, m, mesh in accessories.all_nodes()],
        parts.materials("Chrome", "Lens", "HeadLamp")))
    nodes, mats = traffic.traffic_nodes()
    report.append(("Traffic/Vehicles.glb",) + write("Traffic/Vehicles.glb", nodes, mats))
    nodes, mats = roadside.roadside_nodes()
    report.append(("World/Roadside.glb",) + write("World/Roadside.glb", nodes, mats))
    total = 0
    for rel, size, tris in report:
        total += size
        print("%-32s %7d bytes %6d triangles" % (rel, size, tris))
    print("%-32s %7d bytes" % ("all models", total))


if __name__ == "__main__":
    main()
