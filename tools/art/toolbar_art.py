"""Toolbar button pictures (16 x 15, four-grey convention, light grey background) and the
program's icons."""

import math

from pngio import (Canvas, arc_points, fill_circle, fill_polygon, point_in_polygon, polyline,
                   stroke, with_alpha)
from pixelfont import FONT3x5, FONT5x7, draw_text, text_width

W, H = 16, 15

BLACK = (0, 0, 0)
DARK = (128, 128, 128)
FACE = (192, 192, 192)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
DRED = (128, 0, 0)
CYAN = (0, 255, 255)
DCYAN = (0, 128, 128)
BLUE = (0, 0, 255)
NAVY = (0, 0, 128)
GREEN = (0, 255, 0)
DGREEN = (0, 128, 0)
YELLOW = (255, 255, 0)
OLIVE = (128, 128, 0)
MAGENTA = (255, 0, 255)
ORANGE = (255, 128, 0)

PALETTE = {
    ".": None, "k": BLACK, "d": DARK, "f": FACE, "w": WHITE, "r": RED, "R": DRED, "c": CYAN,
    "C": DCYAN, "b": BLUE, "n": NAVY, "g": GREEN, "G": DGREEN, "y": YELLOW, "Y": OLIVE,
    "m": MAGENTA, "o": ORANGE,
}

CLASS_COLOURS = {
    "O": MAGENTA, "B": CYAN, "A": BLUE, "F": GREEN, "G": YELLOW, "K": ORANGE, "M": RED,
    "X": DARK,
}


# ---------------------------------------------------------------- drawing helpers

def new():
    return Canvas(W, H, FACE)


def sprite(img, x, y, rows, recolour=None):
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            c = PALETTE[ch]
            if recolour and ch in recolour:
                c = recolour[ch]
            if c is not None:
                img.set(x + dx, y + dy, c)


def circle(img, cx, cy, r, c):
    """Midpoint circle outline."""
    x, y, err = r, 0, 1 - r
    while x >= y:
        for px, py in ((x, y), (y, x), (-y, x), (-x, y), (-x, -y), (-y, -x), (y, -x), (x, -y)):
            img.set(cx + px, cy + py, c)
        y += 1
        if err < 0:
            err += 2 * y + 1
        else:
            x -= 1
            err += 2 * (y - x) + 1


def disc(img, cx, cy, r, c):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r * 0.6:
                img.set(x, y, c)


def poly(img, pts, c):
    """Fills the pixels whose centres lie inside the polygon."""
    for y in range(H):
        for x in range(W):
            if point_in_polygon(pts, x + 0.5, y + 0.5):
                img.set(x, y, c)


def outline(img, pts, c):
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        img.line(a[0], a[1], b[0], b[1], c)


def dashed(img, x0, y0, x1, y1, c, on=1, off=1):
    n = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(n + 1):
        if i % (on + off) < on:
            img.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)


def text(img, x, y, s, c, font=FONT3x5):
    draw_text(img, x, y, s, c, font)


STAR5 = ["..k..", ".kyk.", "kyyyk", ".kyk.", "..k.."]
STAR3 = [".k.", "kyk", ".k."]
EYE = [".kkkkk.", "kwwnwwk", "kwnnnwk", ".kkkkk."]


def star(img, x, y, colour=YELLOW, small=False):
    """A star dot centred at (x, y)."""
    if small:
        sprite(img, x - 1, y - 1, STAR3, {"y": colour})
    else:
        sprite(img, x - 2, y - 2, STAR5, {"y": colour})


def arrow_head(img, x, y, direction, c):
    """A 3-pixel-wide arrow head with its tip at (x, y)."""
    dx, dy = direction
    for k in (1, 2):
        if dx:
            img.set(x - dx * k, y - k + 1, c)
            img.set(x - dx * k, y + k - 1, c)
            img.set(x - dx * k, y, c)
        if dy:
            img.set(x - k + 1, y - dy * k, c)
            img.set(x + k - 1, y - dy * k, c)
            img.set(x, y - dy * k, c)


def mini_star_glyph(img, cx, cy, colour, r=4):
    """The star picture's look at button size: a bright core, a cross of rays, a ring."""
    circle(img, cx, cy, r - 1, tuple(int(v * 0.8) for v in colour))
    for d in range(-r, r + 1):
        img.set(cx + d, cy, colour)
        img.set(cx, cy + d, colour)
    img.set(cx, cy, WHITE)


# ---------------------------------------------------------------- button pictures

def blank():
    return new()


