"""The two faceplates: the panel with its metal band, screws, legends, scale and
recess, and the lamp and push-button that tell the two states apart."""

import numpy as np

import layout
import panel
from lettering import text_mask
from raster import (Canvas, circle_distance, diffuse, facing_light, rounded_box_distance,
                    sample_points, smoothstep, soft_shadow, streaks)

SUPERSAMPLING = 3

INK = np.array([58, 56, 54], np.float32) / 255.0
OUTLINE = np.array([40, 41, 44], np.float32) / 255.0
BAND = np.array([88, 91, 96], np.float32) / 255.0
EDGE = np.array([20, 21, 23], np.float32) / 255.0
WHITE = np.array([1.0, 1.0, 1.0], np.float32)
AMBER = np.array([1.0, 0.66, 0.10], np.float32)


def render():
    """Returns the active and the bypassed faceplate as 8-bit RGB arrays."""
    w, h = layout.PICTURE_SIZE
    s = SUPERSAMPLING
    canvas = Canvas(sample_points(w, s), sample_points(h, s), 1.0 / s)
    panel.fill(canvas.patch())
    _draw_panel_edges(canvas)
    _draw_band(canvas)
    for x in (40.0, w - 1 - 40.0):
        for y in (62.0, h - 1 - 62.0):
            _draw_screw(canvas, (x, y), seed=int(x + y))
    _draw_legends(canvas)
    panel.draw_scale(canvas)
    panel.draw_well(canvas, layout.WELL_CENTRE, layout.WELL_RADIUS)

    pictures = []
    for active in (True, False):
        state = Canvas(canvas.xs, canvas.ys, canvas.step, canvas.rgb.copy())
        _draw_lamp(state.patch(_block_box(layout.LED_AREA)), active)
        _draw_button(state.patch(_block_box(layout.BUTTON_AREA)), active)
        pictures.append(state.pixels(s))
    return pictures


