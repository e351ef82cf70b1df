"""Supersampled drawing on numpy arrays.

A canvas holds colours (0..1, float32) at sample points on an axis-aligned grid
of scene coordinates, several samples per output pixel; averaging each block of
samples gives the anti-aliased output pixel.  Shapes are drawn from signed
distances, so that each one has an exact, resolution-independent edge.

Coordinates, and so every shape and light computed from them, are double
precision: the vectorised exp, sin and the like that numpy picks for a given
processor differ in their last bits, and in single precision that is enough to
turn the odd output pixel by one level.  Colours stay single precision, where
only exactly rounded arithmetic touches them.
"""

import numpy as np


def sample_points(pixels, supersampling):
    """Coordinates of the samples of a row of pixels, in pixel units with
    pixel i centred on i: each pixel gets `supersampling` evenly spread samples."""
    return ((np.arange(pixels * supersampling) + 0.5) / supersampling - 0.5).astype(np.float64)


class Canvas:
    def __init__(self, xs, ys, step, rgb=None):
        """xs and ys are the scene coordinates of the sample columns and rows,
        both increasing; step is the distance between neighbouring samples, the
        width over which edges are smoothed.  Passing the colours of another
        canvas gives a second view of the same samples in other coordinates."""
        self.xs = np.asarray(xs, np.float64)
        self.ys = np.asarray(ys, np.float64)
        self.step = float(step)
        if rgb is None:
            rgb = np.zeros((len(self.ys), len(self.xs), 3), np.float32)
        self.rgb = rgb

    def patch(self, box=None):
        """The part of the canvas whose samples lie in box (x0, y0, x1, y1), in
        scene coordinates; the whole canvas without a box."""
        if box is None:
            return Patch(self, slice(None), slice(None))
        x0, y0, x1, y1 = box
        cols = slice(np.searchsorted(self.xs, x0), np.searchsorted(self.xs, x1, side="right"))
        rows = slice(np.searchsorted(self.ys, y0), np.searchsorted(self.ys, y1, side="right"))
        return Patch(self, rows, cols)

    def pixels(self, supersampling):
        return downsample(self.rgb, supersampling)


class Patch:
    """A rectangular view of a canvas with the coordinates of its samples, x as a
    row and y as a column, so that expressions in both broadcast to the patch."""

    def __init__(self, canvas, rows, cols):
        self.rgb = canvas.rgb[rows, cols]
        self.x = canvas.xs[cols][None, :]
        self.y = canvas.ys[rows][:, None]
        self.step = canvas.step

    def cover(self, distance):
        """Coverage (0..1) of a shape given the signed distance to its edge,
        negative inside."""
        return np.clip(0.5 - distance / self.step, 0.0, 1.0)

    def paint(self, colour, alpha):
        """Lays colour over the patch with the given opacity."""
        a = np.broadcast_to(np.asarray(alpha, np.float32), self.rgb.shape[:2])[..., None]
        self.rgb += (np.asarray(colour, np.float32) - self.rgb) * a

    def shade(self, factor):
        """Scales the colours, for light and shadow."""
        self.rgb *= np.broadcast_to(np.asarray(factor, np.float32), self.rgb.shape[:2])[..., None]

    def add(self, colour, amount):
        """Adds light of the given colour, for glows."""
        self.rgb += np.asarray(colour, np.float32) * np.asarray(amount, np.float32)[..., None]