def coord_origin():
    img = new()
    o = (6, 8)
    img.line(o[0], o[1], o[0], 1, BLACK)
    arrow_head(img, o[0], 0, (0, -1), BLACK)
    img.line(o[0], o[1], 14, o[1], BLACK)
    arrow_head(img, 15, o[1], (1, 0), BLACK)
    img.line(o[0], o[1], 1, 13, BLACK)
    circle(img, o[0], o[1], 3, RED)
    disc(img, o[0], o[1], 1, RED)
    return img


def exclude_distant():
    img = new()
    circle(img, 6, 7, 5, NAVY)
    star(img, 5, 6, YELLOW, True)
    star(img, 8, 9, YELLOW, True)
    star(img, 4, 10, YELLOW, True)
    # A far star, struck out.
    star(img, 13, 2, YELLOW, True)
    for d in range(-2, 3):
        img.set(13 + d, 2 + d, RED)
        img.set(13 + d, 2 - d, RED)
    return img


def exclusion_distance():
    img = new()
    circle(img, 6, 7, 5, NAVY)
    disc(img, 6, 7, 1, BLACK)
    img.line(6, 7, 10, 3, RED)
    arrow_head(img, 10, 3, (1, -1), RED)
    img.set(11, 3, RED)
    img.set(10, 2, RED)
    # A ruler underneath.
    img.rect(1, 12, 15, 14, WHITE)
    outline(img, [(1, 12), (15, 12), (15, 14), (1, 14)], BLACK)
    for x in range(3, 15, 2):
        img.set(x, 13, BLACK)
    return img


def equatorial():
    img = new()
    disc(img, 7, 7, 6, WHITE)
    circle(img, 7, 7, 6, NAVY)
    # The celestial equator seen a little from above, and the polar axis.
    for a in range(0, 360, 5):
        t = math.radians(a)
        img.set(round(7 + 6 * math.cos(t)), round(7.4 + 1.8 * math.sin(t)), RED)
    img.line(7, 0, 7, 14, BLACK)
    return img


def galactic():
    img = new()
    # Two arms of a spiral around a bright bulge.
    for arm in (0, math.pi):
        for i in range(60):
            t = i / 60 * 3.4
            r = 1.2 + 1.9 * t
            x = 7.5 + r * math.cos(t + arm)
            y = 7.0 + 0.72 * r * math.sin(t + arm)
            c = NAVY if t > 2.0 else BLUE
            img.set(int(x), int(y), c)
    disc(img, 7, 7, 2, YELLOW)
    img.set(7, 7, WHITE)
    img.set(8, 7, WHITE)
    return img


def flat_grid():
    img = new()
    img.rect(1, 1, 14, 13, WHITE)
    for x in range(1, 15, 4):
        img.line(x, 1, x, 13, DARK)
    for y in range(1, 14, 4):
        img.line(1, y, 14, y, DARK)
    outline(img, [(1, 1), (14, 1), (14, 13), (1, 13)], BLACK)
    img.set(3, 3, RED)
    img.set(7, 7, BLUE)
    img.set(11, 4, DGREEN)
    img.set(10, 11, MAGENTA)
    return img


def eyes(img, y=11):
    sprite(img, 0, y, EYE)
    sprite(img, 9, y, EYE)


def cross_eyed():
    img = new()
    eyes(img)
    img.line(3, 10, 12, 2, BLACK)
    img.line(12, 10, 3, 2, BLACK)
    star(img, 3, 2, RED, True)
    star(img, 12, 2, DCYAN, True)
    return img


def wide_eyed():
    img = new()
    eyes(img)
    img.line(3, 10, 3, 3, BLACK)
    img.line(12, 10, 12, 3, BLACK)
    star(img, 3, 2, RED, True)
    star(img, 12, 2, DCYAN, True)
    return img


def anaglyph():
    img = new()
    img.rect(1, 5, 6, 10, RED)
    img.rect(9, 5, 14, 10, CYAN)
    outline(img, [(0, 4), (7, 4), (7, 11), (0, 11)], BLACK)
    outline(img, [(8, 4), (15, 4), (15, 11), (8, 11)], BLACK)
    img.set(7, 5, BLACK)
    img.set(8, 5, BLACK)
    # Temples.
    img.line(0, 4, 2, 1, BLACK)
    img.line(15, 4, 13, 1, BLACK)
    # Glints.
    img.set(2, 6, WHITE)
    img.set(10, 6, WHITE)
    return img


def show_names():
    img = new()
    star(img, 3, 3)
    text(img, 4, 8, "Abc", BLACK)
    return img


def show_coords():
    img = new()
    star(img, 3, 3)
    text(img, 4, 8, "xyz", BLACK)
    return img


def constellation(img, pts, line=BLACK):
    for a, b in zip(pts, pts[1:]):
        img.line(a[0], a[1], b[0], b[1], line)
    for p in pts:
        star(img, p[0], p[1], YELLOW, True)


