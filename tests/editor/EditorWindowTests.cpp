// The window as the user and the host see it: size and layout, the pictures
// it shows in each state, and how clicks and automation move its controls.

#include "EditorTestSupport.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <thread>

using namespace quelvane::test;

namespace
{
    using Log = std::vector<std::string>;

    // Shorthands that always compare against picturesFromFiles, so the expected pictures never
    // come from the cache the editor itself decodes into.
    void expectFaceplate (const Raster& shown, bool bypassed) { quelvane::test::expectFaceplate (shown, picturesFromFiles(), bypassed); }
    void expectFrame (const Raster& shown, int frame) { quelvane::test::expectFrame (shown, picturesFromFiles(), frame); }
}

TEST (EditorWindow, HasAFixedSizeAndFixedChildRectangles)
{
    EditorFixture f;
    ASSERT_NE (f.knob, nullptr);
    ASSERT_NE (f.button, nullptr);

    EXPECT_EQ (f.editor->getBounds(), toRectangle (Window::bounds));
    EXPECT_FALSE (f.editor->isResizable());

    // The rectangles belong to the pictures, not to the window's size.
    for (const auto size : { juce::Point<int> (520, 646), juce::Point<int> (800, 900), juce::Point<int> (300, 200) })
    {
        // Sizes include the window's own 520 × 646, a larger and a smaller one; the children must
        // keep the same rectangles in each, so layout does not scale with size.
        f.editor->setSize (size.x, size.y);
        EXPECT_EQ (f.knob->getBounds(), toRectangle (Window::knob));
        EXPECT_EQ (f.button->getBounds(), toRectangle (Window::button));
    }

    EXPECT_EQ (f.button->getName(), "Bypass");
    EXPECT_TRUE (f.button->getClickingTogglesState());
    EXPECT_EQ (f.button->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (f.knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (f.knob->getTextBoxPosition(), juce::Slider::NoTextBox);
}

TEST (EditorWindow, ShowsTheFaceplateOfTheBypassStateAndTheFrameOfTheAmountFromTheFirstPaint)
{
    struct Case
    {
        float amount;
        bool bypassed;
        int frame;
    };

    // 50 % maps to 63.5 of the 127 frame steps, which rounds to frame 64; 0 % and 100 % are the
    // strip's ends, 0 and 127.
    const Case cases[] { { 0.0f, false, 0 }, { 50.0f, true, 64 }, { 100.0f, false, 127 }, { 100.0f, true, 127 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("amount " + std::to_string (c.amount) + (c.bypassed ? ", bypassed" : ""));

        EditorFixture f { c.amount, c.bypassed };
        ASSERT_NE (f.button, nullptr);
        EXPECT_EQ (f.button->getToggleState(), c.bypassed);

        const auto shown = f.snapshot();
        // Every one of the 520 × 646 pixels must be opaque, so the faceplate leaves no transparent
        // gap anywhere.
        EXPECT_EQ (countVisiblePixels (shown, shown.bounds()), 520 * 646);
        expectFaceplate (shown, c.bypassed);
        expectFrame (shown, c.frame);
    }
}

TEST (EditorWindow, AutomationFromAnotherThreadMovesTheControlsWithoutWritingBack)
{
    EditorFixture f;
    ASSERT_NE (f.knob, nullptr);
    ASSERT_NE (f.button, nullptr);
    f.show();

    // Created after the fixture's initial values were set, so those never appear in the log.
    ParameterLog log { f.processor };

    // The changes come from another thread, as host automation does; joining first means both
    // value events are already logged, in call order.
    std::thread host ([&f] {
        f.setParameter ("amount", 50.0f);
        f.setParameter ("bypass", 1.0f);
    });
    host.join();

    EXPECT_EQ (log.take(), (Log { "value amount 0.5000", "value bypass 1.0000" }));

    // Whatever the editor does on the message thread to follow the parameters runs only while the
    // queue is pumped, so the controls are checked afterwards.
    pump (100);

    EXPECT_DOUBLE_EQ (f.knob->getValue(), 50.0);
    EXPECT_TRUE (f.button->getToggleState());
    // A control writing its new value back through the parameter would show here as a further
    // value event.
    EXPECT_TRUE (log.take().empty()) << "the controls echoed the change back to the host";

    const auto shown = f.screenshot();
    expectFaceplate (shown, true);
    expectFrame (shown, 64);

    // The host switching back swaps the picture again.
    std::thread ([&f] { f.setParameter ("bypass", 0.0f); }).join();
    pump (100);

    EXPECT_FALSE (f.button->getToggleState());
    EXPECT_EQ (log.take(), (Log { "value bypass 0.0000" }));
    expectFaceplate (f.screenshot(), false);
}

TEST (EditorWindow, EachClickOnTheButtonIsOneGestureAndTwoReturnToTheStart)
{
    EditorFixture f;
    ASSERT_NE (f.button, nullptr);
    f.show();

    ParameterLog log { f.processor };
    const auto centre = centreOf (Window::button);

    f.click (centre);
    pump();
    // One press and release is one gesture: begin, the single new value, end.
    EXPECT_EQ (log.take(), (Log { "begin bypass", "value bypass 1.0000", "end bypass" }));
    EXPECT_TRUE (f.button->getToggleState());
    expectFaceplate (f.screenshot(), true);

    f.click (centre);
    pump();
    EXPECT_EQ (log.take(), (Log { "begin bypass", "value bypass 0.0000", "end bypass" }));
    EXPECT_FALSE (f.button->getToggleState());
    // The second click restores the plain value 0, where the fixture started.
    EXPECT_EQ (f.parameter ("bypass"), 0.0f);
    expectFaceplate (f.screenshot(), false);
}

TEST (EditorWindow, ClicksOutsideTheControlsChangeNothing)
{
    EditorFixture f { 40.0f, false };
    f.show();
    ParameterLog log { f.processor };

    // Corners of the window, the LED, and just outside each control's square.
    for (const auto point : { juce::Point<int> (5, 5), juce::Point<int> (514, 640), centreOf (Window::led),
                              juce::Point<int> (Window::button.right() + 1, Window::button.centreY()),
                              juce::Point<int> (Window::knob.x - 2, Window::knob.centreY()) })
    {
        f.click (point);
        pump (10);
        // No gesture may start anywhere outside the controls, not even on the LED.
        EXPECT_TRUE (log.take().empty()) << point.toString();
    }

    // Exact comparison holds because nothing wrote the parameters after the fixture set them.
    EXPECT_EQ (f.parameter ("amount"), 40.0f);
    EXPECT_EQ (f.parameter ("bypass"), 0.0f);
}

TEST (EditorWindow, HoveringTheButtonShowsTheHandCursor)
{
    EditorFixture f;
    f.show();

    const auto cursorAt = [&f] (juce::Point<int> point) {
        f.moveTo (point);
        // Read from the component under the main mouse source, which follows the position moveTo
        // set.
        auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        return under != nullptr ? under->getMouseCursor() : juce::MouseCursor();
    };

    EXPECT_EQ (cursorAt (centreOf (Window::button)), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    // The button's top-left pixel already counts as inside it.
    EXPECT_EQ (cursorAt ({ Window::button.x, Window::button.y }), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_NE (cursorAt ({ 20, 20 }), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // Hovering repaints with the same picture.
    f.moveTo (centreOf (Window::button));
    pump();
    expectFaceplate (f.screenshot(), false);
}

TEST (EditorWindow, DoubleClickOrAltClickOnTheKnobReturnsAmountToZero)
{
    struct Case
    {
        const char* name;
        void (*gesture) (EditorFixture&);
    };

    const Case cases[] {
        { "double-click", [] (EditorFixture& f) { f.doubleClick (centreOf (Window::knob)); } },
        { "alt-click", [] (EditorFixture& f) { f.click (centreOf (Window::knob), juce::ModifierKeys::altModifier); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        EditorFixture f { 60.0f, false };
        f.show();
        ParameterLog log { f.processor };

        // A double-click is two clicks and may open more than one gesture, so the checks allow any
        // number of balanced begin/end pairs but exactly one write of zero, opening and closing
        // with the amount's gesture.
        c.gesture (f);
        pump();

        EXPECT_EQ (f.parameter ("amount"), 0.0f);

        const auto events = log.take();
        EXPECT_EQ (std::count (events.begin(), events.end(), "value amount 0.0000"), 1);
        EXPECT_EQ (std::count (events.begin(), events.end(), "begin amount"),
                   std::count (events.begin(), events.end(), "end amount"));
        ASSERT_FALSE (events.empty());
        EXPECT_EQ (events.front(), "begin amount");
        EXPECT_EQ (events.back(), "end amount");
        // Amount 0 shows frame 0, the strip's first.
        expectFrame (f.screenshot(), 0);
    }
}

TEST (EditorWindow, ASecondEditorSharesTheDecodedPicturesAndShowsTheSame)
{
    // Start from an empty cache, as the first editor in the process would.
    juce::ImageCache::releaseUnusedImages();

    const auto cached = [] (const char* resource) {
        // Looked up by the key the editor's cache entries use here: the address of the embedded
        // resource's bytes.
        return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) resource);
    };

    const char* resources[] { BinaryData::faceplate_active_jpg, BinaryData::faceplate_bypassed_jpg, BinaryData::knob_strip_jpg };

    // A picture still cached means something else holds it, which would offset the reference
    // counts compared below.
    for (const auto* r : resources)
        ASSERT_FALSE (cached (r).isValid()) << "another test still holds a picture";

    QuelvaneProcessor processor;
    // Normalised 0.3, so the snapshot compared at the end shows a frame other than 0.
    processor.apvts.getParameter ("amount")->setValueNotifyingHost (0.3f);

    auto first = openEditor (processor);
    ASSERT_NE (first, nullptr);
    const auto firstShown = toRaster (first->createComponentSnapshot (first->getLocalBounds()));

    std::vector<juce::Image> held;
    std::vector<int> usersWithOneEditor;

    for (const auto* r : resources)
    {
        held.push_back (cached (r));
        ASSERT_TRUE (held.back().isValid());
        // Baseline count with one editor open, this test's own held copy and whatever the cache
        // keeps.
        usersWithOneEditor.push_back (held.back().getPixelData()->getReferenceCount());
    }

    // Reopening the view: the framework allows one editor per processor.
    first.reset();
    auto second = openEditor (processor);
    ASSERT_NE (second, nullptr);

    for (size_t i = 0; i < held.size(); ++i)
    {
        // The same pixel data as before means nothing was decoded again, and an unchanged count
        // means the new editor took exactly the references the old one released.
        EXPECT_EQ (cached (resources[i]).getPixelData(), held[i].getPixelData()) << "decoded again";
        EXPECT_EQ (held[i].getPixelData()->getReferenceCount(), usersWithOneEditor[i]) << "not held by the new editor";
    }

    // A second plug-in instance's editor beside it holds the same pixels too.
    QuelvaneProcessor otherInstance;
    auto third = openEditor (otherInstance);

    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ (held[i].getPixelData()->getReferenceCount(), usersWithOneEditor[i] + 1);

    // Same processor, same amount, so the reopened editor must paint pixel for pixel what the
    // first did.
    EXPECT_EQ (toRaster (second->createComponentSnapshot (second->getLocalBounds())).argb, firstShown.argb);

    third.reset();
    second.reset();
}
