#!/usr/bin/env python3
"""Writes the robot-like parts of the gallery as Wavefront OBJ files, the matcap texture and the
robots' sheet of faces.

    tools/models/make_models.py [CONTENT]          writes CONTENT/models/*.obj,
                                                   CONTENT/textures/matcap.png and
                                                   CONTENT/textures/faces.png (CONTENT: content/)
    tools/models/make_models.py --check [CONTENT]  exits 1, naming the files, when what is there
                                                   differs from what this would write

Every model is in metres, centred on its origin, its front facing -z (towards a camera that looks
along +z). Faces wind counter-clockwise about their outward normals; every corner has a normal
and a uv. A model with parts of different materials has one `usemtl` group per part, and a
renderer draws group i with its material i. Only the standard library is used, and the output
is the same on every run.
"""

import math
import struct
import sys
import zlib
from pathlib import Path


def number(value):
    text = "%.6f" % value
    return "0.000000" if text == "-0.000000" else text


class Model:
    def __init__(self, name):
        self.name = name
        self.positions = []
        self.uvs = []
        self.normals = []
        self.parts = []  # (material, [faces]); a face is a list of (v, vt, vn), 1-based

    def part(self, material):
        self.parts.append((material, []))

    def face(self, corners):
        """corners: (position, uv, normal) each; adds them and the face to the current part."""
        face = []
        for position, uv, normal in corners:
            self.positions.append(position)
            self.uvs.append(uv)
            self.normals.append(normal)
            index = len(self.positions)
            face.append((index, index, index))
        self.parts[-1][1].append(face)

    def text(self):
        lines = ["# %s: made by tools/models/make_models.py; do not edit" % self.name,
                 "o %s" % self.name]
        # Equal corners are written once, in the order they first appear.
        seen = {}
        table = {"v": [], "vt": [], "vn": []}
        for kind, values in (("v", self.positions), ("vt", self.uvs), ("vn", self.normals)):
            ids = {}
            mapping = []
            for value in values:
                key = tuple(number(c) for c in value)
                if key not in ids:
                    ids[key] = len(ids) + 1
                    table[kind].append(key)
                mapping.append(ids[key])
            seen[kind] = mapping
        for kind in ("v", "vt", "vn"):
            for key in table[kind]:
                lines.append(kind + " " + " ".join(key))
        for material, faces in self.parts:
            lines.append("usemtl %s" % material)
            for face in faces:
                lines.append("f " + " ".join(
                    "%d/%d/%d" % (seen["v"][v - 1], seen["vt"][t - 1], seen["vn"][n - 1])
                    for v, t, n in face))
        return "\n".join(lines) + "\n"


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def box(model, size, centre=(0.0, 0.0, 0.0)):
    half = scale(size, 0.5)
    # (normal, u axis, v axis): u x v = normal, so the corners below wind counter-clockwise.
    sides = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    for normal, u, v in sides:
        corners = []
        for cu, cv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            offset = tuple(half[i] * (normal[i] + cu * u[i] + cv * v[i]) for i in range(3))
            corners.append((add(centre, offset), ((cu + 1) / 2, (cv + 1) / 2), normal))
        model.face(corners)


def cylinder(model, radius, length, axis, segments=24, centre=(0.0, 0.0, 0.0)):
    """A closed cylinder along axis "y" or "z", capped with one polygon at each end."""

    def point(angle, along):
        c, s = math.cos(angle), math.sin(angle)
        if axis == "y":
            return (c, along, -s)
        return (c, s, along)

    def at(angle, along, r):
        p = point(angle, along)
        local = (p[0] * r, p[1] * r, p[2]) if axis == "z" else (p[0] * r, p[1], p[2] * r)
        return add(centre, local)

    half = length / 2
    angles = [2 * math.pi * i / segments for i in range(segments + 1)]
    for i in range(segments):
        a, b = angles[i], angles[i + 1]
        na, nb = point(a, 0), point(b, 0)
        corners = [(at(a, -half, radius), (i / segments, 0), na),
                   (at(b, -half, radius), ((i + 1) / segments, 0), nb),
                   (at(b, half, radius), ((i + 1) / segments, 1), nb),
                   (at(a, half, radius), (i / segments, 1), na)]
        model.face(corners)
    for end in (-1, 1):
        normal = (0, end, 0) if axis == "y" else (0, 0, end)
        ring = [(at(a, end * half, radius),
                 ((math.cos(a) + 1) / 2, (math.sin(a) + 1) / 2), normal) for a in angles[:-1]]
        # The angle turns counter-clockwise about the axis itself.
        model.face(ring if end == 1 else list(reversed(ring)))