def show_lines():
    img = new()
    constellation(img, [(2, 11), (5, 3), (10, 7), (14, 2)])
    star(img, 12, 12, YELLOW, True)
    img.line(10, 7, 12, 12, BLACK)
    return img


def line_limit():
    img = new()
    for a in range(0, 360, 30):
        t = math.radians(a)
        img.set(round(7 + 6 * math.cos(t)), round(7 + 6 * math.sin(t)), DARK)
    constellation(img, [(4, 5), (9, 4), (8, 10)])
    star(img, 14, 13, YELLOW, True)
    return img


def set_line_limit():
    img = new()
    star(img, 2, 3, YELLOW, True)
    star(img, 13, 3, YELLOW, True)
    img.line(3, 3, 12, 3, BLACK)
    # Measuring arrow between two stops.
    img.line(1, 7, 1, 11, BLACK)
    img.line(14, 7, 14, 11, BLACK)
    img.line(2, 9, 13, 9, RED)
    arrow_head(img, 2, 9, (-1, 0), RED)
    arrow_head(img, 13, 9, (1, 0), RED)
    img.rect(3, 12, 12, 14, WHITE)
    outline(img, [(3, 12), (12, 12), (12, 14), (3, 14)], BLACK)
    return img


def line_neighbor():
    img = new()
    for a, b in (((2, 2), (6, 4)), ((11, 1), (13, 5)), ((3, 12), (7, 9)), ((12, 10), (14, 13))):
        img.line(a[0], a[1], b[0], b[1], BLACK)
        star(img, a[0], a[1], YELLOW, True)
        star(img, b[0], b[1], YELLOW, True)
    return img


def pencil(img):
    # From the tip at bottom-left up to the end at top-right.
    body = [(6, 13), (7, 12), (8, 11), (9, 10), (10, 9), (11, 8), (12, 7)]
    for x, y in body:
        img.set(x, y, YELLOW)
        img.set(x + 1, y, OLIVE)
        img.set(x, y - 1, BLACK)
        img.set(x + 1, y + 1, BLACK)
    img.set(13, 6, RED)
    img.set(14, 6, RED)
    img.set(13, 5, BLACK)
    img.set(14, 7, BLACK)
    img.set(5, 14, BLACK)
    img.set(6, 14, DARK)


def customized_lines():
    img = new()
    constellation(img, [(1, 9), (4, 2), (10, 3)])
    pencil(img)
    return img


def line_wizard():
    img = new()
    img.line(1, 14, 9, 6, BLACK)
    img.line(2, 14, 10, 6, DARK)
    img.line(9, 5, 10, 6, WHITE)
    img.set(10, 5, WHITE)
    for x, y in ((12, 1), (14, 5), (8, 2)):
        star(img, x, y, YELLOW, True)
    img.set(13, 9, YELLOW)
    img.set(11, 3, YELLOW)
    return img


PLANE = [(0, 14), (10, 14), (15, 10), (5, 10)]


def xy_plane_base(img, fill=WHITE):
    poly(img, PLANE, fill)
    outline(img, PLANE, DARK)


def altitude_line():
    img = new()
    xy_plane_base(img)
    star(img, 8, 2)
    dashed(img, 8, 5, 8, 11, BLACK)
    img.set(7, 12, BLACK)
    img.set(8, 12, BLACK)
    img.set(9, 12, BLACK)
    return img


def line_shadow():
    img = new()
    xy_plane_base(img)
    img.line(2, 6, 12, 1, BLACK)
    star(img, 2, 6, YELLOW, True)
    star(img, 12, 1, YELLOW, True)
    img.line(3, 13, 12, 11, DARK)
    img.line(3, 12, 12, 10, DARK)
    return img


def radials():
    img = new()
    xy_plane_base(img)
    c = (7, 12)
    for p in ((2, 13), (4, 11), (12, 11), (14, 11), (9, 13)):
        img.line(c[0], c[1], p[0], p[1], BLACK)
    img.set(c[0], c[1], RED)
    star(img, 6, 3, YELLOW, True)
    star(img, 12, 5, YELLOW, True)
    return img


def label_lengths():
    img = new()
    img.line(2, 12, 13, 8, BLACK)
    star(img, 2, 12, YELLOW, True)
    star(img, 13, 8, YELLOW, True)
    text(img, 3, 1, "2.5", BLUE)
    return img


def plane_picture(which):
    img = new()
    # Faint axes for orientation.
    o = (5, 10)
    img.line(o[0], o[1], o[0], 1, DARK)
    img.line(o[0], o[1], 15, o[1], DARK)
    img.line(o[0], o[1], 1, 14, DARK)
    if which == "XY":
        pts = [(1, 14), (11, 14), (15, 10), (5, 10)]
        label = (8, 1)
    elif which == "XZ":
        pts = [(5, 5), (14, 5), (14, 10), (5, 10)]
        label = (0, 0)
    else:
        pts = [(5, 2), (5, 10), (1, 14), (1, 6)]
        label = (8, 1)
    poly(img, pts, WHITE)
    outline(img, pts, BLUE)
    text(img, label[0], label[1], which, BLACK)
    return img


