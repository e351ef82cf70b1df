#pragma once

// Straight to the X server, beside the framework: kept apart from its
// headers, with which Xlib's macros clash.

#include <cstdint>
#include <vector>

namespace EditorTest
{
    // Hosts install an Xlib error handler of their own; without one Xlib ends
    // the process at the first error. A plug-in's window causes one on a
    // display with no window manager: it sets WM_PROTOCOLS, an atom that only
    // a window manager creates.
    void tolerateXErrors();

    struct WindowPixels
    {
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb; // row by row, opaque
    };

    // What the X server shows of a window: the pixels the user sees.
    WindowPixels grabWindow (unsigned long window);
}