def sphere(model, radius, stacks=12, slices=24, centre=(0.0, 0.0, 0.0)):
    def unit(stack, slice_):
        polar = math.pi * stack / stacks
        azimuth = 2 * math.pi * slice_ / slices
        return (math.sin(polar) * math.cos(azimuth), math.cos(polar),
                -math.sin(polar) * math.sin(azimuth))

    def corner(stack, slice_):
        n = unit(stack, slice_)
        return (add(centre, scale(n, radius)), (slice_ / slices, 1 - stack / stacks), n)

    for stack in range(stacks):
        for slice_ in range(slices):
            quad = [corner(stack, slice_), corner(stack + 1, slice_),
                    corner(stack + 1, slice_ + 1), corner(stack, slice_ + 1)]
            if stack == 0:
                quad = [quad[0], quad[1], quad[2]]
            elif stack == stacks - 1:
                quad = [quad[0], quad[1], quad[3]]
            model.face(quad)


def models():
    made = []

    cube = Model("box")
    cube.part("Body")
    box(cube, (1.0, 1.0, 1.0))
    made.append(cube)

    pillar = Model("cylinder")
    pillar.part("Body")
    cylinder(pillar, 0.5, 1.0, "y")
    made.append(pillar)

    ball = Model("sphere")
    ball.part("Body")
    sphere(ball, 0.5)
    made.append(ball)

    wheel = Model("wheel")
    wheel.part("Tyre")
    cylinder(wheel, 0.5, 0.3, "z")
    wheel.part("Hub")
    cylinder(wheel, 0.25, 0.36, "z")
    made.append(wheel)

    head = Model("head")
    head.part("Body")
    box(head, (1.0, 0.8, 0.8))
    head.part("Visor")
    box(head, (0.7, 0.25, 0.05), (0.0, 0.1, -0.425))
    made.append(head)
    made.extend(robot_parts())

    # A face screen: one unit square facing -z, its picture upright and unmirrored from the front.
    face = Model("face")
    face.part("Screen")
    normal = (0.0, 0.0, -1.0)
    face.face([((-0.5, -0.5, 0.0), (0.0, 0.0), normal), ((-0.5, 0.5, 0.0), (0.0, 1.0), normal),
               ((0.5, 0.5, 0.0), (1.0, 1.0), normal), ((0.5, -0.5, 0.0), (1.0, 0.0), normal)])
    made.append(face)

    # A robot box: open at the front (-z), its floor's top at y = -1.2.
    crate = Model("robot_box")
    crate.part("Walls")
    box(crate, (2.4, 0.1, 2.0), (0.0, -1.25, 0.0))
    box(crate, (2.4, 2.6, 0.1), (0.0, 0.05, 0.95))
    for side in (-1, 1):
        box(crate, (0.1, 2.6, 2.0), (side * 1.15, 0.05, 0.0))
    made.append(crate)
    return made


