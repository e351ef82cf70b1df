#pragma once

// Compares what a window shows with the picture it is meant to show, allowing
// for the resampling that shrinks the picture into the window. Free of the
// framework, so that the tests of the built module can use it too; the
// callers supply the pixels.

#include "WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace EditorTest
{
    struct Rgb
    {
        int red = 0, green = 0, blue = 0;
    };

    struct Difference
    {
        double mean = 0.0;         // of the colour channels, 0 to 255
        int stronglyDiffering = 0; // pixels with a channel off by more than a quarter of its range
    };

    // Each shown pixel of `area` (leaving out `excluded`) against the average
    // of the picture pixels it covers when `pictureX/Y/Width/Height` of the
    // picture is stretched over `area`. `shown (x, y)` and `picture (x, y)`
    // give the pixels as Rgb.
    template <typename ShownPixel, typename PicturePixel>
    Difference compareWithPicture (Box area, Box excluded,
                                   double pictureX, double pictureY, double pictureWidth, double pictureHeight,
                                   int pictureLimitX, int pictureLimitY,
                                   ShownPixel&& shown, PicturePixel&& picture)
    {
        const auto scaleX = pictureWidth / area.width;
        const auto scaleY = pictureHeight / area.height;

        double total = 0.0;
        long channels = 0;
        Difference result;

        for (int y = area.y; y < area.bottom(); ++y)
        {
            const auto top = pictureY + (y - area.y) * scaleY;
            const auto y0 = (int) std::floor (top);
            const auto y1 = std::min (pictureLimitY, (int) std::ceil (top + scaleY));

            for (int x = area.x; x < area.right(); ++x)
            {
                if (excluded.contains (x, y))
                    continue;

                const auto left = pictureX + (x - area.x) * scaleX;
                const auto x0 = (int) std::floor (left);
                const auto x1 = std::min (pictureLimitX, (int) std::ceil (left + scaleX));

                double sum[3] {};
                int n = 0;

                for (int py = y0; py < y1; ++py)
                {
                    for (int px = x0; px < x1; ++px)
                    {
                        const Rgb c = picture (px, py);
                        sum[0] += c.red;
                        sum[1] += c.green;
                        sum[2] += c.blue;
                        ++n;
                    }
                }

                const Rgb s = shown (x, y);
                const double shownChannels[] { (double) s.red, (double) s.green, (double) s.blue };
                double worst = 0.0;

                for (int i = 0; i < 3; ++i)
                {
                    const auto d = std::abs (shownChannels[i] - sum[i] / std::max (1, n));
                    total += d;
                    worst = std::max (worst, d);
                }

                channels += 3;
                result.stronglyDiffering += worst > 64.0 ? 1 : 0;
            }
        }

        result.mean = channels > 0 ? total / (double) channels : 0.0;
        return result;
    }
}
