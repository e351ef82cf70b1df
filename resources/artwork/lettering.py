"""Text masks from the DejaVu fonts, rendered at the canvas's sample density."""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"


def text_mask(canvas, supersampling, text, font_file, size, x, baseline, spacing=0.0, centred=False):
    """Renders text with its baseline at picture row `baseline`, starting at
    column x (or centred on it), letters `spacing` pixels further apart than the
    font sets them.  Returns the patch of the canvas that the text covers and the
    text's coverage there.  The canvas must sample the picture on the plain
    supersampled pixel grid."""
    s = supersampling
    font = ImageFont.truetype(FONT_DIR + font_file, round(size * s))
    advances = [font.getlength(ch) for ch in text]
    width = sum(advances) + spacing * s * (len(text) - 1)
    ascent, descent = font.getmetrics()
    pad = 4 * s
    image = Image.new("L", (int(np.ceil(width)) + 2 * pad, ascent + descent + 2 * pad), 0)
    draw = ImageDraw.Draw(image)
    pen = float(pad)
    for ch, advance in zip(text, advances):
        draw.text((pen, pad + ascent), ch, font=font, fill=255, anchor="ls")
        pen += advance + spacing * s
    mask = np.asarray(image, np.float32) / 255.0

    left = x - width / s / 2.0 if centred else x
    # Image pixel j lands on canvas sample j + offset, where the left end of the
    # baseline falls on the sample edge nearest to the requested point.
    col0 = int(round((left + 0.5) * s)) - pad
    row0 = int(round((baseline + 0.5) * s)) - pad - ascent
    h, w = mask.shape
    patch = canvas.patch((canvas.xs[col0], canvas.ys[row0], canvas.xs[col0 + w - 1], canvas.ys[row0 + h - 1]))
    return patch, mask, width / s
