"""Checks the committed editor pictures: how they are encoded, and that what they
show sits where the editor's layout expects it.

Run from this folder with Debian's /usr/bin/python3 -m unittest; the pictures are
read from $QUELVANE_RESOURCES (default: the repository's resources folder).
"""

import functools
import math
import os
import unittest

import numpy as np
from PIL import Image

RESOURCES = os.environ.get("QUELVANE_RESOURCES",
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))

WINDOW = (520, 646)
KNOB_BOUNDS = (150, 213, 217, 217)
FRAME = 440
FRAMES = 128

# Where the two faceplates may differ (first and last pixel, inclusive).
LED_AREA = (895, 142, 997, 247)
BUTTON_AREA = (461, 991, 606, 1148)

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
          14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46,
          53, 60, 61, 54, 47, 55, 62, 63]

# The example tables of the JPEG standard, Annex K, in natural order.
ANNEX_K_LUMINANCE = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
                     14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113,
                     92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
ANNEX_K_CHROMINANCE = ([17, 18, 24, 47] + [99] * 4 + [18, 21, 26, 66] + [99] * 4 + [24, 26, 56] + [99] * 5
                       + [47, 66] + [99] * 6 + [99] * 32)
ANNEX_K_DC_LUMINANCE_BITS = bytes([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0])

Y, CB, CR = 1, 2, 3
BASELINE_SCANS = [((Y, CB, CR), 0, 63, 0, 0)]
# libjpeg's standard progression for three components: components, Ss, Se, Ah, Al.
PROGRESSIVE_SCANS = [((Y, CB, CR), 0, 0, 0, 1), ((Y,), 1, 5, 0, 2), ((CR,), 1, 63, 0, 1), ((CB,), 1, 63, 0, 1),
                     ((Y,), 6, 63, 0, 2), ((Y,), 1, 63, 2, 1), ((Y, CB, CR), 0, 0, 1, 0), ((CR,), 1, 63, 1, 0),
                     ((CB,), 1, 63, 1, 0), ((Y,), 1, 63, 1, 0)]

PICTURES = [
    # file, pixels, frame marker, quality, scans
    ("faceplate_active.jpg", (1040, 1291), 0xC0, 92, BASELINE_SCANS),
    ("faceplate_bypassed.jpg", (1040, 1291), 0xC0, 92, BASELINE_SCANS),
    ("knob_strip.jpg", (7040, 3520), 0xC2, 90, PROGRESSIVE_SCANS),
]

SOI, EOI, SOS, DQT, DHT, DRI, COM, APP0 = 0xD8, 0xD9, 0xDA, 0xDB, 0xC4, 0xDD, 0xFE, 0xE0


def segments(data):
    """The marker segments of a JPEG file as (marker, payload) pairs, skipping
    entropy-coded data."""
    assert data[:2] == bytes([0xFF, SOI]), "no start-of-image marker"
    result = []
    pos = 2
    while True:
        assert data[pos] == 0xFF, "marker expected at %d" % pos
        while data[pos] == 0xFF:
            pos += 1
        marker = data[pos]
        pos += 1
        if marker == EOI:
            result.append((marker, b""))
            assert pos == len(data), "bytes after the end-of-image marker"
            return result
        length = int.from_bytes(data[pos:pos + 2], "big")
        result.append((marker, data[pos + 2:pos + length]))
        pos += length
        if marker == SOS:
            while True:
                pos = data.index(b"\xff", pos)
                following = data[pos + 1]
                if following != 0 and not 0xD0 <= following <= 0xD7:
                    break
                pos += 2


