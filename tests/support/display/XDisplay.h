#pragma once

// Straight to the X server, beside the plug-in: kept apart from the
// framework's headers, with which Xlib's macros clash.

#include "display/PixelComparison.h"

#include <string>
#include <vector>

struct _XDisplay;

namespace quelvane::test
{
    // Hosts install an Xlib error handler of their own; without one Xlib ends
    // the process at the first error. A plug-in's window causes one on a
    // display with no window manager: it sets WM_PROTOCOLS, an atom that only
    // a window manager creates.
    void tolerateXErrors();

    // What the X server shows of a window and the windows inside it: the
    // pixels the user sees.
    Raster grabWindow (unsigned long window);

    // Real pointer input through the X server (XTEST, by xdotool), in screen coordinates.
    void movePointer (int screenX, int screenY);
    void clickPointer();

    struct WindowOnScreen
    {
        unsigned long id = 0;
        Box bounds;
    };

    /** A top-level window of a host, in which it embeds a plug-in's view. */
    class HostWindow
    {
    public:
        HostWindow (int screenX, int screenY, int width, int height);
        ~HostWindow();

        HostWindow (const HostWindow&) = delete;
        HostWindow& operator= (const HostWindow&) = delete;

        unsigned long id() const noexcept { return window; }
        Raster screenshot() const { return grabWindow (window); }

        // Where the window lies on the screen.
        Box screenBounds() const;

        // Top-level windows that bypass window management and are shown: the
        // way pop-ups such as a value bubble appear on X.
        std::vector<WindowOnScreen> shownPopups() const;

    private:
        _XDisplay* display = nullptr;
        unsigned long window = 0;
    };

    bool writePpm (const Raster& raster, const std::string& path);
}
