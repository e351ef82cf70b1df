// The editor as a DAW on Linux meets it: through the built module's
// IPlugView, embedded in an X window of the host's, driven by the host's run
// loop and by real pointer events from the X server.

#include "display/HostedEditor.h"
#include "host/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quelvane::test;
using namespace std::chrono_literals;
using Steinberg::kResultTrue;
using Steinberg::kResultFalse;
using Edit = RecordingComponentHandler::Edit;
using EditKind = RecordingComponentHandler::EditKind;

namespace
{
    class HostedView : public HostedEditor
    {
    };
}

TEST_F (HostedView, IsAFixedSizeX11ViewThatRunsOnTheHostsLoop)
{
    EXPECT_EQ (view->isPlatformTypeSupported (Steinberg::kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ (view->canResize(), kResultFalse);

    Steinberg::ViewRect size;
    ASSERT_EQ (view->getSize (&size), kResultTrue);
    EXPECT_EQ (size.getWidth(), 520);
    EXPECT_EQ (size.getHeight(), 646);

    for (const auto& request : frame->resizeRequests())
    {
        EXPECT_EQ (request.getWidth(), 520);
        EXPECT_EQ (request.getHeight(), 646);
    }

    EXPECT_GT (frame->runLoopRequests(), 0) << "the view did not ask its frame for the run loop";
    EXPECT_GT (frame->numEventHandlers(), 0) << "the plug-in did not use the host's run loop";
}

TEST_F (HostedView, ShowsTheActiveFaceplateAndTheKnobAtZero)
{
    const auto shown = screenshot();
    ASSERT_EQ (shown.width, 520);
    ASSERT_EQ (shown.height, 646);

    expectFaceplate (shown, picturesFromFiles(), false);
    expectFrame (shown, picturesFromFiles(), 0);
}

TEST_F (HostedView, AClickOnTheButtonReachesTheHostAsOneGestureAndSwapsThePicture)
{
    const auto bypass = ParamId::bypass;
    auto& handler = plugin.componentHandler();
    handler.clear();

    const auto expectClickGives = [&] (double value, bool bypassed) {
        clickButton();
        ASSERT_TRUE (frame->runUntil ([&] { return handler.edits().size() >= 3; }));
        frame->runFor (100ms);

        EXPECT_EQ (handler.edits(), (std::vector<Edit> { { EditKind::begin, bypass, 0.0 },
                                                         { EditKind::perform, bypass, value },
                                                         { EditKind::end, bypass, 0.0 } }));
        EXPECT_EQ (plugin.getParamNormalized (bypass), value);

        const auto shown = screenshot();
        expectFaceplate (shown, picturesFromFiles(), bypassed);
        expectFrame (shown, picturesFromFiles(), 0);

        handler.clear();
    };

    expectClickGives (1.0, true);
    expectClickGives (0.0, false);
}

TEST_F (HostedView, HoveringTheKnobShowsTheValueBubbleBelowIt)
{
    const auto before = window.shownPopups();

    pointAt (Window::knob.centreX(), Window::knob.centreY());
    frame->runFor (100ms);
    pointAt (Window::knob.centreX() + 3, Window::knob.centreY() + 2);

    std::vector<WindowOnScreen> popups;
    ASSERT_TRUE (frame->runUntil ([&] { popups = window.shownPopups(); return popups.size() > before.size(); }))
        << "no bubble appeared";
    ASSERT_EQ (popups.size(), before.size() + 1);

    const auto bubble = popups.back().bounds;
    const auto onScreen = window.screenBounds();
    const auto knobBottom = onScreen.y + Window::knob.bottom();

    // The bubble's window takes in a margin around what it draws, so its
    // middle, not its top, is what must lie below the knob.
    EXPECT_GT (bubble.centreY(), knobBottom);
    EXPECT_LT (bubble.y, knobBottom + 20);
    EXPECT_NEAR (bubble.centreX(), onScreen.x + Window::knob.centreX(), 1);

    // Its fill, once painted. A hand over the knob is never quite still, and
    // each small move starts the bubble's two seconds of hovering again; on a
    // loaded machine they may still run out before the first paint, and the
    // next move then brings a new bubble, so the one looked at is the newest.
    auto nudged = false;
    const auto paintedWhileHovering = [&] {
        nudged = ! nudged;
        pointAt (Window::knob.centreX() + (nudged ? 4 : 3), Window::knob.centreY() + 2);

        const auto shown = window.shownPopups();

        if (shown.size() <= before.size())
            return false;

        const auto drawn = grabWindow (shown.back().id);
        return std::count_if (drawn.argb.begin(), drawn.argb.end(), [] (auto p) { return (p & 0xffffffu) == 0xffffe0u; }) > 200;
    };

    EXPECT_TRUE (frame->runUntil (paintedWhileHovering)) << "the bubble is not light yellow";

    pointAt (1, 1);
    EXPECT_TRUE (frame->runUntil ([&] { return window.shownPopups().size() == before.size(); }))
        << "the bubble stayed after the pointer left";
}

TEST_F (HostedView, FollowsTheHostAndComesBackTheSameWhenReopened)
{
    const auto amount = ParamId::amount;
    auto& handler = plugin.componentHandler();
    handler.clear();

    // The host moves the knob: the view follows and writes nothing back.
    ASSERT_EQ (plugin.setParamNormalized (amount, 0.5), Steinberg::kResultOk);
    const auto before = screenshot();
    expectFrame (before, picturesFromFiles(), 64);
    EXPECT_TRUE (handler.edits().empty());

    close();
    open();

    const auto after = screenshot();
    const auto difference = compare (after, Window::bounds, before, Window::bounds);
    EXPECT_EQ (difference.stronglyDiffering, 0);
    EXPECT_LT (difference.mean, 0.5);
    expectFrame (after, picturesFromFiles(), 64);
}
