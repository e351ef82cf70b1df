/*
 * Decodes the three reference pictures once and builds the tests' expectations on compare.
 * Faceplate checks stretch the faceplate over the window by the ratio of their sizes. Knob checks
 * map the knob's square onto one 440-pixel frame of the strip. Each expectation requires the right
 * picture to match closely and a wrong one to differ clearly, so a blurred or blank window cannot
 * pass both.
 */
#include "display/WindowExpectations.h"
#include "display/JpegFile.h"

#include <gtest/gtest.h>

#include <string>

namespace quelvane::test
{
    const Pictures& picturesFromFiles()
    {
        const auto decode = [] (const char* name) { return decodeJpeg (std::string (QUELVANE_RESOURCES_DIR) + "/" + name); };
        // A function-local static: decoded on the first call and shared afterwards, so a file that
        // failed to open stays an empty raster for the whole run.
        static const Pictures pictures { decode ("faceplate_active.jpg"), decode ("faceplate_bypassed.jpg"), decode ("knob_strip.jpg") };
        return pictures;
    }

    Difference compareWithFaceplate (const Raster& shown, Box area, const Raster& faceplate, Box excluded)
    {
        // A faceplate 1040 pixels wide would give 2.0, so window x 450 maps to picture x 900.
        const auto scaleX = (double) faceplate.width / Window::bounds.width;
        const auto scaleY = (double) faceplate.height / Window::bounds.height;
        return compare (shown, area, faceplate, { area.x * scaleX, area.y * scaleY, area.width * scaleX, area.height * scaleY }, excluded);
    }

    Difference compareWithFrame (const Raster& shown, const Raster& strip, int frame)
    {
        // Frame 17 is the square at (440, 440) of the strip, the second column of the second row.
        return compare (shown, Window::knob, strip, Picture::frame (frame));
    }

    void expectFaceplate (const Raster& shown, const Pictures& pictures, bool bypassed)
    {
        const auto& right = bypassed ? pictures.bypassed : pictures.active;
        const auto& wrong = bypassed ? pictures.active : pictures.bypassed;

        // The knob is left out here because expectFrame checks it against the strip.
        const auto outsideKnob = compareWithFaceplate (shown, Window::bounds, right, Window::knob);
        EXPECT_LT (outsideKnob.mean, 2.0);
        EXPECT_EQ (outsideKnob.stronglyDiffering, 0);

        // Each of the two areas must show more than 50 pixels strongly unlike the other faceplate.
        // This rules out a window that matches both faceplates loosely.
        for (const auto area : { Window::led, Window::button })
            EXPECT_GT (compareWithFaceplate (shown, area, wrong).stronglyDiffering, 50) << "the other faceplate's LED or button";
    }

    void expectFrame (const Raster& shown, const Pictures& pictures, int frame)
    {
        const auto right = compareWithFrame (shown, pictures.strip, frame);
        EXPECT_LT (right.mean, 3.0) << "frame " << frame;
        EXPECT_EQ (right.stronglyDiffering, 0) << "frame " << frame;

        // Frame 0 checks frames 1 and 64, since −1 is skipped; frame 100 checks 99, 101 and 36.
        for (const auto other : { frame - 1, frame + 1, (frame + 64) % 128 })
        {
            if (other >= 0 && other < 128)
            {
                EXPECT_GT (compareWithFrame (shown, pictures.strip, other).stronglyDiffering, 10)
                    << "frame " << frame << " against " << other;
            }
        }
    }
}
