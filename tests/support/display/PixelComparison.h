#pragma once

// Compares what a window shows with the picture it is meant to show, allowing
// for the resampling that shrinks the picture into the window. Free of the
// framework, so that the tests of the built module use it as well as the
// in-process ones.

#include "display/WindowGeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelvane::test
{
    struct Rgb
    {
        int red = 0, green = 0, blue = 0;
    };

    // Pixels row by row as 0xAARRGGBB.
    struct Raster
    {
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb;

        std::uint32_t pixel (int x, int y) const { return argb[(std::size_t) y * (std::size_t) width + (std::size_t) x]; }
        Rgb rgb (int x, int y) const;
        int alpha (int x, int y) const { return (int) (pixel (x, y) >> 24); }
        Box bounds() const noexcept { return { 0, 0, width, height }; }
    };

    // A part of a picture, in the picture's pixels, not necessarily whole ones.
    struct Region
    {
        double x = 0, y = 0, width = 0, height = 0;

        Region() = default;
        Region (double rx, double ry, double rw, double rh) : x (rx), y (ry), width (rw), height (rh) {}
        Region (Box b) : x (b.x), y (b.y), width (b.width), height (b.height) {}
    };

    struct Difference
    {
        double mean = 0.0;         // of the colour channels, 0 to 255
        int stronglyDiffering = 0; // pixels with a channel off by more than a quarter of its range
    };

    // Each pixel of `area` in `shown` (leaving out `excluded`) against the
    // average of the pixels of `picture` that it covers when `pictureArea` is
    // stretched over `area`.
    Difference compare (const Raster& shown, Box area, const Raster& picture, Region pictureArea, Box excluded = {});

    int countVisiblePixels (const Raster& shown, Box area, Box excluded = {});
}