def _block_box(area):
    """The part of an area (first and last pixel) made of whole 16 x 16 JPEG
    blocks, as a box in picture coordinates: whatever is drawn there leaves the
    encoded blocks outside the area untouched."""
    x0, y0, x1, y1 = area
    bx0, by0 = -(-x0 // 16) * 16, -(-y0 // 16) * 16
    bx1, by1 = (x1 + 1) // 16 * 16 - 1, (y1 + 1) // 16 * 16 - 1
    # One pixel in from the blocks' edge, because the decoder's smooth chroma
    # upsampling lets a block's colour bleed one pixel into its neighbour.
    return (bx0 + 0.5, by0 + 0.5, bx1 - 0.5, by1 - 0.5)


def _draw_panel_edges(canvas):
    """A slightly rounded edge all round: lit at the top and left, shaded at the
    bottom and right."""
    w, h = layout.PICTURE_SIZE
    p = canvas.patch()
    left = 1.0 - smoothstep(-0.5, 3.0, p.x)
    top = 1.0 - smoothstep(-0.5, 3.0, p.y)
    right = smoothstep(w - 4.0, w - 0.5, p.x)
    bottom = smoothstep(h - 4.0, h - 0.5, p.y)
    p.shade(1.0 + 0.06 * np.maximum(left, top) - 0.14 * np.maximum(right, bottom))


def _draw_band(canvas):
    """Satin graphite-anodised strip across the full width, brushed along its
    length, with dark edge lines, a lit top edge and a shadow on the panel below."""
    first, last = layout.BAND_ROWS
    top, bottom = first - 0.5, last + 0.5
    w = layout.PICTURE_SIZE[0]

    below = canvas.patch((-1.0, bottom, w, bottom + 14.0))
    below.shade(1.0 - 0.22 * np.exp(-(below.y - bottom) / 3.0))

    p = canvas.patch((-1.0, top - 1.0, w, bottom + 1.0))
    t = (p.y - top) / (bottom - top)
    sheen = 1.0 + 0.10 * (1.0 - t) + 0.20 * np.exp(-((t - 0.28) / 0.17) ** 2) - 0.10 * t * t
    across = 1.0 + 0.07 * (0.5 - p.x / w)
    grain = streaks(p.rgb.shape[:2], along=45, across=0, seed=3)
    broad = streaks(p.rgb.shape[:2], along=220, across=3, seed=4)
    lum = sheen * across * (1.0 + 0.035 * grain + 0.02 * broad)
    metal = BAND * lum[..., None]
    inside = p.cover(np.maximum(top - p.y, p.y - bottom))
    p.rgb += (metal - p.rgb) * inside[..., None]

    def line(centre, width, colour, alpha):
        p.paint(colour, alpha * p.cover(np.abs(p.y - centre) - width / 2.0))

    line(top + 2.5, 1.0, WHITE, 0.30)
    line(bottom - 2.3, 1.4, EDGE, 0.35)
    line(top + 0.9, 1.8, EDGE, 0.9)
    line(bottom - 0.9, 1.8, EDGE, 0.9)

    brand_end = _engrave(canvas, "QUELVANE", "DejaVuSans-Bold.ttf", 40, 70.0, 203.5, 7.0, 0.92)
    _engrave(canvas, "stereo exciter", "DejaVuSans.ttf", 25, brand_end + 26.0, 203.5, 1.5, 0.80)


def _engrave(canvas, text, font, size, x, baseline, spacing, brightness):
    """Letters cut through the anodising to the bright metal beneath; the cut's
    upper-left walls are in shadow.  Returns where the text ends."""
    patch, mask, width = text_mask(canvas, SUPERSAMPLING, text, font, size, x, baseline, spacing)
    shift = SUPERSAMPLING
    outside_up_left = np.ones_like(mask)
    outside_up_left[shift:, shift:] = 1.0 - mask[:-shift, :-shift]
    patch.paint(np.array([0.985, 0.99, 1.0], np.float32) * brightness, mask)
    patch.paint(EDGE, 0.45 * mask * outside_up_left)
    return x + width


def _draw_legends(canvas):
    for text, baseline in (("amount", 372.0), ("bypass", 1131.0)):
        patch, mask, _ = text_mask(canvas, SUPERSAMPLING, text, "DejaVuSans.ttf", 22, 519.5, baseline, 1.2,
                                   centred=True)
        patch.paint(INK, 0.9 * mask)


def _draw_screw(canvas, centre, seed):
    """A domed cross-head screw with its shadow."""
    radius = 13.0
    cx, cy = centre
    p = canvas.patch((cx - radius - 8, cy - radius - 8, cx + radius + 8, cy + radius + 8))
    p.shade(1.0 - 0.30 * soft_shadow(circle_distance(p.x, p.y, (cx + 2.0, cy + 2.5), radius), 3.0))

    dx = (p.x - cx) / radius
    dy = (p.y - cy) / radius
    rr = np.minimum(dx * dx + dy * dy, 1.0)
    nz = np.sqrt(1.0 - 0.55 * rr)
    nx, ny = dx * np.sqrt(0.55), dy * np.sqrt(0.55)
    lum = 0.42 + 0.55 * diffuse(nx, ny, nz) + 0.35 * diffuse(nx, ny, nz) ** 24
    p.paint(np.array([0.80, 0.80, 0.82], np.float32) * lum[..., None] / 0.97,
            p.cover(circle_distance(p.x, p.y, centre, radius)))
    p.paint(OUTLINE, 0.6 * (1.0 - smoothstep(0.0, 1.0, np.abs(circle_distance(p.x, p.y, centre, radius)))))

    a = np.radians(17.0 + 31.0 * (seed % 7))

    def cross(x, y):
        u = (x - cx) * np.cos(a) + (y - cy) * np.sin(a)
        v = -(x - cx) * np.sin(a) + (y - cy) * np.cos(a)
        return np.minimum(rounded_box_distance(u, v, (0.0, 0.0), (6.5, 1.5), 0.8),
                          rounded_box_distance(u, v, (0.0, 0.0), (1.5, 6.5), 0.8))

    recess = p.cover(cross(p.x, p.y))
    p.paint(np.array([0.16, 0.16, 0.17], np.float32), 0.9 * recess)
    # The recess's lower-right walls face the light.
    lit_wall = recess * (1.0 - p.cover(cross(p.x + 0.9, p.y + 0.9)))
    p.paint(WHITE, 0.35 * lit_wall)


def _draw_lamp(p, active):
    """An amber lamp behind a domed lens in a turned ring bezel; lit, it glows
    onto the band around it."""
    cx, cy = layout.LED_CENTRE
    lens = layout.LED_LENS_RADIUS
    ring_outer = lens + 7.5
    dx = p.x - cx
    dy = p.y - cy
    r = np.hypot(dx, dy)
    with np.errstate(invalid="ignore", divide="ignore"):
        ux = np.nan_to_num(dx / r)
        uy = np.nan_to_num(dy / r)

    # Bezel: a rounded ring, its outer slope facing outward and its inner slope inward.
    p.shade(1.0 - 0.35 * soft_shadow(circle_distance(p.x, p.y, (cx + 1.5, cy + 2.0), ring_outer), 2.5))
    t = np.clip((r - (lens + ring_outer) / 2.0) / ((ring_outer - lens) / 2.0), -1.0, 1.0)
    nz = np.sqrt(1.0 - 0.8 * t * t)
    nx, ny = ux * t * np.sqrt(0.8), uy * t * np.sqrt(0.8)
    lum = 0.38 + 0.62 * diffuse(nx, ny, nz) + 0.5 * diffuse(nx, ny, nz) ** 30
    p.paint(np.array([0.84, 0.84, 0.86], np.float32) * lum[..., None],
            p.cover(circle_distance(p.x, p.y, (cx, cy), ring_outer)))
    p.paint(OUTLINE, 0.8 * (1.0 - smoothstep(0.0, 0.9, np.abs(r - ring_outer))))

    s = np.minimum(r / lens, 1.0)
    highlight = np.exp(-((dx + 6.5) ** 2 + (dy + 7.5) ** 2) / (2.0 * 2.8 ** 2))
    if active:
        hot = np.array([1.0, 0.93, 0.66], np.float32)
        deep = np.array([0.84, 0.42, 0.03], np.float32)
        mix = smoothstep(0.0, 1.0, s)[..., None]
        glass = hot + (AMBER - hot) * smoothstep(0.0, 0.55, s)[..., None]
        glass = glass + (deep - glass) * (mix * mix * mix)
        p.paint(glass, p.cover(r - lens))
        p.paint(WHITE, 0.45 * highlight)
        # Light spilling onto the bezel and the metal around it, gone before the
        # edge of the area the two faceplates may differ in.
        beyond = r > ring_outer - 0.5
        halo = np.where(beyond, 0.32 * np.exp(-(r - ring_outer) / 6.5), 0.09)
        halo = (halo + 0.10 * np.exp(-(r / 24.0) ** 2)) * smoothstep(lens - 1.0, lens + 0.5, r)
        halo = halo * (1.0 - smoothstep(31.0, 43.0, r))
        p.add(AMBER * np.array([1.0, 0.9, 0.7], np.float32), halo)
    else:
        centre_colour = np.array([0.30, 0.16, 0.065], np.float32)
        edge_colour = np.array([0.10, 0.05, 0.02], np.float32)
        dome = centre_colour + (edge_colour - centre_colour) * (s ** 1.6)[..., None]
        nz = np.sqrt(1.0 - 0.7 * s * s)
        dome = dome * (0.75 + 0.5 * diffuse(ux * s * np.sqrt(0.7), uy * s * np.sqrt(0.7), nz))[..., None]
        p.paint(dome, p.cover(r - lens))
        # The room's light off the glossy dome, and its faint echo from the far side.
        crescent = smoothstep(0.65, 0.95, s) * np.maximum(-facing_light(ux, uy), 0.0)
        p.paint(WHITE, 0.55 * highlight + 0.10 * crescent * p.cover(r - lens))
    p.paint(OUTLINE, 0.7 * (1.0 - smoothstep(0.0, 0.9, np.abs(r - lens))))


def _draw_button(p, active):
    """A rounded-square cap in a dark gap: standing proud and casting a shadow
    while active, pressed down level with the panel while bypassed."""
    x0, y0, x1, y1 = layout.CAP_BOX
    centre = ((x0 + x1) / 2.0, (y0 + y1) / 2.0)
    half = ((x1 - x0 + 1) / 2.0, (y1 - y0 + 1) / 2.0)
    corner = 14.0
    outline = 2.5
    d = rounded_box_distance(p.x, p.y, centre, half, corner)
    face_half = (half[0] - outline, half[1] - outline)
    face = rounded_box_distance(p.x, p.y, centre, face_half, corner - outline)
    gy, gx = np.gradient(face, p.step)
    norm = np.maximum(np.hypot(gx, gy), 1e-6)
    edge_facing = facing_light(gx / norm, gy / norm)

    base = np.array([0.885, 0.875, 0.845], np.float32)
    if active:
        shifted = rounded_box_distance(p.x - 5.0, p.y - 6.0, centre, half, corner)
        p.shade(1.0 - 0.32 * soft_shadow(shifted, 7.0) - 0.12 * soft_shadow(d - 1.0, 2.5))
        across = 1.0 + 0.05 * facing_light(p.x - centre[0], p.y - centre[1]) / half[0]
        bevel = smoothstep(-6.0, 0.0, face)
        lum = across * (1.0 + 0.16 * bevel * edge_facing) - 0.03 * bevel
    else:
        # The panel's edge shades the sunken face's upper-left border.
        inner = rounded_box_distance(p.x - 2.5, p.y - 3.0, centre, face_half, corner - outline)
        lum = 0.90 * (1.0 - 0.34 * smoothstep(-3.0, 2.5, inner))
        lum = lum * (1.0 - 0.06 * smoothstep(-3.0, 0.0, face) * edge_facing)
    p.paint(np.array([0.14, 0.14, 0.15], np.float32), p.cover(d))
    p.paint(base * lum[..., None], p.cover(face))