def xyz_axes():
    img = new()
    o = (3, 11)
    img.line(o[0], o[1], o[0], 2, DGREEN)
    arrow_head(img, o[0], 1, (0, -1), DGREEN)
    img.line(o[0], o[1], 13, o[1], DGREEN)
    arrow_head(img, 14, o[1], (1, 0), DGREEN)
    img.line(o[0], o[1], 11, 3, DGREEN)
    for x, y in ((10, 2), (11, 2), (12, 2), (12, 3), (12, 4)):
        img.set(x, y, DGREEN)
    # Each axis ends in its letter's colour mark: x red, y blue, z black.
    img.set(15, 11, RED)
    img.set(13, 1, BLUE)
    img.set(3, 0, BLACK)
    return img


def spectral_class(letter):
    def make():
        img = new()
        mini_star_glyph(img, 5, 5, CLASS_COLOURS[letter], 5)
        # A dark edge keeps the light class colours visible on the button face.
        for x, y in ((5, 0), (0, 5), (10, 5), (5, 10)):
            img.set(x, y, BLACK)
        draw_text(img, 10, 7, letter, BLACK, FONT5x7)
        return img
    return make


def cross_hairs():
    img = new()
    circle(img, 7, 7, 4, RED)
    img.line(7, 0, 7, 14, BLACK)
    img.line(0, 7, 14, 7, BLACK)
    return img


def pictures_mode():
    img = new()
    img.rect(1, 1, 14, 13, BLACK)
    mini_star_glyph(img, 7, 7, YELLOW, 5)
    return img


def magnifier(img, cx=6, cy=6, r=4):
    disc(img, cx, cy, r, WHITE)
    circle(img, cx, cy, r, BLACK)
    for d in range(0, 4):
        img.set(cx + 3 + d, cy + 3 + d, BLACK)
        img.set(cx + 4 + d, cy + 3 + d, DARK)
        img.set(cx + 3 + d, cy + 4 + d, BLACK)


def scale_factor():
    img = new()
    magnifier(img)
    img.line(4, 6, 8, 6, RED)
    img.line(6, 4, 6, 8, RED)
    return img


def view_angle():
    img = new()
    sprite(img, 0, 6, EYE)
    img.line(6, 7, 15, 1, BLACK)
    img.line(6, 8, 15, 14, BLACK)
    for a in range(-32, 34, 4):
        t = math.radians(a)
        img.set(round(7 + 6 * math.cos(t)), round(7.5 + 6 * math.sin(t)), RED)
    return img


def eye_separation():
    img = new()
    sprite(img, 0, 2, EYE)
    sprite(img, 9, 2, EYE)
    img.line(2, 10, 13, 10, RED)
    arrow_head(img, 1, 10, (-1, 0), RED)
    arrow_head(img, 14, 10, (1, 0), RED)
    img.line(3, 7, 3, 13, BLACK)
    img.line(12, 7, 12, 13, BLACK)
    return img


def coord_decimals():
    img = new()
    draw_text(img, 1, 4, "1.5", BLACK, FONT5x7)
    img.line(1, 13, 14, 13, BLUE)
    return img


BIG_A = [
    "....kk....",
    "....kk....",
    "...k.kk...",
    "...k.kk...",
    "..k...kk..",
    "..kkkkkk..",
    ".k.....kk.",
    ".k.....kk.",
    "kkk...kkkk",
]


def name_font():
    img = new()
    sprite(img, 0, 5, BIG_A)
    star(img, 13, 3)
    return img


def coord_font():
    img = new()
    sprite(img, 0, 5, BIG_A)
    text(img, 9, 0, "12", BLUE)
    return img


def colour_tile(draw):
    """The map in a frame with its subject in the default colour, over a colour strip."""
    def make():
        img = new()
        img.rect(0, 0, 15, 11, BLACK)
        outline(img, [(0, 0), (15, 0), (15, 11), (0, 11)], DARK)
        draw(img)
        img.rect(1, 13, 4, 14, RED)
        img.rect(6, 13, 9, 14, GREEN)
        img.rect(11, 13, 14, 14, BLUE)
        return img
    return make


def tile_background(img):
    img.rect(1, 1, 14, 10, NAVY)
    for x, y in ((3, 3), (9, 2), (12, 7), (5, 8), (7, 5)):
        img.set(x, y, WHITE)


def tile_line(img):
    img.line(2, 9, 13, 2, CYAN)
    img.set(2, 9, WHITE)
    img.set(13, 2, WHITE)


