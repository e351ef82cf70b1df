#pragma once

#include "display/PixelComparison.h"

#include <string>

namespace quelvane::test
{
    // A JPEG file decoded by libjpeg, the decoder inside the plug-in's
    // framework too. An empty raster if the file cannot be opened; libjpeg
    // ends the process, with its message, on a file that does not decode.
    Raster decodeJpeg (const std::string& path);
}
