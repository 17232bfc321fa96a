#!/usr/bin/env python3
"""Remakes every picture under res/images: star pictures, toolbar strips, the six group
pictures, the splash picture and the icons. Standard library only; output is deterministic.

    python3 tools/art/make_art.py [output-folder] [--sheet contact-sheet.png]
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pngio import Canvas, arc_points, fill_circle, fill_polygon, polyline, stroke  # noqa: E402
from pixelfont import FONT5x7, draw_text, text_width  # noqa: E402
import toolbar_art  # noqa: E402

BLACK = (0, 0, 0)
DARK = (128, 128, 128)
FACE = (192, 192, 192)
WHITE = (255, 255, 255)

# Spectral classes in index order: letter, default colour (R, G, B), star picture id.
CLASSES = [
    ("O", (255, 0, 255), 137),
    ("B", (0, 255, 255), 132),
    ("A", (0, 0, 255), 138),
    ("F", (0, 255, 0), 133),
    ("G", (255, 255, 0), 134),
    ("K", (255, 128, 0), 135),
    ("M", (255, 0, 0), 136),
    ("X", (128, 128, 128), 131),
]


# ---------------------------------------------------------------- star pictures

def star_intensity(x, y, size=15):
    """Brightness 0..1 of the star glyph: a hot core, rays in a cross and a ring."""
    c = (size - 1) / 2.0
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    core = math.exp(-(r * r) / (2 * 1.35 * 1.35))
    ray_h = math.exp(-abs(dx) / 4.5) * math.exp(-(dy * dy) / 0.12)
    ray_v = math.exp(-abs(dy) / 4.5) * math.exp(-(dx * dx) / 0.12)
    ring = 0.62 * math.exp(-((r - 5.0) ** 2) / (2 * 0.48 * 0.48))
    return min(1.0, max(core, ray_h, ray_v, ring))


def star_picture(colour):
    """15 x 15, the class colour shaded by brightness on pure black (black is transparent)."""
    img = Canvas(15, 15, BLACK)
    for y in range(15):
        for x in range(15):
            i = star_intensity(x, y)
            if i < 0.22:
                continue
            # Dim parts stay at least a third bright so no shown pixel comes out black.
            shade = 0.35 + 0.65 * (i - 0.22) / 0.78
            hot = max(0.0, (i - 0.82) / 0.18) * 0.6
            c = [v * shade * (1 - hot) + 255 * hot for v in colour]
            c = [max(c_, 1.0) if v > 0 else c_ for c_, v in zip(c, colour)]
            img.set(x, y, c)
    return img


# ---------------------------------------------------------------- group pictures

GREEK = {
    "theta": [
        ".............",
        ".............",
        ".....###.....",
        "....#...#....",
        "...##...##...",
        "...##...##...",
        "...##...##...",
        "...#######...",
        "...##...##...",
        "...##...##...",
        "...##...##...",
        "....#...#....",
        ".....###.....",
        ".............",
        ".............",
    ],
    "phi": [
        ".............",
        "......#......",
        "......#......",
        "....#####....",
        "...#..#..#...",
        "..##..#..##..",
        "..##..#..##..",
        "..##..#..##..",
        "...#..#..#...",
        "....#####....",
        "......#......",
        "......#......",
        "......#......",
        ".............",
        ".............",
    ],
    "rho": [
        ".............",
        ".............",
        ".............",
        ".....####....",
        "....#....#...",
        "...##....##..",
        "...##....##..",
        "...##....##..",
        "...###...#...",
        "...##.###....",
        "...##........",
        "...##........",
        "...##........",
        ".............",
        ".............",
    ],
}


def engrave(mask_w, mask_h, cells):
    """Black glyph on the button face, edged in mid-grey to the right and below and lit in
    white one step further, so it sits engraved in the toolbar."""
    img = Canvas(mask_w, mask_h, FACE)
    on = set(cells)
    for (x, y) in on:
        img.set(x + 1, y + 1, WHITE)
    for (x, y) in on:
        for d in ((1, 0), (0, 1)):
            if (x + d[0], y + d[1]) not in on:
                img.set(x + d[0], y + d[1], DARK)
    for (x, y) in on:
        img.set(x, y, BLACK)
    return img


def greek_picture(name):
    rows = GREEK[name]
    cells = [(x, y) for y, row in enumerate(rows) for x, ch in enumerate(row) if ch == "#"]
    return engrave(13, 15, cells)


def word_picture(words, width):
    """Capitals of the 5 x 7 font, centred in width by 15."""
    probe = Canvas(width, 15, BLACK)
    gap_word = 3
    total = sum(text_width(w, FONT5x7) for w in words) + gap_word * (len(words) - 1)
    x = (width - total) // 2
    for w in words:
        x = draw_text(probe, x, 4, w, WHITE) + 1 + gap_word
    cells = [(x, y) for y in range(15) for x in range(width) if probe.get(x, y) == WHITE]
    return engrave(width, 15, cells)


GROUP_PICTURES = [
    ("group_theta.png", lambda: greek_picture("theta")),
    ("group_phi.png", lambda: greek_picture("phi")),
    ("group_rho.png", lambda: greek_picture("rho")),
    ("group_scale.png", lambda: word_picture(["SCALE"], 31)),
    ("group_viewangle.png", lambda: word_picture(["VIEW", "ANGLE"], 59)),
    ("group_eyesep.png", lambda: word_picture(["EYE", "SEP"], 43)),
]


# ---------------------------------------------------------------- splash picture

def glyph_strokes(ch):
    """Strokes of a geometric sans letter in units: x from 0, baseline y = 0, x-height 1,
    y up. Returns (polylines, advance)."""
    if ch == "P":
        bowl = [(0, 1.45)] + arc_points(0.42, 1.07, 0.38, 90, -90, 14) + [(0, 0.69)]
        return [[(0, 0), (0, 1.45)], bowl], 1.0
    if ch == "a":
        return [arc_points(0.42, 0.5, 0.45, 0, 360, 24), [(0.87, 1.0), (0.87, 0)]], 1.12
    if ch == "r":
        return [[(0, 0), (0, 1.0)], arc_points(0.55, 0.45, 0.55, 180, 80, 10)], 0.72
    if ch == "l":
        return [[(0, 0), (0, 1.5)]], 0.38
    if ch == "x":
        return [[(0, 0), (0.8, 1.0)], [(0, 1.0), (0.8, 0)]], 1.0
    if ch == "i":
        return [[(0, 0), (0, 1.0)], [(0, 1.34), (0, 1.36)]], 0.3
    if ch == "s":
        upper = arc_points(0.34, 0.75, 0.25, 20, 270, 14)
        lower = arc_points(0.34, 0.25, 0.25, 90, -160, 14)
        return [upper + lower], 0.8
    raise KeyError(ch)


def title_segments(text, x0, baseline, unit):
    segs = []
    x = x0
    for ch in text:
        lines, adv = glyph_strokes(ch)
        for pl in lines:
            pts = [(x + px * unit, baseline - py * unit) for px, py in pl]
            segs += polyline(pts)
        x += adv * unit + 0.28 * unit
    return segs, x - 0.28 * unit


def splash_picture():
    w, h = 348, 300
    img = Canvas(w, h)
    rnd = random.Random(146)

    # Deep-space background: a navy glow in the upper middle fading to black.
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - 174) / 230.0, (y - 95) / 190.0)
            g = max(0.0, 1.0 - d)
            img.px[y][x] = [4 + 18 * g * g, 6 + 24 * g * g, 18 + 58 * g * g]

    # A faint Milky Way band across the field.
    for y in range(h):
        for x in range(w):
            t = (y - 40 - 0.35 * x)
            band = math.exp(-(t * t) / (2 * 26.0 * 26.0))
            img.add(x, y, (60, 55, 80), band * 0.35 * (0.6 + 0.4 * rnd.random()))

    # The X-Y plane in perspective at the bottom, as the map draws it.
    horizon = 206
    grid = (70, 80, 110)
    for i in range(-12, 13):
        xb = 174 + i * 40
        stroke(img, [((174 + i * 9, horizon), (xb, h + 2))], 1.0, grid, 0.55)
    for k in range(1, 9):
        y = horizon + (h - horizon) * (k / 8.0) ** 1.7
        stroke(img, [((0, y), (w, y))], 1.0, grid, 0.5)

    # Background stars.
    palette = [c for _, c, _ in CLASSES]
    for _ in range(420):
        x = rnd.uniform(0, w)
        y = rnd.uniform(0, horizon + 30)
        b = rnd.random() ** 3
        c = rnd.choice(palette)
        tint = [255 * 0.75 + v * 0.25 for v in c]
        fill_circle(img, x, y, 0.45 + 0.9 * b, tint, 0.35 + 0.65 * b)

    # Foreground stars standing above the plane: altitude lines down to it, lines between
    # neighbours, each star a glyph of rays and a ring in its class colour.
    stars = [
        (62, 126, 232, 5), (122, 112, 214, 1), (95, 162, 240, 4), (258, 112, 222, 6),
        (300, 150, 248, 0), (222, 170, 236, 3), (172, 142, 258, 2), (30, 178, 262, 7),
        (326, 98, 228, 5),
    ]
    links = [(0, 1), (1, 2), (0, 2), (3, 4), (4, 5), (5, 6), (6, 2), (3, 8)]
    for a, b in links:
        ax, ay, _, _ = stars[a]
        bx, by, _, _ = stars[b]
        stroke(img, [((ax, ay), (bx, by))], 1.0, (0, 220, 235), 0.55)
    for x, y, foot, _ in stars:
        for yy in range(y + 8, foot, 3):
            stroke(img, [((x, yy), (x, min(yy + 1.5, foot)))], 1.0, (140, 140, 150), 0.6)
        fill_circle(img, x, foot, 1.6, (140, 140, 150), 0.8)
    for x, y, _, k in stars:
        c = CLASSES[k][1]
        for rr in range(14, 0, -1):
            fill_circle(img, x, y, rr, c, 0.018)
        for dx, dy in ((1, 0), (0, 1)):
            stroke(img, [((x - 11 * dx, y - 11 * dy), (x + 11 * dx, y + 11 * dy))], 1.0, c, 0.9,
                   "add")
        ring = arc_points(x, y, 6.0, 0, 360, 28)
        stroke(img, polyline(ring), 1.1, c, 0.7, "add")
        fill_circle(img, x, y, 2.6, c, 1.0)
        fill_circle(img, x, y, 1.3, WHITE, 1.0)

    # The name, with a red and a cyan ghost as an anaglyph print would show it.
    unit = 30
    segs, right = title_segments("Parallaxis", 0, 0, unit)
    width = right
    x0 = (w - width) / 2.0
    segs, _ = title_segments("Parallaxis", x0, 66, unit)
    shift = lambda s, d: [((a[0] + d, a[1]), (b[0] + d, b[1])) for a, b in s]  # noqa: E731
    stroke(img, shift(segs, -3), 5.0, (255, 40, 40), 0.55, "add")
    stroke(img, shift(segs, 3), 5.0, (0, 220, 255), 0.55, "add")
    stroke(img, segs, 5.0, lambda x, y: (255, 250 - (y - 10) * 0.6, 225 - (y - 10) * 1.6))

    # A small line under the name.
    sub = "STEREO STAR MAP"
    tw = text_width(sub, FONT5x7, 2)
    sub_img = Canvas(tw, 7, BLACK)
    draw_text(sub_img, 0, 0, sub, WHITE, FONT5x7, 2)
    sx = (w - tw) // 2
    for y in range(7):
        for x in range(tw):
            if sub_img.get(x, y) == WHITE:
                img.blend(sx + x, 84 + y, (190, 205, 230), 0.95)

    # A thin frame, so the borderless window stands apart from a dark desktop.
    for x in range(w):
        img.blend(x, 0, (90, 110, 160), 0.9)
        img.blend(x, h - 1, (90, 110, 160), 0.9)
    for y in range(h):
        img.blend(0, y, (90, 110, 160), 0.9)
        img.blend(w - 1, y, (90, 110, 160), 0.9)
    return img


# ---------------------------------------------------------------- hyperlink cursor

# Cursor 166: a monochrome pointing hand, index finger up; its hot spot (6, 0) is the tip.
HAND_HOT_SPOT = (6, 0)
HAND = [
    ".....##..........",
    "....#oo#.........",
    "....#oo#.........",
    "....#oo#.........",
    "....#oo#.........",
    "....#oo###.......",
    "....#oo#oo###....",
    "....#oo#oo#oo###.",
    "....#oo#oo#oo#oo#",
    ".##.#oo#oo#oo#oo#",
    "#oo##oo#oo#oo#oo#",
    "#ooo#ooooooooooo#",
    ".#oooooooooooooo#",
    ".#oooooooooooooo#",
    "..#ooooooooooooo#",
    "..#ooooooooooooo#",
    "...#oooooooooooo#",
    "...#ooooooooooo#.",
    "....#oooooooooo#.",
    "....#oooooooooo#.",
    "....############.",
]


def hand_cursor():
    """32 x 32, black outline, white fill, the rest transparent."""
    img = Canvas(32, 32, BLACK)
    img.alpha = [[0] * 32 for _ in range(32)]
    for y, row in enumerate(HAND):
        for x, cell in enumerate(row):
            if cell != ".":
                img.set(x, y, BLACK if cell == "#" else WHITE)
                img.alpha[y][x] = 255
    return img


# ---------------------------------------------------------------- output

def contact_sheet(pictures, scale=4, columns=6):
    """Every picture enlarged on a mid-grey sheet, for looking at them."""
    pad = 6
    cells = [(name, img.scaled(scale) if img.w * scale <= 800 else img) for name, img in pictures]
    col_w = max(c.w for _, c in cells) + pad
    rows = [cells[i:i + columns] for i in range(0, len(cells), columns)]
    height = sum(max(c.h for _, c in row) + pad for row in rows) + pad
    sheet = Canvas(pad + col_w * min(columns, len(cells)), height, (96, 96, 104))
    y = pad
    for row in rows:
        x = pad
        for _, c in row:
            sheet.blit(c, x, y)
            x += col_w
        y += max(c.h for _, c in row) + pad
    return sheet


def make_all():
    pictures = []
    for _, colour, rid in CLASSES:
        pictures.append(("star%d.png" % rid, star_picture(colour)))
    for name, make in GROUP_PICTURES:
        pictures.append((name, make()))
    for name, img in toolbar_art.toolbar_strips():
        pictures.append((name, img))
    for name, img in toolbar_art.icons():
        pictures.append((name, img))
    pictures.append(("splash146.png", splash_picture()))
    pictures.append(("cursor166.png", hand_cursor()))
    return pictures


# Sizes the program relies on.
EXPECTED_SIZES = {
    "splash146.png": (348, 300),
    "group_theta.png": (13, 15), "group_phi.png": (13, 15), "group_rho.png": (13, 15),
    "group_scale.png": (31, 15), "group_viewangle.png": (59, 15), "group_eyesep.png": (43, 15),
    "icon128.png": (32, 32), "icon129.png": (32, 32), "icon130.png": (32, 32),
    "icon128_48.png": (48, 48), "icon129_48.png": (48, 48), "icon130_48.png": (48, 48),
    "icon128_128.png": (128, 128), "icon129_128.png": (128, 128),
    "icon130_128.png": (128, 128),
    "cursor166.png": (32, 32),
}


def check(pictures):
    sizes = dict(EXPECTED_SIZES)
    for _, _, rid in CLASSES:
        sizes["star%d.png" % rid] = (15, 15)
    for name, entries in toolbar_art.STRIPS:
        sizes[name] = (16 * len(entries), 15)
    made = {name: img for name, img in pictures}
    assert set(made) == set(sizes), sorted(set(made) ^ set(sizes))
    for name, img in made.items():
        assert (img.w, img.h) == sizes[name], (name, img.w, img.h)
    for _, _, rid in CLASSES:
        img = made["star%d.png" % rid]
        assert img.get(0, 0) == BLACK and img.get(14, 14) == BLACK, rid
    hand = made["cursor166.png"]
    assert hand.get(*HAND_HOT_SPOT) == BLACK and hand.alpha[0][6] == 255
    counts = {name: len(entries) for name, entries in toolbar_art.STRIPS}
    assert counts == {"toolbar128.png": 4, "toolbar151.png": 6, "toolbar153.png": 24,
                      "toolbar158.png": 41}, counts


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.normpath(os.path.join(here, "..", "..", "res", "images"))
    sheet = None
    args = list(argv)
    if "--sheet" in args:
        i = args.index("--sheet")
        sheet = args[i + 1]
        del args[i:i + 2]
    if args:
        out = args[0]
    os.makedirs(out, exist_ok=True)
    pictures = make_all()
    check(pictures)
    for name, img in pictures:
        img.save(os.path.join(out, name))
    with open(os.path.join(out, "README.md"), "w") as f:
        f.write(toolbar_art.readme() + "\n")
    if sheet:
        contact_sheet([p for p in pictures if p[0] != "splash146.png"]).save(sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
