/*
 * Maps each window pixel onto the rectangle of picture pixels it covers and compares its colour
 * with their plain average. It accumulates the mean difference over all colour channels compared,
 * and counts pixels with any channel more than 64 off. It also counts pixels that are not fully
 * transparent.
 */
#include "display/PixelComparison.h"

#include <algorithm>
#include <cmath>

namespace quelvane::test
{
    Rgb Raster::rgb (int x, int y) const
    {
        const auto p = pixel (x, y);
        // Alpha is ignored; only the three colour bytes are unpacked.
        return { (int) ((p >> 16) & 0xff), (int) ((p >> 8) & 0xff), (int) (p & 0xff) };
    }

    Difference compare (const Raster& shown, Box area, const Raster& picture, Region pictureArea, Box excluded)
    {
        // Picture pixels per window pixel: a 440-pixel frame over the 217-pixel knob gives about
        // 2.028.
        const auto scaleX = pictureArea.width / area.width;
        const auto scaleY = pictureArea.height / area.height;

        double total = 0.0;
        long channels = 0;
        Difference result;

        for (int y = area.y; y < area.bottom(); ++y)
        {
            // The span starts at the floor and ends at the ceiling of the covered range, so partly
            // covered picture pixels count in full. With scale 2.028, window row 1 covers 2.028 to
            // 4.055, which gives picture rows 2, 3 and 4.
            const auto top = pictureArea.y + (y - area.y) * scaleY;
            const auto y0 = (int) std::floor (top);
            // Clamped so that spans running past the picture's edge stop at its last row.
            const auto y1 = std::min (picture.height, (int) std::ceil (top + scaleY));

            for (int x = area.x; x < area.right(); ++x)
            {
                if (excluded.contains (x, y))
                    continue;

                const auto left = pictureArea.x + (x - area.x) * scaleX;
                const auto x0 = (int) std::floor (left);
                const auto x1 = std::min (picture.width, (int) std::ceil (left + scaleX));

                double sum[3] {};
                int n = 0;

                for (int py = y0; py < y1; ++py)
                {
                    for (int px = x0; px < x1; ++px)
                    {
                        const auto c = picture.rgb (px, py);
                        sum[0] += c.red;
                        sum[1] += c.green;
                        sum[2] += c.blue;
                        ++n;
                    }
                }

                const auto s = shown.rgb (x, y);
                const double shownChannels[] { (double) s.red, (double) s.green, (double) s.blue };
                double worst = 0.0;

                for (int i = 0; i < 3; ++i)
                {
                    // max (1, n) avoids dividing by zero when the clamped span is empty; the
                    // expected colour is then black.
                    const auto d = std::abs (shownChannels[i] - sum[i] / std::max (1, n));
                    total += d;
                    worst = std::max (worst, d);
                }

                channels += 3;
                // 64 is a quarter of the 0..255 range; only the worst of the three channels
                // decides.
                result.stronglyDiffering += worst > 64.0 ? 1 : 0;
            }
        }

        // An area that is empty or wholly excluded gives a mean of 0.
        result.mean = channels > 0 ? total / (double) channels : 0.0;
        return result;
    }

    int countVisiblePixels (const Raster& shown, Box area, Box excluded)
    {
        int count = 0;

        for (int y = area.y; y < area.bottom(); ++y)
            for (int x = area.x; x < area.right(); ++x)
                if (! excluded.contains (x, y) && shown.alpha (x, y) != 0)
                    ++count;

        return count;
    }
}
