#pragma once

// The built module's editor as a DAW on Linux opens it: the IPlugView of a
// new instance embedded in an X window of the host's, driven by the host's
// run loop, and pointed at with the real pointer through the X server.

#include "display/WindowExpectations.h"
#include "display/XDisplay.h"
#include "host/HostContext.h"
#include "host/HostFrame.h"
#include "host/TestHost.h"

#include <gtest/gtest.h>

namespace quelvane::test
{
    /** A fixture whose test starts with the view open in a shown window, the
        pointer away from it; the view is closed after the test if it is open.
    */
    class HostedEditor : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        void open();
        void close();

        /** What the window shows once the run loop has had time to paint. */
        Raster screenshot();

        void pointAt (int windowX, int windowY);
        void clickButton();

        Steinberg::IPtr<HostFrame> frame = makeComObject<HostFrame>();
        PluginInstance plugin { builtModule(), makeComObject<HostContext> (frame) };
        HostWindow window { 100, 100, Window::bounds.width, Window::bounds.height };
        Steinberg::IPtr<Steinberg::IPlugView> view;
    };
}