def tile_names(img):
    img.set(2, 3, WHITE)
    text(img, 3, 4, "Abc", WHITE)


def tile_coords(img):
    img.set(2, 3, WHITE)
    text(img, 3, 4, "xyz", WHITE)


def tile_altitude(img):
    img.line(2, 9, 13, 9, DARK)
    img.set(9, 2, WHITE)
    dashed(img, 9, 3, 9, 8, DARK)


def tile_plane(which):
    def draw(img):
        if which == "XY":
            pts = [(2, 9), (10, 9), (13, 5), (5, 5)]
        elif which == "XZ":
            pts = [(3, 2), (12, 2), (12, 9), (3, 9)]
        else:
            pts = [(8, 1), (8, 7), (4, 10), (4, 4)]
        poly(img, pts, DARK)
        outline(img, pts, (160, 160, 160))
    return draw


def tile_axes(img):
    img.line(5, 8, 5, 2, GREEN)
    img.line(5, 8, 13, 8, GREEN)
    img.line(5, 8, 2, 10, GREEN)


def tile_class(letter):
    def draw(img):
        mini_star_glyph(img, 5, 5, CLASS_COLOURS[letter], 4)
        draw_text(img, 10, 2, letter, WHITE, FONT5x7)
    return draw


def printer(img, y0=0):
    # Paper.
    img.rect(4, y0 + 1, 11, y0 + 6, WHITE)
    outline(img, [(4, y0 + 1), (11, y0 + 1), (11, y0 + 6), (4, y0 + 6)], BLACK)
    # Body.
    img.rect(1, y0 + 6, 14, y0 + 11, FACE)
    outline(img, [(1, y0 + 6), (14, y0 + 6), (14, y0 + 11), (1, y0 + 11)], BLACK)
    img.line(2, y0 + 10, 13, y0 + 10, DARK)
    img.line(2, y0 + 7, 13, y0 + 7, WHITE)
    img.set(12, y0 + 8, GREEN)
    # Printed page coming out.
    img.rect(3, y0 + 11, 12, y0 + 13, WHITE)
    outline(img, [(3, y0 + 11), (12, y0 + 11), (12, y0 + 13), (3, y0 + 13)], BLACK)


def print_cmd():
    img = new()
    printer(img)
    return img


def page(img, x0, y0, x1, y1):
    img.rect(x0, y0, x1, y1, WHITE)
    outline(img, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)], BLACK)


def print_preview():
    img = new()
    page(img, 1, 0, 10, 13)
    for y in (2, 4, 6):
        img.line(3, y, 8, y, DARK)
    magnifier(img, 9, 8, 3)
    return img


def print_setup():
    img = new()
    printer(img)
    # A check mark for the settings.
    for x, y in ((9, 3), (10, 4), (11, 3), (12, 2), (13, 1)):
        img.set(x, y, RED)
        img.set(x, y + 1, RED)
    return img


def folder_open(img):
    back = [(0, 4), (5, 4), (6, 5), (12, 5), (12, 13), (0, 13)]
    poly(img, back, OLIVE)
    outline(img, back, BLACK)
    front = [(2, 8), (15, 8), (12, 13), (0, 13)]
    poly(img, front, YELLOW)
    outline(img, front, BLACK)


def load_star_list():
    img = new()
    folder_open(img)
    star(img, 11, 2, WHITE)
    return img


def load_view():
    img = new()
    folder_open(img)
    sprite(img, 8, 0, EYE)
    return img


def floppy(img):
    img.rect(1, 1, 14, 14, NAVY)
    outline(img, [(1, 1), (14, 1), (14, 14), (1, 14)], BLACK)
    img.rect(4, 1, 11, 5, DARK)
    img.rect(9, 2, 10, 4, NAVY)
    img.rect(3, 8, 12, 14, WHITE)
    outline(img, [(3, 8), (12, 8), (12, 14), (3, 14)], BLACK)


def save_view():
    img = new()
    floppy(img)
    sprite(img, 4, 9, EYE)
    return img


def save_bmp():
    img = new()
    floppy(img)
    img.rect(4, 9, 11, 13, BLACK)
    img.set(6, 10, YELLOW)
    img.set(9, 11, CYAN)
    img.set(5, 12, RED)
    img.set(10, 10, WHITE)
    return img


def help_topics():
    img = new()
    img.rect(2, 1, 12, 14, BLUE)
    outline(img, [(2, 1), (12, 1), (12, 14), (2, 14)], BLACK)
    img.line(3, 1, 3, 14, NAVY)
    img.rect(13, 2, 13, 14, WHITE)
    img.line(13, 14, 13, 14, BLACK)
    sprite(img, 5, 3, [".www.", "w...w", "...w.", "..w..", "..w..", ".....", "..w.."])
    return img


