"""Where everything sits.

Picture coordinates count pixels of the 1040 x 1291 faceplate from its top-left
corner, with pixel (i, j) centred on the point (i, j).  The editor stretches a
faceplate over its 520 x 646 window and draws a filmstrip frame over the knob's
217 x 217 bounds, so every placement below has to agree with those rectangles.
"""

PICTURE_SIZE = (1040, 1291)
WINDOW_SIZE = (520, 646)

# The knob's square in the window and the filmstrip that fills it.
KNOB_BOUNDS = (150, 213, 217, 217)
FRAME_SIZE = 440
FRAME_COLUMNS = 16
FRAME_COUNT = 128

BAND_ROWS = (125, 250)            # first and last row of the metal band
LED_CENTRE = (947.0, 189.0)
LED_LENS_RADIUS = 20.0

WELL_CENTRE = (520.0, 646.0)
WELL_RADIUS = 204.0
SCALE_RADIUS = 246.0
SCALE_DOT_RADII = (5.0, 3.0)      # dots at multiples of 30 degrees, then the others

CAP_BOX = (474, 1011, 565, 1103)  # push-button cap, first and last pixel each way

# Everything that may differ between the two faceplates lies in these boxes,
# given as first and last pixel.  The drawing keeps its changes inside the 16 x 16
# JPEG blocks wholly within them, so that even the decoded files agree outside.
LED_AREA = (895, 142, 997, 247)
BUTTON_AREA = (461, 991, 606, 1148)

# The knob inside a frame, in frame pixels (pixel centres as above).
FRAME_CENTRE = (FRAME_SIZE - 1) / 2.0
FRAME_WELL_CENTRE = (222.5, 222.5)
FRAME_WELL_RADIUS = 206.5
DISC_RADIUS = 178.0
KNOB_CAP_RADIUS = 87.0
POINTER_RADIUS = 159.0


def scale_dot_angles():
    """Angles of the scale dots in degrees clockwise from straight up, with
    True for the large ones."""
    return [(a, a % 30 == 0) for a in range(-150, 151, 15)]


def pointer_angle(frame):
    """Pointer angle of a filmstrip frame, degrees clockwise from straight up."""
    return -135.0 + frame * 270.0 / (FRAME_COUNT - 1)


def frame_to_picture_scale():
    """Picture pixels per frame pixel, across and down."""
    kw = KNOB_BOUNDS[2]
    return (kw / FRAME_SIZE * PICTURE_SIZE[0] / WINDOW_SIZE[0],
            kw / FRAME_SIZE * PICTURE_SIZE[1] / WINDOW_SIZE[1])


def frame_to_picture(fx, fy):
    """Maps frame pixel coordinates to the picture point that the editor draws
    beneath them, going through window coordinates as the editor does."""
    kx, ky, kw, kh = KNOB_BOUNDS
    wx = kx + (fx + 0.5) * kw / FRAME_SIZE
    wy = ky + (fy + 0.5) * kh / FRAME_SIZE
    return (wx * PICTURE_SIZE[0] / WINDOW_SIZE[0] - 0.5,
            wy * PICTURE_SIZE[1] / WINDOW_SIZE[1] - 0.5)
