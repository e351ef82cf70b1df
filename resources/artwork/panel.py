"""The parts of the faceplate that the knob's frames show too: the painted
panel, the scale dots and the recess.

Everything here is a function of picture coordinates alone, so a faceplate and a
filmstrip frame, which sample the panel on different grids, agree wherever the
editor draws one over the other.
"""

import numpy as np

import layout
from raster import circle_distance, facing_light, smoothstep, value_noise

PANEL_TOP = np.array([213, 208, 199], np.float32) / 255.0
PANEL_BOTTOM = np.array([189, 184, 175], np.float32) / 255.0
DOT_COLOUR = np.array([104, 101, 97], np.float32) / 255.0
WELL_LINE = np.array([52, 50, 48], np.float32) / 255.0


def fill(patch):
    """Warm grey paint, darker toward the bottom and the right, with a faint
    cloudiness so that it reads as a coated surface rather than a flat fill."""
    w, h = layout.PICTURE_SIZE
    t = np.clip(patch.y / (h - 1), 0.0, 1.0)
    patch.rgb[...] = PANEL_TOP + (PANEL_BOTTOM - PANEL_TOP) * t[..., None]
    light = 1.0 + 0.018 * (0.5 - patch.x / (w - 1))
    cloud = 0.006 * value_noise(patch.x, patch.y, 70.0, 11) + 0.004 * value_noise(patch.x, patch.y, 13.0, 12)
    patch.shade(light + cloud)


def draw_scale(canvas):
    cx, cy = layout.WELL_CENTRE
    large, small = layout.SCALE_DOT_RADII
    for angle, is_large in layout.scale_dot_angles():
        a = np.radians(angle)
        x = cx + layout.SCALE_RADIUS * np.sin(a)
        y = cy - layout.SCALE_RADIUS * np.cos(a)
        r = large if is_large else small
        p = canvas.patch((x - r - 2, y - r - 2, x + r + 2, y + r + 2))
        p.paint(DOT_COLOUR, p.cover(circle_distance(p.x, p.y, (x, y), r)))


def draw_well(canvas, centre, radius):
    """A round recess: a darker floor, the upper-left lip's shadow on it, a
    chamfered lip lit on its lower-right side, and a dark edge line."""
    cx, cy = centre
    p = canvas.patch((cx - radius - 4, cy - radius - 4, cx + radius + 4, cy + radius + 4))
    dx = p.x - cx
    dy = p.y - cy
    r = np.hypot(dx, dy)
    d = r - radius
    inside = p.cover(d)

    # The floor is lit where a step toward the light stays inside the recess:
    # inside the same circle moved away from the light.
    reach = 11.0 * np.sqrt(0.5)
    lit = circle_distance(p.x, p.y, (cx + reach, cy + reach), radius)
    lip_shadow = smoothstep(-5.0, 3.0, lit)
    depth = smoothstep(-40.0, 0.0, d)
    floor = 1.0 - inside * (0.17 + 0.05 * depth + 0.22 * lip_shadow)

    with np.errstate(invalid="ignore", divide="ignore"):
        facing = np.nan_to_num(facing_light(dx / r, dy / r))
    chamfer = smoothstep(-6.0, -4.5, d) * (1.0 - smoothstep(0.5, 1.5, d))
    p.shade(floor * (1.0 - 0.30 * chamfer * facing))
    p.paint(WELL_LINE, 0.7 * (1.0 - smoothstep(0.0, 1.1, np.abs(d))))
