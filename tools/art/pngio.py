"""Minimal PNG output (8-bit RGB) and an RGB canvas with a few drawing primitives."""

import math
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows, alpha=False):
    """rows: list of bytes objects, 3 (RGB) or 4 (RGBA) bytes per pixel."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(_chunk(b"IEND", b""))


def clamp8(v):
    return 0 if v < 0 else 255 if v > 255 else int(round(v))


class Canvas:
    """RGB pixels as floats 0..255, origin top-left."""

    def __init__(self, width, height, fill=(0, 0, 0)):
        self.w = width
        self.h = height
        self.px = [[list(fill) for _ in range(width)] for _ in range(height)]
        self.alpha = None  # per-pixel 0..255 when the picture has transparency

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return tuple(self.px[y][x])

    def set(self, x, y, c):
        if self.inside(x, y):
            self.px[y][x] = list(c)

    def blend(self, x, y, c, a):
        """Mixes colour c into pixel (x, y) with coverage a (0..1)."""
        if a <= 0 or not self.inside(x, y):
            return
        a = min(a, 1.0)
        p = self.px[y][x]
        for i in range(3):
            p[i] = p[i] * (1 - a) + c[i] * a

    def add(self, x, y, c, a):
        """Adds light: colour c scaled by a."""
        if a <= 0 or not self.inside(x, y):
            return
        p = self.px[y][x]
        for i in range(3):
            p[i] = min(255.0, p[i] + c[i] * a)

    def rect(self, x0, y0, x1, y1, c):
        """Fills x0..x1, y0..y1 inclusive."""
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                self.px[y][x] = list(c)

    def line(self, x0, y0, x1, y1, c):
        """Bresenham line, both ends included."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def blit(self, other, ox, oy, transparent=None):
        for y in range(other.h):
            for x in range(other.w):
                c = other.get(x, y)
                if transparent is not None and tuple(int(v) for v in c) == transparent:
                    continue
                self.set(ox + x, oy + y, c)

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for y in range(out.h):
            for x in range(out.w):
                out.px[y][x] = list(self.px[y // k][x // k])
        return out

    def downsampled(self, k):
        """Box filter: each k by k block becomes one pixel."""
        out = Canvas(self.w // k, self.h // k)
        n = k * k
        for y in range(out.h):
            for x in range(out.w):
                s = [0.0, 0.0, 0.0]
                for yy in range(y * k, y * k + k):
                    row = self.px[yy]
                    for xx in range(x * k, x * k + k):
                        p = row[xx]
                        s[0] += p[0]
                        s[1] += p[1]
                        s[2] += p[2]
                out.px[y][x] = [s[0] / n, s[1] / n, s[2] / n]
        return out

    def save(self, path):
        rows = []
        for y in range(self.h):
            row = bytearray()
            for i, p in enumerate(self.px[y]):
                row += bytes((clamp8(p[0]), clamp8(p[1]), clamp8(p[2])))
                if self.alpha is not None:
                    row.append(clamp8(self.alpha[y][i]))
            rows.append(row)
        write_png(path, self.w, self.h, rows, self.alpha is not None)


def seg_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    ll = vx * vx + vy * vy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / ll))
    dx, dy = wx - t * vx, wy - t * vy
    return math.sqrt(dx * dx + dy * dy)


def stroke(canvas, segments, width, colour, alpha=1.0, mode="blend"):
    """Anti-aliased thick strokes: segments are ((x0, y0), (x1, y1)) in pixel units."""
    half = width / 2.0
    x_lo = int(math.floor(min(min(a[0], b[0]) for a, b in segments) - half - 1))
    x_hi = int(math.ceil(max(max(a[0], b[0]) for a, b in segments) + half + 1))
    y_lo = int(math.floor(min(min(a[1], b[1]) for a, b in segments) - half - 1))
    y_hi = int(math.ceil(max(max(a[1], b[1]) for a, b in segments) + half + 1))
    for y in range(max(0, y_lo), min(canvas.h, y_hi + 1)):
        cy = y + 0.5
        for x in range(max(0, x_lo), min(canvas.w, x_hi + 1)):
            cx = x + 0.5
            d = min(seg_distance(cx, cy, a[0], a[1], b[0], b[1]) for a, b in segments)
            cover = max(0.0, min(1.0, half - d + 0.5))
            if cover > 0:
                c = colour(x, y) if callable(colour) else colour
                if mode == "add":
                    canvas.add(x, y, c, cover * alpha)
                else:
                    canvas.blend(x, y, c, cover * alpha)


def arc_points(cx, cy, r, a0, a1, steps=12):
    """Points along an arc, angles in degrees, counter-clockwise with y up."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def polyline(points):
    return [(points[i], points[i + 1]) for i in range(len(points) - 1)]


def point_in_polygon(points, x, y):
    """Even-odd rule: whether (x, y) lies inside the polygon."""
    c = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def fill_polygon(canvas, points, colour, samples=4, alpha=1.0):
    """Anti-aliased polygon fill by supersampling each pixel."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        return point_in_polygon(points, x, y)

    for y in range(max(0, int(min(ys))), min(canvas.h, int(max(ys)) + 2)):
        for x in range(max(0, int(min(xs))), min(canvas.w, int(max(xs)) + 2)):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                        hits += 1
            if hits:
                c = colour(x, y) if callable(colour) else colour
                canvas.blend(x, y, c, alpha * hits / (samples * samples))


def fill_circle(canvas, cx, cy, r, colour, alpha=1.0):
    for y in range(max(0, int(cy - r - 1)), min(canvas.h, int(cy + r + 2))):
        for x in range(max(0, int(cx - r - 1)), min(canvas.w, int(cx + r + 2))):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            cover = max(0.0, min(1.0, r - d + 0.5))
            if cover > 0:
                c = colour(x, y) if callable(colour) else colour
                canvas.blend(x, y, c, cover * alpha)


def with_alpha(on_black, on_white):
    """The same drawing made over black and over white gives colour and coverage."""
    out = Canvas(on_black.w, on_black.h)
    out.alpha = [[0.0] * out.w for _ in range(out.h)]
    for y in range(out.h):
        for x in range(out.w):
            b = on_black.px[y][x]
            w = on_white.px[y][x]
            a = 1.0 - sum(w[i] - b[i] for i in range(3)) / (3 * 255.0)
            a = max(0.0, min(1.0, a))
            out.alpha[y][x] = a * 255
            out.px[y][x] = [min(255.0, b[i] / a) if a > 0.004 else 0.0 for i in range(3)]
    return out
