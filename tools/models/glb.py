"""Writes glTF 2.0 binary files (.glb) with nothing but the standard library.

A model is a list of nodes, each one mesh of one primitive with its material: positions,
normals, indices and optionally uvs, all in the game's axes (+Y up, the front towards +Z),
in metres. Materials are PBR base colours with metalness and roughness, and optionally an
emissive colour or blending.
"""
import json
import struct


def _pad(data, fill=b"\0"):
    return data + fill * (-len(data) % 4)


def write_glb(path, nodes, materials):
    """nodes: [(name, material_name, positions, normals, indices, uvs or None)], flat lists.
    materials: {name: dict(color=(r, g, b, a), metallic=0, roughness=0.6, emissive=None,
    blend=False)}."""
    names = list(materials)
    gltf = {"asset": {"version": "2.0", "generator": "longhaul tools/models"},
            "scene": 0, "scenes": [{"nodes": list(range(len(nodes)))}],
            "nodes": [], "meshes": [], "materials": [], "accessors": [], "bufferViews": [],
            "buffers": []}
    for name in names:
        m = materials[name]
        out = {"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [round(c, 4) for c in m["color"]],
            "metallicFactor": m.get("metallic", 0.0), "roughnessFactor": m.get("roughness", 0.6)}}
        if m.get("emissive"):
            out["emissiveFactor"] = [round(c, 4) for c in m["emissive"]]
        if m.get("blend"):
            out["alphaMode"] = "BLEND"
        gltf["materials"].append(out)
    blob = bytearray()

    def view(data, target):
        offset = len(blob)
        blob.extend(_pad(data))
        gltf["bufferViews"].append({"buffer": 0, "byteOffset": offset, "byteLength": len(data),
                                    "target": target})
        return len(gltf["bufferViews"]) - 1

    def accessor(values, kind, width):
        count = len(values) // width
        if kind == "index":
            big = max(values) > 65535
            data = struct.pack("<%d%s" % (len(values), "I" if big else "H"), *values)
            acc = {"bufferView": view(data, 34963), "componentType": 5125 if big else 5123,
                   "count": count, "type": "SCALAR"}
        else:
            data = struct.pack("<%df" % len(values), *values)
            acc = {"bufferView": view(data, 34962), "componentType": 5126, "count": count,
                   "type": "VEC%d" % width}
            if kind == "position":
                acc["min"] = [min(values[i::3]) for i in range(3)]
                acc["max"] = [max(values[i::3]) for i in range(3)]
        gltf["accessors"].append(acc)
        return len(gltf["accessors"]) - 1

    for name, material, positions, normals, indices, uvs in nodes:
        attributes = {"POSITION": accessor(positions, "position", 3),
                      "NORMAL": accessor(normals, "normal", 3)}
        if uvs:
            attributes["TEXCOORD_0"] = accessor(uvs, "uv", 2)
        primitive = {"attributes": attributes, "indices": accessor(indices, "index", 1),
                     "material": names.index(material)}
        gltf["meshes"].append({"name": name, "primitives": [primitive]})
        gltf["nodes"].append({"name": name, "mesh": len(gltf["meshes"]) - 1})
    gltf["buffers"].append({"byteLength": len(blob)})
    text = _pad(json.dumps(gltf, separators=(",", ":")).encode(), b" ")
    body = bytes(blob)
    total = 12 + 8 + len(text) + 8 + len(body)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(text), b"JSON") + text)
        f.write(struct.pack("<I4s", len(body), b"BIN\0") + body)