def scaled_table(base, quality):
    """libjpeg's quality scaling of a standard table, limited to baseline values."""
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [min(max((q * scale + 50) // 100, 1), 255) for q in base]


@functools.lru_cache(maxsize=None)
def file_bytes(name):
    with open(os.path.join(RESOURCES, name), "rb") as f:
        return f.read()


@functools.lru_cache(maxsize=None)
def pixels(name):
    """Decoded picture as a float array (rows, columns, RGB)."""
    return np.asarray(Image.open(os.path.join(RESOURCES, name)).convert("RGB"), np.float64)


def luma(rgb):
    return rgb @ np.array([0.299, 0.587, 0.114])


def frame(n):
    row, col = divmod(n, 16)
    return pixels("knob_strip.jpg")[row * FRAME:(row + 1) * FRAME, col * FRAME:(col + 1) * FRAME]


def edge_centre_and_radius(lum, centre, radius, reach=8):
    """Finds a dark circular edge line near the given circle along the row and
    the column through its centre (to a fraction of a pixel); returns the centre
    and radius that the four crossings give."""
    cx, cy = int(round(centre[0])), int(round(centre[1]))

    def darkest(profile, start):
        i = int(np.argmin(profile))
        if 0 < i < len(profile) - 1:
            a, b, c = profile[i - 1:i + 2]
            i += 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c else 0.0
        return start + i

    crossings = []
    for line, c in ((lum[cy, :], centre[0]), (lum[:, cx], centre[1])):
        low = int(c - radius - reach)
        high = int(c + radius - reach)
        first = darkest(line[low:low + 2 * reach + 1], low)
        second = darkest(line[high:high + 2 * reach + 1], high)
        crossings.append((first, second))
    (left, right), (top, bottom) = crossings
    return ((left + right) / 2.0, (top + bottom) / 2.0), (right - left + bottom - top) / 4.0


class EncodingTests(unittest.TestCase):
    """The pictures are JFIF files as the framework's decoder and the module's
    size expect them: nothing but the image data the editor needs."""

    def test_frame_tables_and_scans(self):
        for name, size, frame_marker, quality, scans in PICTURES:
            with self.subTest(picture=name):
                parts = segments(file_bytes(name))
                markers = [m for m, _ in parts]

                self.assertEqual(APP0, markers[0])
                app0 = parts[0][1]
                self.assertEqual(b"JFIF\0", app0[:5])
                self.assertEqual((1, 1), (app0[5], app0[6]), "JFIF version")
                self.assertEqual((0, 1, 1, 0, 0), (app0[7], int.from_bytes(app0[8:10], "big"),
                                                   int.from_bytes(app0[10:12], "big"), app0[12], app0[13]),
                                 "aspect 1:1, no thumbnail")
                others = [m for m in markers[1:] if 0xE0 <= m <= 0xEF or m in (COM, DRI)]
                self.assertEqual([], others, "application, comment or restart segments")

                frames = [(m, p) for m, p in parts if 0xC0 <= m <= 0xCF and m not in (DHT, 0xC8, 0xCC)]
                self.assertEqual([frame_marker], [m for m, _ in frames])
                sof = frames[0][1]
                before = markers[1:markers.index(frame_marker)]
                self.assertTrue(set(before) <= {DQT, DHT}, "segments before the frame: %s" % before)
                self.assertEqual(8, sof[0])
                self.assertEqual(size, (int.from_bytes(sof[3:5], "big"), int.from_bytes(sof[1:3], "big")))
                components = [tuple(sof[6 + 3 * i:9 + 3 * i]) for i in range(sof[5])]
                self.assertEqual([(Y, 0x22, 0), (CB, 0x11, 1), (CR, 0x11, 1)], components)

                tables = {}
                for m, payload in parts:
                    while m == DQT and payload:
                        self.assertEqual(0, payload[0] >> 4, "8-bit table")
                        tables[payload[0] & 15] = list(payload[1:65])
                        payload = payload[65:]
                self.assertEqual(2, sum(len(p) // 65 for m, p in parts if m == DQT))
                for table_id, base in ((0, ANNEX_K_LUMINANCE), (1, ANNEX_K_CHROMINANCE)):
                    expected = scaled_table(base, quality)
                    self.assertEqual([expected[i] for i in ZIGZAG], tables[table_id], "table %d" % table_id)

                found = []
                for m, p in parts:
                    if m == SOS:
                        n = p[0]
                        found.append((tuple(p[1 + 2 * i] for i in range(n)), p[1 + 2 * n], p[2 + 2 * n],
                                      p[3 + 2 * n] >> 4, p[3 + 2 * n] & 15))
                self.assertEqual(scans, found)

    def test_faceplate_huffman_tables_are_optimised(self):
        for name, _, frame_marker, _, _ in PICTURES:
            if frame_marker != 0xC0:
                continue
            with self.subTest(picture=name):
                dc_luma = [p for m, p in segments(file_bytes(name)) if m == DHT and p[0] == 0x00]
                self.assertEqual(1, len(dc_luma))
                self.assertNotEqual(ANNEX_K_DC_LUMINANCE_BITS, dc_luma[0][1:17])

    def test_decoded_sizes(self):
        for name, size, _, _, _ in PICTURES:
            with self.subTest(picture=name):
                image = Image.open(os.path.join(RESOURCES, name))
                self.assertEqual(("JPEG", size), (image.format, image.size))


class FaceplateTests(unittest.TestCase):
    """The faceplates show the panel's features where the editor's controls are."""

    def test_the_states_differ_only_at_the_lamp_and_the_button(self):
        active = pixels("faceplate_active.jpg")
        bypassed = pixels("faceplate_bypassed.jpg")
        difference = np.abs(active - bypassed).max(axis=2)
        outside = np.ones(difference.shape, bool)
        for x0, y0, x1, y1 in (LED_AREA, BUTTON_AREA):
            outside[y0:y1 + 1, x0:x1 + 1] = False
        # Both files encode the same pixels in every 16 x 16 block outside the
        # areas, so the decoded pixels agree exactly there.
        self.assertEqual(0.0, difference[outside].max())
        for x0, y0, x1, y1 in (LED_AREA, BUTTON_AREA):
            with self.subTest(area=(x0, y0, x1, y1)):
                self.assertGreater(difference[y0:y1 + 1, x0:x1 + 1].max(), 100.0)

    def test_lamp_lit_when_active_dark_when_bypassed(self):
        yy, xx = np.mgrid[0:1291, 0:1040]
        r = np.hypot(xx - 947, yy - 189)
        lens = r < 14
        glow = (r > 29) & (r < 33)
        active = pixels("faceplate_active.jpg")
        bypassed = pixels("faceplate_bypassed.jpg")
        lit = active[lens].mean(axis=0)
        dark = bypassed[lens].mean(axis=0)
        self.assertTrue(lit[0] > 230 and lit[0] > lit[1] + 40 > lit[2] + 80, "amber: %s" % lit)
        self.assertTrue(dark[0] < 90 and dark[0] > dark[1] > dark[2], "dark brown: %s" % dark)
        self.assertGreater(luma(active[glow]).mean() - luma(bypassed[glow]).mean(), 8.0, "glow around the lamp")

    def test_well_centre_and_radius(self):
        for name in ("faceplate_active.jpg", "faceplate_bypassed.jpg"):
            with self.subTest(picture=name):
                centre, radius = edge_centre_and_radius(luma(pixels(name)), (520, 646), 204)
                self.assertAlmostEqual(520, centre[0], delta=1.0)
                self.assertAlmostEqual(646, centre[1], delta=1.0)
                self.assertAlmostEqual(204, radius, delta=1.0)

    def test_scale_dots(self):
        lum = luma(pixels("faceplate_active.jpg"))
        for angle in range(-180, 180, 15):
            a = math.radians(angle)
            x, y = 520 + 246 * math.sin(a), 646 - 246 * math.cos(a)
            with self.subTest(angle=angle):
                x0, y0 = int(x) - 12, int(y) - 12
                window = lum[y0:y0 + 25, x0:x0 + 25]
                ink = np.maximum(np.median(window) - window, 0.0)
                if abs(angle) > 150:
                    self.assertLess(ink.max(), 10.0, "no dot in the bottom sector")
                    continue
                ink[ink < 8.0] = 0.0
                rows, cols = np.mgrid[0:25, 0:25]
                found = (x0 + (ink * cols).sum() / ink.sum(), y0 + (ink * rows).sum() / ink.sum())
                self.assertAlmostEqual(x, found[0], delta=0.5)
                self.assertAlmostEqual(y, found[1], delta=0.5)
                diameter = 2.0 * math.sqrt(ink.sum() / ink.max() / math.pi)
                self.assertAlmostEqual(10.0 if angle % 30 == 0 else 6.0, diameter, delta=2.0)

    def test_band_edges_and_cap_outline(self):
        for name in ("faceplate_active.jpg", "faceplate_bypassed.jpg"):
            lum = luma(pixels(name))
            with self.subTest(picture=name, feature="band"):
                rows = lum[100:280, 600:850].mean(axis=1)
                dark = sorted(100 + np.argsort(rows)[:2])
                self.assertEqual([125, 250], dark)
            with self.subTest(picture=name, feature="cap"):
                across = np.nonzero(lum[1057, 440:600] < 80)[0] + 440
                down = np.nonzero(lum[980:1108, 519] < 80)[0] + 980
                self.assertEqual((474, 565), (across.min(), across.max()))
                self.assertEqual((1011, 1103), (down.min(), down.max()))

    def test_cap_shadow_only_when_raised(self):
        active = luma(pixels("faceplate_active.jpg"))
        bypassed = luma(pixels("faceplate_bypassed.jpg"))
        right = (slice(1030, 1100), slice(568, 576))
        below = (slice(1106, 1110), slice(500, 560))
        for region in (right, below):
            self.assertGreater(bypassed[region].mean() - active[region].mean(), 6.0)

    def test_panel_darker_toward_the_bottom(self):
        lum = luma(pixels("faceplate_active.jpg"))
        self.assertGreater(lum[20:100, 100:940].mean() - lum[1190:1270, 100:940].mean(), 8.0)


class FilmstripTests(unittest.TestCase):
    """Each frame shows the knob at its value and fits into the faceplate."""

    CENTRE = (FRAME - 1) / 2.0

    def polar(self):
        yy, xx = np.mgrid[0:FRAME, 0:FRAME]
        return xx - self.CENTRE, yy - self.CENTRE, np.hypot(xx - self.CENTRE, yy - self.CENTRE)

    def test_pointer_angle_in_every_frame(self):
        dx, dy, r = self.polar()
        annulus = (r > 140) & (r < 168)
        wrong = []
        for n in range(FRAMES):
            dark = annulus & (luma(frame(n)) < 90)
            px, py = (dx[dark].mean(), dy[dark].mean()) if dark.sum() > 80 else (0.0, 0.0)
            angle = math.degrees(math.atan2(px, -py))
            expected = -135.0 + n * 270.0 / 127.0
            if abs(angle - expected) > 1.0 or abs(math.hypot(px, py) - 159.0) > 2.0:
                wrong.append((n, round(angle, 2), round(math.hypot(px, py), 1)))
        self.assertEqual([], wrong, "frames whose dimple is not at -135 + n * 270 / 127 degrees, radius 159")

    def test_only_the_disc_turns(self):
        dx, dy, r = self.polar()
        still = (r < 84) | (r > 201)
        # Two opposite sectors of the disc inside the pointer's path: the one
        # facing the light and the one away from it.
        angle = np.degrees(np.arctan2(dy, dx))
        sectors = [(r > 95) & (r < 145) & (np.abs((angle - centre + 180) % 360 - 180) < 35) for centre in (-135, 45)]
        first = luma(frame(0))
        levels = []
        for n in range(FRAMES):
            with self.subTest(frame=n):
                lum = luma(frame(n))
                self.assertLess(np.abs(lum[still] - first[still]).mean(), 0.5)
                self.assertLess(np.percentile(np.abs(lum[still] - first[still]), 99.9), 6.0)
                levels.append([lum[sector].mean() for sector in sectors])
        levels = np.array(levels)
        self.assertGreater(np.abs(luma(frame(64)) - first)[(r > 95) & (r < 145)].mean(), 3.0, "grain turns")
        self.assertLess((levels.max(axis=0) - levels.min(axis=0)).max(), 5.0, "light stays")
        self.assertGreater((levels[:, 0] - levels[:, 1]).min(), 15.0, "lit from the upper left")

    def test_well_in_frame(self):
        for n in (0, 64, 127):
            with self.subTest(frame=n):
                centre, radius = edge_centre_and_radius(luma(frame(n)), (222.5, 222.5), 206.5, reach=6)
                self.assertAlmostEqual(222.5, centre[0], delta=1.0)
                self.assertAlmostEqual(222.5, centre[1], delta=1.0)
                self.assertAlmostEqual(206.5, radius, delta=1.0)

    def test_frames_meet_the_faceplate_without_a_seam(self):
        """Each frame shrunk to the knob's bounds as the editor draws it, against
        the faceplate shrunk to the window: the outer three pixels all round
        must match.  Half a window pixel of misregistration makes the scale dots
        on the bounds' edges differ by some 70 levels."""
        x, y, w, h = KNOB_BOUNDS
        ring = np.ones((h, w), bool)
        ring[3:-3, 3:-3] = False
        drawn = [np.asarray(Image.fromarray(frame(n).astype(np.uint8)).resize((w, h), Image.LANCZOS), np.float64)
                 for n in range(FRAMES)]
        for name in ("faceplate_active.jpg", "faceplate_bypassed.jpg"):
            with self.subTest(picture=name):
                window = Image.open(os.path.join(RESOURCES, name)).convert("RGB").resize(WINDOW, Image.LANCZOS)
                beneath = np.asarray(window, np.float64)[y:y + h, x:x + w]
                seams = []
                for n, picture in enumerate(drawn):
                    difference = np.abs(picture - beneath)[ring]
                    if difference.mean() > 0.6 or difference.max() > 12.0:
                        seams.append((n, round(difference.mean(), 2), difference.max()))
                self.assertEqual([], seams, "frames with a seam: (frame, mean, largest difference)")


if __name__ == "__main__":
    unittest.main()
