/*
 * Provides the helpers the editor tests share: turning images into ARGB rasters, running the
 * message loop for a while, logging what the parameters report, and a fixture that builds a
 * processor with its editor, shows it on the X display and feeds it mouse events through the
 * window's peer. The fixture sets parameters before opening the editor, so the first paint already
 * reflects them. show must come before any mouse call, because sendMouse needs the peer that
 * addToDesktop creates. pump is what lets queued repaints and parameter updates land before a
 * screenshot or a check.
 */
#include "EditorTestSupport.h"
#include "display/XDisplay.h"

#include <gtest/gtest.h>

// The framework compiles its timed dispatch loop only where modal loops are
// allowed, which they are not in a plug-in; its run-loop step is still there.
namespace juce::detail
{
    // pump treats a false return from this run-loop step as an empty queue and sleeps a
    // millisecond before it tries again.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace quelvane::test
{
    Raster toRaster (const juce::Image& image)
    {
        // Pixels are read top to bottom and left to right, so entry y * width + x holds pixel (x,
        // y); a 520 × 646 editor gives 335,920 entries, reserved up front.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        Raster raster { image.getWidth(), image.getHeight(), {} };
        raster.argb.reserve ((size_t) raster.width * (size_t) raster.height);

        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x)
                raster.argb.push_back (pixels.getPixelColour (x, y).getARGB());

        return raster;
    }