def about():
    img = new()
    disc(img, 7, 7, 6, BLUE)
    circle(img, 7, 7, 6, NAVY)
    img.rect(7, 3, 8, 4, WHITE)
    img.rect(7, 6, 8, 11, WHITE)
    img.set(6, 6, WHITE)
    img.rect(6, 11, 9, 11, WHITE)
    return img


def exit_cmd():
    img = new()
    # Door frame and an open door.
    outline(img, [(6, 0), (14, 0), (14, 14), (6, 14)], BLACK)
    img.rect(7, 1, 13, 14, WHITE)
    door = [(7, 1), (11, 3), (11, 14), (7, 14)]
    poly(img, door, DRED)
    outline(img, door, BLACK)
    img.set(10, 8, YELLOW)
    # Leaving arrow.
    img.line(0, 7, 5, 7, DGREEN)
    img.line(0, 8, 5, 8, DGREEN)
    for k in range(1, 3):
        img.set(1 + k - 1, 7 - k, DGREEN)
        img.set(1 + k - 1, 8 + k, DGREEN)
    return img


# ---------------------------------------------------------------- the four strips

# Each strip: (file, [(command id, menu or tooltip name, picture maker), ...]) in toolbar order,
# one entry per non-zero button id; separators have no picture.
STRIPS = [
    ("toolbar128.png", [
        (65535, "(placeholder of the viewpoint slot)", blank),
        (32937, "Set Coord Origin", coord_origin),
        (32938, "Exclude stars too distant", exclude_distant),
        (32939, "Set exclusion distance", exclusion_distance),
    ]),
    ("toolbar151.png", [
        (32803, "Equitoral coords", equatorial),
        (32804, "Galactic coords", galactic),
        (32791, "Flat view", flat_grid),
        (32793, "Cross-Eyed", cross_eyed),
        (32794, "Wide-eyed", wide_eyed),
        (32795, "Anaglyph", anaglyph),
    ]),
    ("toolbar153.png", [
        (32789, "Show Name", show_names),
        (32777, "Show Coord", show_coords),
        (32787, "Show Lines", show_lines),
        (32782, "Line Limit", line_limit),
        (32783, "Set Line Limit", set_line_limit),
        (32776, "Line Neighbor", line_neighbor),
        (32948, "Customized Lines", customized_lines),
        (32946, "Line Wizard", line_wizard),
        (32826, "Show X-Y Altitude Line", altitude_line),
        (32828, "Show Line Shadow", line_shadow),
        (32858, "Show Radials", radials),
        (32940, "Label Line Lengths", label_lengths),
        (32829, "Show X-Y Plane", lambda: plane_picture("XY")),
        (32888, "Show X-Z plane", lambda: plane_picture("XZ")),
        (32889, "Show Y-Z plane", lambda: plane_picture("YZ")),
        (32884, "Show XYZ Axis", xyz_axes),
    ] + [(32816 + i, "Show " + k, spectral_class(k)) for i, k in enumerate("OBAFGKMX")]),
    ("toolbar158.png", [
        (32784, "Equitorial Co-ords", equatorial),
        (32785, "Galactic Co-ords", galactic),
        (32778, "Flat View", flat_grid),
        (32779, "Cross-Eyed View", cross_eyed),
        (32780, "Wide-Eyed View", wide_eyed),
        (32781, "Anaglyph View", anaglyph),
        (32825, "Cross-Hairs", cross_hairs),
        (32824, "Pictures", pictures_mode),
        (32788, "Set Scale Factor...", scale_factor),
        (32850, "Set View Angle...", view_angle),
        (32851, "Set Eye Separation...", eye_separation),
        (32814, "Show Co-ord Decimals", coord_decimals),
        (32835, "Set Name Font", name_font),
        (32836, "Set Co-ord Font", coord_font),
        (32834, "Set Background Color...", colour_tile(tile_background)),
        (32830, "Set Line Color...", colour_tile(tile_line)),
        (32831, "Set Name Color...", colour_tile(tile_names)),
        (32833, "Set Co-ord Color...", colour_tile(tile_coords)),
        (32832, "Set Altitude Line Color...", colour_tile(tile_altitude)),
        (32846, "Set X-Y Plane Color", colour_tile(tile_plane("XY"))),
        (32890, "Set X-Z Plane Color", colour_tile(tile_plane("XZ"))),
        (32891, "Set Y-Z Plane Color", colour_tile(tile_plane("YZ"))),
        (32883, "Set Axis Color", colour_tile(tile_axes)),
    ] + [(32837 + i, "Set Class %s Color..." % k, colour_tile(tile_class(k)))
         for i, k in enumerate("OBAFGKMX")] + [
        (57607, "&Print...\\tCtrl+P", print_cmd),
        (57609, "Print Pre&view", print_preview),
        (57606, "P&rint Setup...", print_setup),
        (57601, "Load Star List...", load_star_list),
        (32882, "Load View...", load_view),
        (32881, "Save View...", save_view),
        (32845, "Save Screen as BMP File", save_bmp),
        (57667, "&Help Topics", help_topics),
        (57664, "&About Parallaxis...", about),
        (57665, "E&xit", exit_cmd),
    ]),
]


