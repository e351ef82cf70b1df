/*
 * Works with the X server named by the environment for the tests. It keeps a host window on its
 * own connection and takes screenshots through short-lived ones. It lists mapped override-redirect
 * top-level windows as popups. Pointer moves and clicks run xdotool as a child process and wait
 * for it to end. Another helper writes a raster out as binary PPM.
 */
#include "display/XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace quelvane::test
{
    namespace
    {
        // Reports the error and returns, so that X errors no longer end the process the way Xlib's
        // default handler does.
        int reportXError (Display* display, XErrorEvent* event)
        {
            char text[128] {};
            XGetErrorText (display, event->error_code, text, (int) sizeof (text));
            std::fprintf (stderr, "X error (tolerated): %s, request %d\n", text, (int) event->request_code);
            return 0;
        }

        // Taken by value so "xdotool" can be put in front as argv[0`]; the char pointers stay
        // valid because `arguments` outlives the spawn.
        void runXdotool (std::vector<std::string> arguments)
        {
            arguments.insert (arguments.begin(), "xdotool");
            std::vector<char*> argv;

            for (auto& a : arguments)
                argv.push_back (a.data());

            argv.push_back (nullptr);

            pid_t pid = 0;

            // The caller waits until xdotool has moved or clicked; its exit status is ignored, and
            // a failed spawn only prints a message.
            if (posix_spawnp (&pid, "xdotool", nullptr, nullptr, argv.data(), environ) == 0)
                waitpid (pid, nullptr, 0);
            else
                std::fprintf (stderr, "could not run xdotool\n");
        }
    }

    void tolerateXErrors()
    {
        // The handler is process-wide, so it covers every connection, the plug-in's included.
        XSetErrorHandler (reportXError);
    }

    Raster grabWindow (unsigned long window)
    {
        // A separate connection, closed on every return; no display or a vanished window gives an
        // empty raster.
        const std::unique_ptr<Display, int (*) (Display*)> display { XOpenDisplay (nullptr), XCloseDisplay };
        Raster result;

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

    void movePointer (int screenX, int screenY)
    {
        runXdotool ({ "mousemove", std::to_string (screenX), std::to_string (screenY) });
    }

    void clickPointer()
    {
        runXdotool ({ "click", "1" });
    }

    //==============================================================================
    HostWindow::HostWindow (int screenX, int screenY, int width, int height)
        : display (XOpenDisplay (nullptr))
    {
        // Without a display nothing is created, and the destructor and queries return early or
        // empty.
        if (display == nullptr)
            return;

        const auto screen = DefaultScreen (display);
        window = XCreateSimpleWindow (display, RootWindow (display, screen), screenX, screenY,
                                      (unsigned) width, (unsigned) height, 0,
                                      BlackPixel (display, screen), BlackPixel (display, screen));
        XStoreName (display, window, "Quelvane test host");
        XMapWindow (display, window);
        // Waits until the server has handled the create and map requests before the window is
        // used.
        XSync (display, False);
    }

    HostWindow::~HostWindow()
    {
        if (display == nullptr)
            return;

        if (window != 0)
            XDestroyWindow (display, window);

        XCloseDisplay (display);
    }

    Box HostWindow::screenBounds() const
    {
        XWindowAttributes attributes {};

        if (display == nullptr || XGetWindowAttributes (display, window, &attributes) == 0)
            return {};

        int x = 0, y = 0;
        ::Window child = 0;
        // Translates the window's own origin into root coordinates, which gives its position on
        // screen wherever a window manager has put it.
        XTranslateCoordinates (display, window, attributes.root, 0, 0, &x, &y, &child);
        return { x, y, attributes.width, attributes.height };
    }

    std::vector<WindowOnScreen> HostWindow::shownPopups() const
    {
        std::vector<WindowOnScreen> result;

        if (display == nullptr)
            return result;

        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        // Only direct children of the root are examined; the mapped ones that bypass the window
        // manager are taken as popups.
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return result;

        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.override_redirect == True && attributes.map_state == IsViewable)
            {
                result.push_back ({ children[i], { attributes.x, attributes.y, attributes.width, attributes.height } });
            }
        }

        // The child list belongs to Xlib and is freed here.
        if (children != nullptr)
            XFree (children);

        return result;
    }

    //==============================================================================
    bool writePpm (const Raster& raster, const std::string& path)
    {
        // A binary P6 header followed by three bytes per pixel with alpha dropped; false if the
        // file could not be opened or a write failed.
        std::ofstream out (path, std::ios::binary);
        out << "P6\n"
            << raster.width << ' ' << raster.height << "\n255\n";

        for (const auto p : raster.argb)
        {
            const char rgb[] { (char) ((p >> 16) & 0xff), (char) ((p >> 8) & 0xff), (char) (p & 0xff) };
            out.write (rgb, 3);
        }

        return out.good();
    }
}
