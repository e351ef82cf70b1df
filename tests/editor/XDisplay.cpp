/*
 * Reads a window's pixels directly from the X server over a connection of its own, and installs an
 * Xlib error handler that reports each error on stderr and lets the process carry on.
 */
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <memory>

namespace EditorTest
{
    namespace
    {
        int reportXError (Display* display, XErrorEvent* event)
        {
            char text[128] {};
            XGetErrorText (display, event->error_code, text, (int) sizeof (text));
            std::fprintf (stderr, "X error (tolerated): %s, request %d\n", text, (int) event->request_code);
            // Xlib ignores the return value; returning lets the call that caused the error go on.
            return 0;
        }
    }

    void tolerateXErrors()
    {
        XSetErrorHandler (reportXError);
    }

    WindowPixels grabWindow (unsigned long window)
    {
        // The unique_ptr closes the connection on every return; each failure returns an empty
        // WindowPixels, with width and height zero.
        const std::unique_ptr<Display, int (*) (Display*)> display { XOpenDisplay (nullptr), XCloseDisplay };
        WindowPixels result;

        if (display == nullptr)
            return result;

        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display.get(), window, &attributes) == 0)
            return result;

        const auto destroy = [] (XImage* i) { XDestroyImage (i); };
        const std::unique_ptr<XImage, decltype (destroy)> image {
            XGetImage (display.get(), window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap),
            destroy
        };

        if (image == nullptr)
            return result;

        result.width = attributes.width;
        result.height = attributes.height;
        result.argb.reserve ((size_t) (result.width * result.height));

        for (int y = 0; y < result.height; ++y)
            for (int x = 0; x < result.width; ++x)
                result.argb.push_back (0xff000000u | (std::uint32_t) (XGetPixel (image.get(), x, y) & 0xffffffu));

        return result;
    }
}