def strip(entries):
    img = Canvas(W * len(entries), H, FACE)
    for i, (_, _, make) in enumerate(entries):
        img.blit(make(), i * W, 0)
    return img


def toolbar_strips():
    return [(name, strip(entries)) for name, entries in STRIPS]


def readme():
    lines = [
        "# Pictures",
        "",
        "Made by `tools/art/make_art.py` (python3, standard library only); run it to remake",
        "every file here. Do not edit the pictures by hand.",
        "",
        "- `star131.png` .. `star138.png`: the class pictures, 15 x 15, black transparent:",
        "  X 131, B 132, F 133, G 134, K 135, M 136, O 137, A 138.",
        "- `group_*.png`: the six viewpoint group pictures of the main toolbar.",
        "- `splash146.png`: the splash and About picture, 348 x 300.",
        "- `icon128.png` (application), `icon129.png` (star data file), `icon130.png` (saved",
        "  view file): 32 x 32, with transparency; `icon128_48.png` etc.: 48 x 48;",
        "  `icon128_128.png` etc.: 128 x 128.",
        "- `cursor166.png`: the link cursor, a 32 x 32 monochrome pointing hand (black,",
        "  white and transparent) with its hot spot at (6, 0), the finger's tip.",
        "",
        "## Toolbar strips",
        "",
        "16 x 15 per picture, side by side, one per non-zero button id in toolbar order",
        "(separators have none); light grey 0xC0C0C0 is the transparent button face.",
        "The other greys follow the button colours when they are mapped: black to the button",
        "text, dark grey 0x808080 to the shadow, white to the highlight. The group pictures use",
        "the same four greys.",
        "",
    ]
    for name, entries in STRIPS:
        lines.append("### %s (%d pictures)" % (name, len(entries)))
        lines.append("")
        lines.append("| # | id | command |")
        lines.append("|---|---|---|")
        for i, (cid, label, _) in enumerate(entries):
            lines.append("| %d | %d | %s |" % (i, cid, label.replace("|", "\\|")))
        lines.append("")
    return "\n".join(lines)


# ---------------------------------------------------------------- icons

def supersampled(size, draw, k=4):
    """Draws at k times the size over black and over white; the result has transparency."""
    made = []
    for ground in ((0, 0, 0), (255, 255, 255)):
        big = Canvas(size * k, size * k, ground)
        draw(big, size * k)
        made.append(big.downsampled(k))
    return with_alpha(*made)


def star_glyph_big(img, cx, cy, r, colour, mode="add", alpha=1.0):
    for i in range(8, 0, -1):
        fill_circle(img, cx, cy, r * 0.12 * i, colour, 0.06 * alpha)
    ray = [((cx - r, cy), (cx + r, cy)), ((cx, cy - r), (cx, cy + r))]
    stroke(img, ray, max(1.0, r * 0.09), colour, alpha, mode)
    stroke(img, polyline(arc_points(cx, cy, r * 0.5, 0, 360, 40)), max(1.0, r * 0.08), colour,
           0.9 * alpha, mode)
    fill_circle(img, cx, cy, r * 0.22, colour, alpha)
    fill_circle(img, cx, cy, r * 0.11, WHITE, alpha)


def rounded_rect(img, x0, y0, x1, y1, rad, colour):
    pts = []
    for cx, cy, a0 in ((x1 - rad, y0 + rad, -90), (x1 - rad, y1 - rad, 0),
                       (x0 + rad, y1 - rad, 90), (x0 + rad, y0 + rad, 180)):
        for i in range(9):
            a = math.radians(a0 + 90 * i / 8)
            pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    fill_polygon(img, pts, colour, 1)


def sky(x, y, s):
    g = max(0.0, 0.9 - 1.6 * math.hypot(x - s * 0.5, y - s * 0.42) / s)
    return (14 + 30 * g, 18 + 45 * g, 40 + 110 * g)