def downsample(rgb, supersampling):
    """The output pixels of supersampled colours: the mean of each block of
    samples, as 8-bit RGB."""
    h, w, _ = rgb.shape
    s = supersampling
    blocks = rgb.reshape(h // s, s, w // s, s, 3).mean(axis=(1, 3), dtype=np.float64)
    return np.clip(np.rint(blocks * 255.0), 0, 255).astype(np.uint8)


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def circle_distance(x, y, centre, radius):
    return np.hypot(x - centre[0], y - centre[1]) - radius


def rounded_box_distance(x, y, centre, half_size, corner):
    """Signed distance to a rectangle with rounded corners."""
    qx = np.abs(x - centre[0]) - (half_size[0] - corner)
    qy = np.abs(y - centre[1]) - (half_size[1] - corner)
    outside = np.hypot(np.maximum(qx, 0.0), np.maximum(qy, 0.0))
    return outside + np.minimum(np.maximum(qx, qy), 0.0) - corner


def soft_shadow(distance, softness):
    """Darkness (0..1) of a shadow whose caster's edge is at distance 0."""
    return 1.0 - smoothstep(-softness, softness, distance)


def _hash(ix, iy, seed):
    """Deterministic pseudo-random values in 0..1 for integer lattice points."""
    h = (ix.astype(np.uint32) * np.uint32(0x8DA6B343)) ^ (iy.astype(np.uint32) * np.uint32(0xD8163841))
    h ^= np.uint32(seed * 0x9E3779B1 & 0xFFFFFFFF)
    h ^= h >> np.uint32(15)
    h *= np.uint32(0x2C1B3C6D)
    h ^= h >> np.uint32(12)
    h *= np.uint32(0x297A2D39)
    h ^= h >> np.uint32(15)
    return (h >> np.uint32(8)).astype(np.float32) / np.float32(1 << 24)


def value_noise(x, y, cell, seed):
    """Smooth noise in -1..1 with features about `cell` wide, defined at every
    point of the plane, so that any grid of samples sees the same pattern."""
    with np.errstate(over="ignore"):
        gx = x / cell
        gy = y / cell
        ix = np.floor(gx)
        iy = np.floor(gy)
        fx = smoothstep(0.0, 1.0, gx - ix)
        fy = smoothstep(0.0, 1.0, gy - iy)
        ix = ix.astype(np.int64) + 100000
        iy = iy.astype(np.int64) + 100000
        top = _hash(ix, iy, seed) * (1 - fx) + _hash(ix + 1, iy, seed) * fx
        bottom = _hash(ix, iy + 1, seed) * (1 - fx) + _hash(ix + 1, iy + 1, seed) * fx
        return (top * (1 - fy) + bottom * fy) * 2.0 - 1.0


def box_blur(a, radius, axis):
    """Moving average over 2 * radius + 1 samples along one axis, wrapping round."""
    if radius < 1:
        return a
    n = 2 * radius + 1
    padded = np.concatenate([np.take(a, range(-radius - 1, 0), axis=axis), a,
                             np.take(a, range(0, radius), axis=axis)], axis=axis)
    c = np.cumsum(padded, axis=axis, dtype=np.float64)
    length = a.shape[axis]
    upper = np.take(c, range(n, n + length), axis=axis)
    lower = np.take(c, range(0, length), axis=axis)
    return ((upper - lower) / n).astype(np.float32)


def streaks(shape, along, across, seed):
    """A brushed-metal grain: noise smeared `along` samples in x and `across`
    in y, normalised to unit deviation."""
    rng = np.random.default_rng(seed)
    a = rng.standard_normal(shape).astype(np.float32)
    for _ in range(3):
        a = box_blur(a, along, axis=1)
        a = box_blur(a, across, axis=0)
    a -= a.mean()
    return a / a.std()


def write_ppm(path, pixels):
    h, w, _ = pixels.shape
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(np.ascontiguousarray(pixels).tobytes())


# One light for every picture: from the upper left, well above the panel.
LIGHT = np.array([-1.0, -1.0, 1.6]) / np.sqrt(1.0 + 1.0 + 1.6 * 1.6)
TOWARD_LIGHT = np.array([-1.0, -1.0]) / np.sqrt(2.0)


def facing_light(dx, dy):
    """How much a horizontal direction points toward the light, -1..1."""
    return dx * TOWARD_LIGHT[0] + dy * TOWARD_LIGHT[1]


def diffuse(nx, ny, nz):
    """Lambert term for a surface normal (unit length)."""
    return np.maximum(nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2], 0.0)
