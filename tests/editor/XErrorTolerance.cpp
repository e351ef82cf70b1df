// Kept apart from the framework's headers: Xlib's macros clash with its names.

#include <X11/Xlib.h>

#include <cstdio>

namespace EditorTest
{
    namespace
    {
        int reportXError (Display* display, XErrorEvent* event)
        {
            char text[128] {};
            XGetErrorText (display, event->error_code, text, (int) sizeof (text));
            std::fprintf (stderr, "X error (tolerated): %s, request %d\n", text, (int) event->request_code);
            return 0;
        }
    }

    void tolerateXErrors()
    {
        XSetErrorHandler (reportXError);
    }
}
