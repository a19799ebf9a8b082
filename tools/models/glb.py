"""Writes glTF 2.0 binary files (.glb) with nothing but the standard library.

A model is a list of nodes, each one mesh of one primitive with its material: positions,
normals, indices and optionally uvs, all in the game's axes (+Y up, the front towards +Z),
in metres. Vertices are stored quantized (KHR_mesh_quantization), which halves the files:
positions as whole millimetres under the node's scale of 1/1000, normals as bytes. Materials are PBR base colours with metalness and roughness, and optionally an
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
            "extensionsUsed": ["KHR_mesh_quantization"],
            "extensionsRequired": ["KHR_mesh_quantization"],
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

    def view(data, target, stride=None):
        offset = len(blob)
        blob.extend(_pad(data))
        v = {"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target}
        if stride:
            v["byteStride"] = stride
        gltf["bufferViews"].append(v)
        return len(gltf["bufferViews"]) - 1

    def accessor(values, kind, width):
        count = len(values) // width
        if kind == "index":
            big = max(values) > 65535
            data = struct.pack("<%d%s" % (len(values), "I" if big else "H"), *values)
            acc = {"bufferView": view(data, 34963), "componentType": 5125 if big else 5123,
                   "count": count, "type": "SCALAR"}
        elif kind == "position":
            mm = [int(round(v * 1000)) for v in values]
            assert all(-32767 <= v <= 32767 for v in mm), "a model part reaches past 32 m"
            data = b"".join(struct.pack("<3hh", *mm[i:i + 3], 0) for i in range(0, len(mm), 3))
            acc = {"bufferView": view(data, 34962, 8), "componentType": 5122, "count": count,
                   "type": "VEC3", "min": [min(mm[i::3]) for i in range(3)],
                   "max": [max(mm[i::3]) for i in range(3)]}
        elif kind == "normal":
            q = [max(-127, min(127, int(round(v * 127)))) for v in values]
            data = b"".join(struct.pack("<3bb", *q[i:i + 3], 0) for i in range(0, len(q), 3))
            acc = {"bufferView": view(data, 34962, 4), "componentType": 5120, "normalized": True,
                   "count": count, "type": "VEC3"}
        else:
            data = struct.pack("<%df" % len(values), *values)
            acc = {"bufferView": view(data, 34962), "componentType": 5126, "count": count,
                   "type": "VEC%d" % width}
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
        gltf["nodes"].append({"name": name, "mesh": len(gltf["meshes"]) - 1,
                              "scale": [0.001, 0.001, 0.001]})
    gltf["buffers"].append({"byteLength": len(blob)})
    text = _pad(json.dumps(gltf, separators=(",", ":")).encode(), b" ")
    body = bytes(blob)
    total = 12 + 8 + len(text) + 8 + len(body)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(text), b"JSON") + text)
        f.write(struct.pack("<I4s", len(body), b"BIN\0") + body)
