/*
 * Runs the fixture's life cycle. SetUp checks that the knob strip decoded, lets X errors through,
 * parks the pointer and opens the view, and TearDown closes it only if the test left it open.
 * Opening asks the plug-in's controller for its editor view, hands it the host frame and attaches
 * it to the host window's X id. The host frame's run loop is then given time to turn.
 */
#include "display/HostedEditor.h"

namespace quelvane::test
{
    using namespace std::chrono_literals;

    void HostedEditor::SetUp()
    {
        // 7040 is 16 frames of 440 pixels, the width Picture::frame assumes; a strip that failed
        // to decode has width 0 and stops the test before the view opens.
        ASSERT_EQ (picturesFromFiles().strip.width, 7040);

        // A host's X error handler, and the pointer away from the window.
        tolerateXErrors();
        // Screen coordinates: the host window is created at 100,100, so (1,1) lies outside it.
        movePointer (1, 1);
        open();
    }

    void HostedEditor::TearDown()
    {
        if (view != nullptr)
            close();
    }

    void HostedEditor::open()
    {
        view = Steinberg::owned (plugin.controller().createView (Steinberg::Vst::ViewType::kEditor));
        ASSERT_NE (view, nullptr);
        ASSERT_EQ (view->setFrame (frame), Steinberg::kResultTrue);
        ASSERT_EQ (view->attached (reinterpret_cast<void*> (window.id()), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultTrue);
        // Turns the host run loop so that what attaching queued is handled before the test starts.
        frame->runFor (300ms);
    }

    void HostedEditor::close()
    {
        // The view is told it is removed while its frame is still set; the frame is cleared
        // afterwards, and the host's reference is dropped last, which also keeps TearDown from
        // closing twice.
        EXPECT_EQ (view->removed(), Steinberg::kResultTrue);
        view->setFrame (nullptr);
        view = nullptr;

        // What closing queued reaches the plug-in on this thread.
        frame->runFor (200ms);
    }

    Raster HostedEditor::screenshot()
    {
        frame->runFor (200ms);
        return window.screenshot();
    }

    void HostedEditor::pointAt (int windowX, int windowY)
    {
        // Window coordinates become screen ones by the window's current origin, so (10,10) in a
        // window at 100,100 moves the pointer to 110,110.
        const auto onScreen = window.screenBounds();
        movePointer (onScreen.x + windowX, onScreen.y + windowY);
    }

    void HostedEditor::clickButton()
    {
        pointAt (Window::button.centreX(), Window::button.centreY());
        clickPointer();
    }
}
