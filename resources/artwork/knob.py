"""The knob's filmstrip: 128 views of a brushed aluminium disc with a white cap,
standing in the panel's recess.

Each frame shows the panel beneath the knob's bounds, sampled from the same
panel drawing as the faceplates at the points the editor puts under each frame
pixel, so the frames sit in the faceplate without a seam.  Between frames only
the disc's grain and pointer turn; its light, the cap and the surroundings are
drawn once and are the same samples in every frame.
"""

import numpy as np

import layout
import panel
from raster import (Canvas, circle_distance, diffuse, downsample, facing_light, sample_points,
                    smoothstep, soft_shadow, streaks)

SUPERSAMPLING = 3
METAL = np.array([0.80, 0.81, 0.83], np.float32)
CAP_WHITE = np.array([0.955, 0.953, 0.945], np.float32)
DIMPLE = np.array([0.13, 0.13, 0.14], np.float32)
DIMPLE_RADIUS = 7.5


def render():
    """Returns the whole strip as an 8-bit RGB array."""
    size = layout.FRAME_SIZE
    s = SUPERSAMPLING
    samples = sample_points(size, s)

    # The background in picture coordinates.
    px, py = layout.frame_to_picture(samples, samples)
    sx, sy = layout.frame_to_picture_scale()
    background = Canvas(px, py, (sx + sy) / 2.0 / s)
    panel.fill(background.patch())
    panel.draw_scale(background)
    well_centre = layout.frame_to_picture(*layout.FRAME_WELL_CENTRE)
    panel.draw_well(background, well_centre, layout.FRAME_WELL_RADIUS * (sx + sy) / 2.0)

    # The same samples in frame coordinates for the knob itself.
    frame = Canvas(samples, samples, 1.0 / s, background.rgb)
    c = layout.FRAME_CENTRE
    _draw_disc_shadow(frame.patch())
    still = frame.pixels(s)

    # Only the disc's square changes from frame to frame; it is cut along pixel
    # edges so that its samples make whole output pixels.
    first = int(np.floor(c - layout.DISC_RADIUS - 1.0))
    last = int(np.ceil(c + layout.DISC_RADIUS + 1.0))
    disc = frame.patch((first - 0.5, first - 0.5, last + 0.5, last + 0.5))
    dx = disc.x - c
    dy = disc.y - c
    light, coverage = _disc_light(disc, dx, dy)
    cap_colour, cap_coverage = _cap(disc, dx, dy)
    under = disc.rgb.copy()
    grain = Grain(s)

    columns = layout.FRAME_COLUMNS
    strip = np.empty((size * layout.FRAME_COUNT // columns, size * columns, 3), np.uint8)
    for n in range(layout.FRAME_COUNT):
        angle = np.radians(layout.pointer_angle(n))
        metal = METAL * (light * (1.0 + 0.055 * grain.sample(dx, dy, angle)))[..., None]
        _draw_dimple(metal, disc, c + layout.POINTER_RADIUS * np.sin(angle),
                     c - layout.POINTER_RADIUS * np.cos(angle))
        disc.rgb[...] = under + (metal - under) * coverage[..., None]
        disc.rgb += (cap_colour - disc.rgb) * cap_coverage[..., None]
        pixels = still.copy()
        pixels[first:last + 1, first:last + 1] = downsample(disc.rgb, s)
        row, col = divmod(n, columns)
        strip[row * size:(row + 1) * size, col * size:(col + 1) * size] = pixels
    return strip


class Grain:
    """Straight brushing marks fixed to the disc, looked up in the disc's own
    turning coordinates."""

    def __init__(self, supersampling):
        self.density = supersampling
        self.reach = layout.DISC_RADIUS + 4.0
        n = int(2 * self.reach * supersampling) + 2
        fine = streaks((n, n), along=90, across=0, seed=7)
        coarse = streaks((n, n), along=300, across=4, seed=8)
        self.texture = np.clip(0.85 * fine + 0.3 * coarse, -3.0, 3.0)

    def sample(self, dx, dy, angle):
        """Bilinear lookup at offsets (dx, dy) from the centre of a disc turned
        clockwise by angle (radians)."""
        cos, sin = np.float32(np.cos(angle)), np.float32(np.sin(angle))
        u = (dx * cos + dy * sin + self.reach) * self.density
        v = (dy * cos - dx * sin + self.reach) * self.density
        limit = self.texture.shape[0] - 2
        u = np.clip(u, 0.0, limit)
        v = np.clip(v, 0.0, limit)
        iu = u.astype(np.int32)
        iv = v.astype(np.int32)
        fu = u - iu
        fv = v - iv
        t = self.texture
        top = t[iv, iu] + (t[iv, iu + 1] - t[iv, iu]) * fu
        bottom = t[iv + 1, iu] + (t[iv + 1, iu + 1] - t[iv + 1, iu]) * fu
        return top + (bottom - top) * fv


def _draw_disc_shadow(p):
    """The knob's shadow on the recess floor, toward the lower right."""
    c = (layout.FRAME_CENTRE, layout.FRAME_CENTRE)
    cast = circle_distance(p.x - 4.5, p.y - 5.5, c, layout.DISC_RADIUS)
    contact = circle_distance(p.x, p.y, c, layout.DISC_RADIUS)
    p.shade(1.0 - 0.42 * soft_shadow(cast, 7.0) - 0.25 * soft_shadow(contact - 1.5, 3.0))


def _disc_light(p, dx, dy):
    """The light on the disc, which stays put while the disc turns: brighter
    toward the upper left, a soft sheen, a chamfered rim and the cap's shadow."""
    r = np.hypot(dx, dy)
    radius = layout.DISC_RADIUS
    with np.errstate(invalid="ignore", divide="ignore"):
        ux = np.nan_to_num(dx / r)
        uy = np.nan_to_num(dy / r)
    toward = facing_light(dx, dy) / radius
    sheen = np.exp(-((dx + 70.0) ** 2 + (dy + 80.0) ** 2) / (2.0 * 95.0 ** 2))
    conic = np.cos(2.0 * np.arctan2(dy, dx) + np.radians(270.0))
    light = 0.86 + 0.09 * toward + 0.10 * sheen + 0.035 * conic

    chamfer = smoothstep(170.5, 171.5, r)
    light = light * (1.0 + chamfer * 0.38 * facing_light(ux, uy))
    light = light + 0.12 * np.exp(-((r - 171.0) / 0.7) ** 2) * np.maximum(facing_light(ux, uy), 0.0)
    light = light * (1.0 - 0.35 * (1.0 - smoothstep(0.0, 1.2, radius - r)))

    cap_shadow = circle_distance(p.x - 2.5, p.y - 3.0, (layout.FRAME_CENTRE, layout.FRAME_CENTRE),
                                 layout.KNOB_CAP_RADIUS)
    light = light * (1.0 - 0.30 * soft_shadow(cap_shadow, 3.5))
    return light.astype(np.float32), p.cover(r - radius)


def _cap(p, dx, dy):
    """The flat white cap with a narrow rounded edge."""
    r = np.hypot(dx, dy)
    radius = layout.KNOB_CAP_RADIUS
    with np.errstate(invalid="ignore", divide="ignore"):
        ux = np.nan_to_num(dx / r)
        uy = np.nan_to_num(dy / r)
    lum = 1.0 + 0.025 * facing_light(dx, dy) / radius
    rim = smoothstep(radius - 3.5, radius - 0.5, r)
    lum = lum * (1.0 + rim * 0.10 * facing_light(ux, uy)) - 0.05 * rim
    colour = np.minimum(CAP_WHITE * lum[..., None], 1.0)
    edge = 1.0 - smoothstep(0.0, 1.0, np.abs(r - radius + 0.5))
    colour = colour * (1.0 - 0.35 * edge)[..., None]
    return colour.astype(np.float32), p.cover(r - radius)


def _draw_dimple(metal, p, x, y):
    """A small dark hollow at the pointer's place, lit on its lower-right wall."""
    reach = DIMPLE_RADIUS + 2.0
    cols = np.nonzero(np.abs(p.x[0] - x) <= reach)[0]
    rows = np.nonzero(np.abs(p.y[:, 0] - y) <= reach)[0]
    box = (slice(rows[0], rows[-1] + 1), slice(cols[0], cols[-1] + 1))
    dx = (p.x[:, box[1]] - x) / DIMPLE_RADIUS
    dy = (p.y[box[0], :] - y) / DIMPLE_RADIUS
    s2 = np.minimum(dx * dx + dy * dy, 1.0)
    # A hollow's normal leans toward its middle.
    nz = np.sqrt(1.0 - 0.6 * s2)
    shade = 0.55 + 0.75 * diffuse(-dx * np.sqrt(0.6), -dy * np.sqrt(0.6), nz)
    colour = DIMPLE * shade[..., None]
    coverage = np.clip(0.5 - (np.sqrt(dx * dx + dy * dy) - 1.0) * DIMPLE_RADIUS / p.step, 0.0, 1.0)
    region = metal[box]
    region += (colour - region) * coverage[..., None]