def app_icon(size, k=4):
    def draw(img, s):
        rounded_rect(img, s * 0.03, s * 0.03, s * 0.97, s * 0.97, s * 0.16,
                     lambda x, y: sky(x, y, s))
        # The X-Y plane.
        for i in range(-3, 4):
            stroke(img, [((s * 0.5 + i * s * 0.05, s * 0.72), (s * 0.5 + i * s * 0.13, s * 0.93))],
                   s * 0.02, (90, 110, 170), 0.8)
        for y in (0.72, 0.8, 0.9):
            stroke(img, [((s * 0.06, s * y), (s * 0.94, s * y))], s * 0.02, (90, 110, 170), 0.8)
        # The star twice, as the two eyes see it, and once as both do.
        c = (s * 0.5, s * 0.42)
        star_glyph_big(img, c[0] - s * 0.07, c[1], s * 0.3, (255, 40, 40), "add", 0.8)
        star_glyph_big(img, c[0] + s * 0.07, c[1], s * 0.3, (0, 220, 255), "add", 0.8)
        star_glyph_big(img, c[0], c[1], s * 0.3, (255, 240, 170), "add", 1.0)
        for x, y, r in ((0.15, 0.15, 0.012), (0.85, 0.2, 0.015), (0.8, 0.6, 0.01),
                        (0.2, 0.62, 0.012)):
            fill_circle(img, s * x, s * y, s * r + 1, WHITE, 1.0)
    return supersampled(size, draw, k)


def document(img, s, paper=(250, 250, 246)):
    fold = s * 0.25
    x0, y0, x1, y1 = s * 0.16, s * 0.04, s * 0.84, s * 0.96
    body = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    fill_polygon(img, [(x + s * 0.025, y + s * 0.025) for x, y in body], (0, 0, 0), 1, 0.35)
    fill_polygon(img, body, paper, 1)
    stroke(img, polyline(body + [body[0]]), s * 0.025, (60, 60, 70))
    corner = [(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]
    fill_polygon(img, corner, (200, 200, 205), 1)
    stroke(img, polyline(corner), s * 0.025, (60, 60, 70))
    return x0, y0, x1, y1


def star_file_icon(size, k=4):
    def draw(img, s):
        x0, y0, x1, y1 = document(img, s)
        # A list of stars: a coloured dot and a line of text each.
        colours = [(255, 0, 255), (0, 170, 255), (0, 0, 255), (0, 190, 0), (230, 200, 0),
                   (255, 128, 0), (255, 0, 0)]
        for i, c in enumerate(colours[:6]):
            y = y0 + s * (0.36 + i * 0.095)
            fill_circle(img, x0 + s * 0.12, y, s * 0.035, c)
            stroke(img, [((x0 + s * 0.2, y), (x1 - s * 0.12, y))], s * 0.03, (120, 120, 130))
        star_glyph_big(img, x0 + s * 0.2, y0 + s * 0.14, s * 0.11, (240, 180, 0), "blend")
    return supersampled(size, draw, k)


def view_file_icon(size, k=4):
    def draw(img, s):
        x0, y0, x1, y1 = document(img, s)
        # A little map on the page, and the eye that looks at it.
        mx0, my0, mx1, my1 = x0 + s * 0.08, y0 + s * 0.3, x1 - s * 0.08, y0 + s * 0.66
        img_rect = [(mx0, my0), (mx1, my0), (mx1, my1), (mx0, my1)]
        fill_polygon(img, img_rect, (8, 10, 30), 1)
        pts = [(0.2, 0.7), (0.45, 0.3), (0.7, 0.55), (0.85, 0.25)]
        P = [(mx0 + (mx1 - mx0) * u, my0 + (my1 - my0) * v) for u, v in pts]
        stroke(img, polyline(P), s * 0.018, (0, 220, 235))
        for (x, y), c in zip(P, [(255, 80, 80), (255, 255, 0), (0, 255, 0), (255, 0, 255)]):
            fill_circle(img, x, y, s * 0.03, c)
        ex, ey, ew, eh = (x0 + x1) / 2, y0 + s * 0.8, s * 0.22, s * 0.1
        upper = [(ex + ew * t / 10, ey - eh * (1 - (t / 10) ** 2)) for t in range(-10, 11)]
        lower = [(ex - ew * t / 10, ey + eh * (1 - (t / 10) ** 2)) for t in range(-9, 10)]
        eye = upper + lower
        fill_polygon(img, eye, WHITE, 1)
        stroke(img, polyline(eye + [eye[0]]), s * 0.025, (40, 40, 50))
        fill_circle(img, ex, ey, s * 0.065, (30, 90, 200))
        fill_circle(img, ex, ey, s * 0.03, (0, 0, 0))
    return supersampled(size, draw, k)


def icons():
    out = []
    for rid, make in ((128, app_icon), (129, star_file_icon), (130, view_file_icon)):
        out.append(("icon%d.png" % rid, make(32)))
        out.append(("icon%d_48.png" % rid, make(48)))
        out.append(("icon%d_128.png" % rid, make(128, 2)))
    return out