    void pump (int milliseconds)
    {
        // Only the message thread may dispatch its queue; jassert checks this only in debug
        // builds.
        jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        // The do/while dispatches at least once, so even pump (0) handles one pending message.
        do
        {
            // An empty queue costs a 1 ms sleep rather than a busy spin, so timers and repaints
            // are serviced at about millisecond steps until the deadline.
            if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
        while (juce::Time::getMillisecondCounter() < end);
    }

    //==============================================================================
    ParameterLog::ParameterLog (juce::AudioProcessor& p) : processor (p)
    {
        // Listens to every parameter the processor has; the destructor removes itself from the
        // same list, which must not change in between.
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ParameterLog::~ParameterLog()
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    std::vector<std::string> ParameterLog::take()
    {
        // Callbacks can arrive on whichever thread changed the parameter, such as the automation
        // test's host thread, so events are guarded; take returns what has accumulated and leaves
        // the log empty.
        const std::lock_guard lock { mutex };
        return std::exchange (events, {});
    }

    std::string ParameterLog::idOf (int index) const
    {
        // Parameters with an ID are logged by it, as in "value amount 0.5000"; any other falls
        // back to "#" and its index.
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->paramID.toStdString();

        return ("#" + juce::String (index)).toStdString();
    }

    void ParameterLog::parameterValueChanged (int index, float newValue)
    {
        // The ID is found before locking, so the lock covers only the push; the value is the
        // normalised one to four places, so amount 50 logs as 0.5000.
        const auto id = idOf (index);
        const std::lock_guard lock { mutex };
        events.push_back ("value " + id + " " + juce::String (newValue, 4).toStdString());
    }

    void ParameterLog::parameterGestureChanged (int index, bool gestureIsStarting)
    {
        const auto id = idOf (index);
        const std::lock_guard lock { mutex };
        events.push_back ((gestureIsStarting ? "begin " : "end ") + id);
    }

    //==============================================================================
    EditorFixture::EditorFixture (float initialAmount, bool initialBypass)
    {
        // Both values are set before the editor exists, so it is built from them, as after a host
        // restores state; callers pass plain values such as 40.0f, which setParameter converts to
        // 0..1.
        setParameter ("amount", initialAmount);
        setParameter ("bypass", initialBypass ? 1.0f : 0.0f);
        editor = openEditor (processor);

        if (editor != nullptr)
        {
            // findChild looks only at direct children and takes the first match; if the editor was
            // not made, knob and button stay null, which tests guard with ASSERT_NE.
            knob = findChild<FilmstripKnob> (*editor);
            button = findChild<PanelButton> (*editor);
        }
    }

    EditorFixture::~EditorFixture()
    {
        // The editor goes first, through EditorCloser so the processor is told, then a short pump
        // handles what its teardown posted before the processor is destroyed with the remaining
        // members.
        editor.reset();
        pump (10);
    }

    void EditorFixture::setParameter (const juce::String& id, float value)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float EditorFixture::parameter (const juce::String& id) const
    {
        // Reads the plain value, in the same units setParameter takes, so tests can compare with
        // 40.0f directly.
        return processor.apvts.getRawParameterValue (id)->load();
    }

    bool EditorFixture::hasEditor() const
    {
        // ADD_FAILURE is non-fatal, so callers return an empty Raster or do nothing and the test
        // still reports its other checks.
        if (editor == nullptr)
            ADD_FAILURE() << "the processor made no editor";

        return editor != nullptr;
    }

    Raster EditorFixture::snapshot()
    {
        if (! hasEditor())
            return {};

        return toRaster (editor->createComponentSnapshot (editor->getLocalBounds()));
    }

    Raster EditorFixture::screenshot()
    {
        // Pumping first lets the repaints earlier events asked for reach the X server before the
        // grab; with no peer, window handle 0 is passed.
        pump (100);

        if (! hasEditor())
            return {};

        auto* peer = editor->getPeer();
        return grabWindow (peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0);
    }

    void EditorFixture::show (juce::Point<int> topLeft)
    {
        if (! hasEditor())
            return;

        tolerateXErrors();

        // Out of the way, so that the window does not open under the pointer.
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        // The pointer is parked on the screen's last pixel before the window appears, so showing
        // it causes no hover.
        juce::Desktop::setMousePosition (screen.getBottomRight() - juce::Point<int> (1, 1));
        editor->setTopLeftPosition (topLeft);
        editor->addToDesktop (0);
        editor->setVisible (true);
        // Gives the window its mapping and first paint before tests click or grab it.
        pump (100);
    }

    void EditorFixture::moveTo (juce::Point<int> windowPoint)
    {
        sendMouse (windowPoint, {});
    }

    void EditorFixture::click (juce::Point<int> windowPoint, juce::ModifierKeys modifiers)
    {
        // A click is three events at one point: a move without buttons, a press with the left
        // button flag, and a release carrying the same modifiers without it.
        sendMouse (windowPoint, modifiers);
        sendMouse (windowPoint, modifiers.withFlags (juce::ModifierKeys::leftButtonModifier));
        sendMouse (windowPoint, modifiers);
    }

    void EditorFixture::doubleClick (juce::Point<int> windowPoint)
    {
        // Six events, each 20 ms later in event time than the last, so the second press counts as
        // a double-click.
        click (windowPoint);
        click (windowPoint);
    }

    void EditorFixture::sendMouse (juce::Point<int> windowPoint, juce::ModifierKeys modifiers)
    {
        if (! hasEditor())
            return;

        auto* peer = editor->getPeer();
        // ASSERT_NE in a void function returns from sendMouse only; the test goes on.
        ASSERT_NE (peer, nullptr) << "the window must be shown first";

        // The framework asks the X server where the pointer is (hovering) and
        // takes the keyboard modifiers from its own record of the last X event,
        // so both are brought in line with the event first.
        juce::Desktop::setMousePosition (editor->localPointToGlobal (windowPoint));
        // Buttons are stripped because this records keyboard state; it is cleared after the event
        // so an alt-click's alt key does not carry over to later events.
        juce::ModifierKeys::currentModifiers = modifiers.withoutMouseButtons();

        // Close together in time, so that two clicks count as a double-click.
        eventTime += 20;
        // The event goes to the peer directly with window-relative coordinates, not through the X
        // server.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                windowPoint.toFloat(),
                                modifiers,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                eventTime);

        juce::ModifierKeys::currentModifiers = {};
    }
}