def robot_parts():
    """Four robots' worth of parts, each in two groups: "Paint" (tinted) and "Trim".

    A head sits on its bottom face at the origin, legs hang from their top face at the origin,
    and a body is centred, so a rig needs only its three bones to stack them.
    """
    made = []

    def part(name, paint, trim):
        model = Model(name)
        model.part("Paint")
        paint(model)
        model.part("Trim")
        trim(model)
        made.append(model)

    def legs_pair(model, size, spread, top=0.0):
        for side in (-1, 1):
            box(model, size, (side * spread, top - size[1] / 2, 0.0))

    # Robot 1: boxes with a visor, a belt and square feet.
    part("robot1_head",
         lambda m: box(m, (0.7, 0.6, 0.6), (0.0, 0.3, 0.0)),
         lambda m: box(m, (0.5, 0.18, 0.05), (0.0, 0.35, -0.325)))
    part("robot1_body",
         lambda m: box(m, (0.8, 0.8, 0.6)),
         lambda m: box(m, (0.84, 0.12, 0.64), (0.0, -0.2, 0.0)))
    part("robot1_legs",
         lambda m: legs_pair(m, (0.22, 0.5, 0.22), 0.22),
         lambda m: legs_pair(m, (0.3, 0.12, 0.4), 0.22, -0.5))

    # Robot 2: a ball head with an antenna, a drum body, one wheel.
    part("robot2_head",
         lambda m: sphere(m, 0.35, centre=(0.0, 0.35, 0.0)),
         lambda m: (cylinder(m, 0.03, 0.3, "y", 8, (0.0, 0.8, 0.0)),
                    sphere(m, 0.07, 6, 12, (0.0, 0.97, 0.0))))
    part("robot2_body",
         lambda m: cylinder(m, 0.42, 0.8, "y"),
         lambda m: cylinder(m, 0.44, 0.1, "y", 24, (0.0, 0.35, 0.0)))
    part("robot2_legs",
         lambda m: cylinder(m, 0.3, 0.3, "z", 24, (0.0, -0.32, 0.0)),
         lambda m: (cylinder(m, 0.12, 0.36, "z", 12, (0.0, -0.32, 0.0)),
                    box(m, (0.16, 0.1, 0.2), (0.0, -0.05, 0.0))))

    # Robot 3: a wide head with round eyes, a tall body with buttons, block legs.
    part("robot3_head",
         lambda m: box(m, (0.9, 0.45, 0.5), (0.0, 0.225, 0.0)),
         lambda m: [cylinder(m, 0.1, 0.06, "z", 16, (side * 0.2, 0.25, -0.27))
                    for side in (-1, 1)])
    part("robot3_body",
         lambda m: box(m, (0.7, 0.9, 0.5)),
         lambda m: [sphere(m, 0.06, 6, 12, (0.0, y, -0.25)) for y in (0.2, 0.0, -0.2)])
    part("robot3_legs",
         lambda m: legs_pair(m, (0.28, 0.55, 0.35), 0.2),
         lambda m: box(m, (0.7, 0.08, 0.4), (0.0, -0.04, 0.0)))

    # Robot 4: a domed can head, a round belly with a collar, a spring on a base.
    part("robot4_head",
         lambda m: (cylinder(m, 0.3, 0.35, "y", 24, (0.0, 0.175, 0.0)),
                    sphere(m, 0.3, 12, 24, (0.0, 0.35, 0.0))),
         lambda m: box(m, (0.4, 0.1, 0.05), (0.0, 0.2, -0.31)))
    part("robot4_body",
         lambda m: sphere(m, 0.45),
         lambda m: cylinder(m, 0.25, 0.12, "y", 24, (0.0, 0.42, 0.0)))
    part("robot4_legs",
         lambda m: [cylinder(m, 0.2, 0.06, "y", 16, (0.0, -0.08 - 0.1 * i, 0.0))
                    for i in range(4)],
         lambda m: box(m, (0.6, 0.12, 0.5), (0.0, -0.5, 0.0)))
    return made


