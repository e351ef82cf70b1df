#pragma once

// What the editor's window must show, checked against the three pictures;
// shared by the in-process tests and those of the built module.

#include "display/PixelComparison.h"

namespace quelvane::test
{
    struct Pictures
    {
        Raster active, bypassed, strip;
    };

    // The three committed pictures in resources/, decoded once by libjpeg (the
    // framework's decoder too) from the files themselves: what the window must
    // show whether it runs in-process or in the built module, and whichever
    // bytes the editor under test was given to decode.
    const Pictures& picturesFromFiles();

    // `area` of the window against the part of `faceplate` stretched over it.
    Difference compareWithFaceplate (const Raster& shown, Box area, const Raster& faceplate, Box excluded = {});

    // The knob's square in the window against frame `frame` of the strip.
    Difference compareWithFrame (const Raster& shown, const Raster& strip, int frame);

    // The window shows the faceplate for the bypass state everywhere outside
    // the knob, and not the other one in the two areas where they differ.
    void expectFaceplate (const Raster& shown, const Pictures& pictures, bool bypassed);

    // The knob's square shows frame `frame`, and neither of its neighbours,
    // whose pointers stand 2 degrees either side, nor the frame opposite it.
    void expectFrame (const Raster& shown, const Pictures& pictures, int frame);
}
