#!/usr/bin/env python3
"""Remake samples/nearby.str, the star systems within about 20 light years of the Sun.

    python3 tools/make_nearby.py

Reads tools/nearby_stars.csv and writes samples/nearby.str (both found from this script's own
place, so it runs from any folder), then reads the written file back and checks it; any fault
stops the script with a message and a non-zero exit.

Source of the table: the right ascensions and declinations (J2000), distances and spectral types
of Wikipedia's "List of nearest stars and brown dwarfs", which takes them from the RECONS census
of the solar neighbourhood, SIMBAD, Gaia DR3 and Hipparcos parallaxes; rounded to about 0.1 s,
1 arcsec and 0.01 ly. Close components of one system share the system's distance, and those
whose own position is not tabulated share the primary's position.

Line layout (columns from 0, every line 131 characters and CR LF):
    0-10     catalogue designation (not read by the viewer)
    11-40    name, padded with blanks
    41-56    spectral type text (not read)
    57       class letter: the first letter of the spectral type, so white dwarfs give D and
             brown dwarfs L, T or Y, which the viewer shows as unknown
    58-76    distance in light years (not read)
    77-103   equatorial x, y, z in light years, "%9.3f" each
    104-130  galactic x, y, z in light years, "%9.3f" each
"""

import csv
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "tools" / "nearby_stars.csv"
OUTPUT = ROOT / "samples" / "nearby.str"

# Equatorial (ICRS/J2000) to galactic rotation, rows are the galactic x, y, z axes
# (Hipparcos catalogue, ESA SP-1200, vol. 1, sec. 1.5.3).
EQ_TO_GAL = (
    (-0.0548755604, -0.8734370902, -0.4838350155),
    (+0.4941094279, -0.4448296300, +0.7469822445),
    (-0.8676661490, -0.1980763734, +0.4559837762),
)

LINE_LENGTH = 131
NAME = (11, 41)
CLASS_COLUMN = 57
NUMBER_COLUMNS = [(77 + 9 * i, 86 + 9 * i) for i in range(6)]


def fail(message):
    sys.exit(f"make_nearby: {message}")


def parse_ra(text):
    """'hh mm ss.s' to radians."""
    h, m, s = (float(part) for part in text.split())
    return math.radians(15.0 * (h + m / 60.0 + s / 3600.0))


def parse_dec(text):
    """'+dd mm ss.s' to radians; the sign stands on the degrees, -00 included."""
    d, m, s = text.split()
    sign = -1.0 if d.startswith("-") else 1.0
    return sign * math.radians(abs(float(d)) + float(m) / 60.0 + float(s) / 3600.0)


def equatorial(ra, dec, distance):
    return (
        distance * math.cos(dec) * math.cos(ra),
        distance * math.cos(dec) * math.sin(ra),
        distance * math.sin(dec),
    )


def rotate(matrix, v):
    return tuple(sum(row[i] * v[i] for i in range(3)) for row in matrix)


def check_rotation():
    for i in range(3):
        for j in range(3):
            dot = sum(EQ_TO_GAL[i][k] * EQ_TO_GAL[j][k] for k in range(3))
            if abs(dot - (1.0 if i == j else 0.0)) > 1e-9:
                fail(f"rotation rows {i} and {j} are not orthonormal ({dot})")
    (a, b, c), (d, e, f), (g, h, i) = EQ_TO_GAL
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    if abs(det - 1.0) > 1e-9:
        fail(f"rotation determinant is {det}, not 1")
    # The galactic centre and north pole (J2000) must land on the galactic x and z axes.
    centre = rotate(EQ_TO_GAL, equatorial(math.radians(266.40499), math.radians(-28.93617), 1))
    pole = rotate(EQ_TO_GAL, equatorial(math.radians(192.85948), math.radians(27.12825), 1))
    if centre[0] < 1 - 1e-9 or pole[2] < 1 - 1e-9:
        fail(f"rotation misplaces the galactic centre {centre} or pole {pole}")


def fixed(text, width, what):
    if len(text) > width:
        fail(f"{what} {text!r} is wider than {width} columns")
    return text.ljust(width)


def make_line(row):
    distance = float(row["distance_ly"])
    if row["ra_j2000"]:
        eq = equatorial(parse_ra(row["ra_j2000"]), parse_dec(row["dec_j2000"]), distance)
    else:
        eq = (0.0, 0.0, 0.0)
    gal = rotate(EQ_TO_GAL, eq)
    spectral = row["spectral_type"]
    line = (
        fixed(row["designation"], 10, "designation")
        + " "
        + fixed(row["name"], 30, "name")
        + fixed(spectral, 15, "spectral type")
        + " "
        + spectral[0]
        + fixed(f" {distance:8.3f} ly", 19, "distance")
        + "".join(f"{value:9.3f}" for value in eq + gal)
    )
    return line, distance


def check_file(rows):
    data = OUTPUT.read_bytes()
    if not data.endswith(b"\r\n"):
        fail("the file does not end with CR LF")
    lines = data[:-2].split(b"\r\n")
    if len(lines) != len(rows):
        fail(f"{len(lines)} lines written for {len(rows)} stars")
    for number, (raw, row) in enumerate(zip(lines, rows), start=1):
        where = f"line {number} ({row['name']})"
        if b"\r" in raw or b"\n" in raw or len(raw) != LINE_LENGTH:
            fail(f"{where} is not {LINE_LENGTH} characters before CR LF")
        text = raw.decode("ascii")
        if text[NAME[0]:NAME[1]] != row["name"].ljust(30):
            fail(f"{where} has its name out of columns 11-40")
        if text[CLASS_COLUMN] != row["spectral_type"][0]:
            fail(f"{where} has the wrong class letter in column 57")
        values = []
        for start, end in NUMBER_COLUMNS:
            field = text[start:end]
            if f"{float(field):9.3f}" != field:
                fail(f"{where} columns {start}-{end - 1} do not hold a %9.3f number: {field!r}")
            values.append(float(field))
        distance = float(row["distance_ly"])
        for part in (values[:3], values[3:]):
            length = math.sqrt(sum(v * v for v in part))
            if abs(length - distance) > 0.01:
                fail(f"{where} lies {length:.3f} ly out, not {distance} ly")
    if any(row["name"] == "Sol" for row in rows[1:]) or rows[0]["name"] != "Sol":
        fail("Sol must be the first line, once")
    if lines[0][77:131] != b"    0.000" * 6:
        fail("Sol is not at the origin")


def main():
    check_rotation()
    with TABLE.open(newline="", encoding="ascii") as table:
        rows = list(csv.DictReader(table))
    names = [row["name"] for row in rows]
    if len(set(names)) != len(names):
        fail("the table names a star twice")
    lines = [make_line(row)[0] for row in rows]
    OUTPUT.parent.mkdir(exist_ok=True)
    OUTPUT.write_bytes("".join(line + "\r\n" for line in lines).encode("ascii"))
    check_file(rows)
    print(f"{OUTPUT.relative_to(ROOT)}: {len(rows)} lines, Sol and {len(rows) - 1} stars")


if __name__ == "__main__":
    main()
