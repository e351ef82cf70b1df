// Photographs the built module's window, active and bypassed, for the README:
//
//   QUELVANE_SCREENSHOT_DIR=<folder> WindowScreenshots
//
// writes screenshot-active.ppm and screenshot-bypassed.ppm into the folder,
// each only after the window has been checked to show what it should, so
// that a broken window never makes it into the pictures. It needs an X
// display; the bypass button is clicked with the real pointer.

#include "display/HostedEditor.h"
#include "host/ParameterIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace quelvane::test;

namespace
{
    class Screenshots : public HostedEditor
    {
    };
}

TEST_F (Screenshots, OfTheWindowActiveAndBypassed)
{
    const auto* folder = std::getenv ("QUELVANE_SCREENSHOT_DIR");
    ASSERT_NE (folder, nullptr) << "QUELVANE_SCREENSHOT_DIR names no folder for the pictures";

    // The knob a little past half-way, as it might be set in use.
    ASSERT_EQ (plugin.setParamNormalized (ParamId::amount, 0.62), Steinberg::kResultOk);

    for (const auto bypassed : { false, true })
    {
        if (bypassed)
        {
            clickButton();
            ASSERT_TRUE (frame->runUntil ([this] { return plugin.getParamNormalized (ParamId::bypass) == 1.0; }));
            pointAt (1, 1);
        }

        const auto shown = screenshot();
        expectFaceplate (shown, picturesFromFiles(), bypassed);
        expectFrame (shown, picturesFromFiles(), 79);

        if (HasFailure())
            return;

        const auto name = bypassed ? "screenshot-bypassed.ppm" : "screenshot-active.ppm";
        ASSERT_TRUE (writePpm (shown, (std::filesystem::path (folder) / name).string())) << "cannot write " << name;
    }
}
