// A picture that does not decode leaves its part of the window unpainted,
// silently, while the controls keep working. The test main fails any test
// during which the framework asserts.

#include "EditorTestSupport.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

using namespace quelvane::test;

namespace
{
    // Holds a reference to one of BinaryData's pointers, so assigning to pointer changes where the
    // editor reads that picture from; size is the byte count the build embedded, and file is the
    // name under QUELVANE_RESOURCES_DIR.
    struct Resource
    {
        const char*& pointer;
        int size;
        const char* file;
    };

    // The real file bytes and, at a different address so that the image cache
    // cannot confuse them, the same number of bytes that are no picture at all.
    struct Contents
    {
        juce::MemoryBlock real, broken;
    };

    class MissingPicture : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // Index i means the same picture in resources, contents and the decodes array of use:
            // 0 the active faceplate, 1 the bypassed one, 2 the knob strip.
            for (size_t i = 0; i < std::size (resources); ++i)
            {
                const auto file = juce::File (QUELVANE_RESOURCES_DIR).getChildFile (resources[i].file);
                file.loadFileAsData (contents[i].real);
                // A zero-filled block exactly as long as the embedded picture, so the editor reads
                // the same number of bytes whichever block it is given.
                contents[i].broken.setSize ((size_t) resources[i].size, true);

                // The editor reads as many bytes as the build embedded.
                filesMatchBuild = filesMatchBuild && contents[i].real.getSize() == (size_t) resources[i].size;
                // Truncated or zero-padded to the embedded size, so the editor never reads past
                // the end of the block.
                contents[i].real.setSize ((size_t) resources[i].size, true);
            }
        }

        // Each flag chooses real or broken bytes for one picture. A mismatch between files and
        // build fails every test that calls this, not just the first, and the false result stops
        // that test's case loop.
        static bool use (bool activeDecodes, bool bypassedDecodes, bool stripDecodes)
        {
            // Drops cached images that no earlier case's editor still holds, so each case starts
            // from the bytes it chose.
            juce::ImageCache::releaseUnusedImages();
            const bool decodes[] { activeDecodes, bypassedDecodes, stripDecodes };

            for (size_t i = 0; i < std::size (resources); ++i)
            {
                const auto& block = decodes[i] ? contents[i].real : contents[i].broken;
                resources[i].pointer = static_cast<const char*> (block.getData());
            }

            if (! filesMatchBuild)
                ADD_FAILURE() << "the pictures in " << QUELVANE_RESOURCES_DIR << " differ from the embedded ones: rebuild";

            return filesMatchBuild;
        }

        static inline Resource resources[] {
            { BinaryData::faceplate_active_jpg, BinaryData::faceplate_active_jpgSize, "faceplate_active.jpg" },
            { BinaryData::faceplate_bypassed_jpg, BinaryData::faceplate_bypassed_jpgSize, "faceplate_bypassed.jpg" },
            { BinaryData::knob_strip_jpg, BinaryData::knob_strip_jpgSize, "knob_strip.jpg" },
        };

        // Three entries, one per entry of resources; SetUpTestSuite fills them once for the whole
        // suite.
        static inline Contents contents[3];
        static inline bool filesMatchBuild = true;
    };
}

TEST_F (MissingPicture, LeavesItsAreaUnpaintedInTheStateThatShowsIt)
{
    struct Case
    {
        const char* name;
        bool activeDecodes, bypassedDecodes, stripDecodes;
        bool bypassed;
        bool faceplateShown, frameShown;
    };

    // Fields in order: which pictures decode, whether the editor starts bypassed, then what should
    // show. In "active faceplate, bypassed" the broken active faceplate is never drawn, so the
    // bypassed faceplate and the frame both show.
    const Case cases[] {
        { "strip", true, true, false, false, true, false },
        { "active faceplate", false, true, true, false, false, true },
        { "active faceplate, bypassed", false, true, true, true, true, true },
        { "bypassed faceplate", true, false, true, true, false, true },
        { "all three", false, false, false, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (use (c.activeDecodes, c.bypassedDecodes, c.stripDecodes));

        EditorFixture f { 100.0f, c.bypassed };
        const auto shown = f.snapshot();
        // The yardstick is decoded from the files, apart from the stand-ins,
        // so whichever of them hold broken bytes cannot spoil it.
        const auto& faceplate = c.bypassed ? picturesFromFiles().bypassed : picturesFromFiles().active;

        const auto expectClose = [] (Difference d, const char* what) {
            EXPECT_LT (d.mean, 3.0) << what;
            EXPECT_EQ (d.stronglyDiffering, 0) << what;
        };

        // Without a faceplate, everything outside the knob must be fully unpainted.
        if (c.faceplateShown)
            expectClose (compareWithFaceplate (shown, Window::bounds, faceplate, Window::knob), "faceplate");
        else
            EXPECT_EQ (countVisiblePixels (shown, Window::bounds, Window::knob), 0);

        // Inside the knob: the frame if the strip decodes; if it does not, the faceplate shows
        // through where it decodes, and otherwise nothing shows.
        if (c.frameShown)
            expectClose (compareWithFrame (shown, picturesFromFiles().strip, 127), "frame");
        else if (c.faceplateShown)
            expectClose (compareWithFaceplate (shown, Window::knob, faceplate), "the faceplate through the knob");
        else
            EXPECT_EQ (countVisiblePixels (shown, Window::knob), 0);
    }
}

TEST_F (MissingPicture, LeavesTheControlsWorking)
{
    // Every picture is broken, so whatever works below works without any picture.
    ASSERT_TRUE (use (false, false, false));

    EditorFixture f { 60.0f, false };
    ASSERT_NE (f.knob, nullptr);
    f.show();

    f.moveTo (centreOf (Window::knob));
    f.moveTo (centreOf (Window::knob) + juce::Point<int> (2, 2));
    // Hovering still brings up the value popup.
    EXPECT_NE (f.knob->getCurrentPopupDisplay(), nullptr);

    f.click (centreOf (Window::button));
    pump();
    EXPECT_EQ (f.parameter ("bypass"), 1.0f);

    // An alt-click on the knob returns amount from 60 to 0.
    f.click (centreOf (Window::knob), juce::ModifierKeys::altModifier);
    pump();
    EXPECT_EQ (f.parameter ("amount"), 0.0f);

    // Even after the clicks and hovering, nothing has been painted.
    EXPECT_EQ (countVisiblePixels (f.snapshot(), Window::bounds), 0);
}