def matcap_png(size=64):
    """A lit white ball: diffuse and a highlight from the upper left, for a tint to colour."""
    light = (-0.45, 0.55, 0.70)
    length = math.sqrt(sum(c * c for c in light))
    light = tuple(c / length for c in light)
    half = tuple(c / math.sqrt(sum(x * x for x in add(light, (0, 0, 1))) or 1)
                 for c in add(light, (0, 0, 1)))
    rows = []
    for row in range(size):
        line = bytearray([0])  # filter: none
        y = 1 - 2 * (row + 0.5) / size
        for column in range(size):
            x = 2 * (column + 0.5) / size - 1
            r = math.sqrt(x * x + y * y)
            if r > 1:
                x, y = x / r, y / r
            z = math.sqrt(max(0.0, 1 - x * x - y * y))
            diffuse = max(0.0, x * light[0] + y * light[1] + z * light[2])
            highlight = max(0.0, x * half[0] + y * half[1] + z * half[2]) ** 40
            rim = (1 - z) ** 3 * 0.15
            level = 0.25 + 0.65 * diffuse + rim
            value = min(255, int(round(255 * min(1.0, level) + 200 * highlight)))
            line += bytes([value, value, value, 255])
        rows.append(bytes(line))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def png(width, height, rows):
    """An RGBA PNG from rows of bytes (a filter byte of 0, then four bytes a pixel), top first."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# The faces of the sheet, left to right, top to bottom: (eyes, mouth, brows). Eyes: "open",
# "big", "small", "closed" (a line), "half", "wink" (left open, right closed), "look" (pupils to
# the side). Mouths: a curve's bend (+ smiles, - frowns), "o" (open), "wave". Brows: a slope, or
# None.
FACES = [
    ("open", 0.6, None), ("closed", 0.6, None), ("big", "o", None), ("open", -0.5, None),
    ("open", -0.3, 0.5), ("half", 0.0, None), ("wink", 0.8, None), ("open", 1.0, None),
    ("look", 0.3, None), ("small", "wave", -0.4), ("big", 0.9, None), ("half", -0.3, -0.3),
    ("closed", 0.9, None), ("small", "o", None), ("look", -0.2, 0.3), ("open", 0.0, None),
]
FACE_COLUMNS, FACE_ROWS = 2, 8
FACE_CELL = (64, 32)
SCREEN = (22, 30, 40)
GLOW = (130, 232, 255)


def face_coverage(face, x, y):
    """How much of the glow covers the point (x, y) of a cell, x in -1..1 left to right and y in
    -0.5..0.5 bottom to top: 1 on a feature, 0 on the screen."""
    eyes, mouth, brows = face
    best = 0.0

    def stroke(distance, width):
        return max(0.0, min(1.0, (width - distance) * 40.0))

    for side in (-1, 1):
        ex, ey = side * 0.42, 0.1
        dx, dy = x - ex, y - ey
        kind = eyes
        if kind == "wink":
            kind = "open" if side < 0 else "closed"
        if kind in ("open", "big", "small", "look"):
            radius = {"open": 0.13, "big": 0.18, "small": 0.08, "look": 0.14}[kind]
            if kind == "look":
                dx -= 0.06
            best = max(best, stroke(math.hypot(dx, dy), radius))
        elif kind == "half":
            inside = math.hypot(dx, dy) < 0.13 and dy < 0.0
            best = max(best, 1.0 if inside else 0.0)
        else:  # closed: a short line
            if abs(dx) < 0.14:
                best = max(best, stroke(abs(dy), 0.03))
        if brows is not None:
            line = ey + 0.24 + side * brows * dx
            if abs(dx) < 0.16:
                best = max(best, stroke(abs(y - line), 0.025))
    mx, my = x, y + 0.22
    if mouth == "o":
        best = max(best, stroke(abs(math.hypot(mx, my * 1.4) - 0.09), 0.035))
    elif mouth == "wave":
        if abs(mx) < 0.3:
            best = max(best, stroke(abs(my - 0.03 * math.sin(mx * 20.0)), 0.03))
    elif abs(mx) < 0.3:
        curve = -mouth * 0.12 * (1.0 - (mx / 0.3) ** 2)
        best = max(best, stroke(abs(my - curve), 0.035))
    return best


def faces_png():
    """The sheet of robot faces, a glowing drawing on a dark screen in each cell."""
    width, height = FACE_COLUMNS * FACE_CELL[0], FACE_ROWS * FACE_CELL[1]
    rows = []
    samples = 3
    for row in range(height):
        line = bytearray([0])
        cell_row, cy = divmod(row, FACE_CELL[1])
        for column in range(width):
            cell_column, cx = divmod(column, FACE_CELL[0])
            face = FACES[cell_row * FACE_COLUMNS + cell_column]
            cover = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = 2.0 * (cx + (sx + 0.5) / samples) / FACE_CELL[0] - 1.0
                    y = 0.5 - (cy + (sy + 0.5) / samples) / FACE_CELL[1]
                    cover += face_coverage(face, x, y)
            cover /= samples * samples
            line += bytes([int(round(s + (g - s) * cover)) for s, g in zip(SCREEN, GLOW)] + [255])
        rows.append(bytes(line))
    return png(width, height, rows)


def outputs(content):
    files = {content / "models" / (m.name + ".obj"): m.text().encode() for m in models()}
    files[content / "textures" / "matcap.png"] = matcap_png()
    files[content / "textures" / "faces.png"] = faces_png()
    return files


def main(arguments):
    check = "--check" in arguments
    rest = [a for a in arguments if a != "--check"]
    if len(rest) > 1 or any(a.startswith("-") for a in rest):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    content = Path(rest[0]) if rest else Path(__file__).resolve().parents[2] / "content"
    stale = []
    for path, data in sorted(outputs(content).items()):
        if check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(str(path))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if stale:
        print("make_models: out of date (run tools/models/make_models.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
