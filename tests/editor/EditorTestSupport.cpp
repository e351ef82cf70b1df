#include "EditorTestSupport.h"
#include "XDisplay.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>

// The framework compiles its timed dispatch loop only where modal loops are
// allowed, which they are not in a plug-in; its run-loop step is still there.
namespace juce::detail
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace EditorTest
{
    const Pictures& decodedPictures()
    {
        static const Pictures pictures {
            juce::ImageFileFormat::loadFrom (BinaryData::faceplate_active_jpg, (size_t) BinaryData::faceplate_active_jpgSize),
            juce::ImageFileFormat::loadFrom (BinaryData::faceplate_bypassed_jpg, (size_t) BinaryData::faceplate_bypassed_jpgSize),
            juce::ImageFileFormat::loadFrom (BinaryData::knob_strip_jpg, (size_t) BinaryData::knob_strip_jpgSize)
        };

        return pictures;
    }

    void pump (int milliseconds)
    {
        jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        do
        {
            if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
        while (juce::Time::getMillisecondCounter() < end);
    }

    Difference compare (const juce::Image& shown, juce::Rectangle<int> area,
                        const juce::Image& picture, juce::Rectangle<float> pictureArea,
                        juce::Rectangle<int> excluded)
    {
        const juce::Image::BitmapData shownPixels (shown, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData picturePixels (picture, juce::Image::BitmapData::readOnly);

        const auto pixelOf = [] (const juce::Image::BitmapData& data)
        {
            return [&data] (int x, int y)
            {
                const auto c = data.getPixelColour (x, y);
                return Rgb { c.getRed(), c.getGreen(), c.getBlue() };
            };
        };

        const auto box = [] (juce::Rectangle<int> r) { return Box { r.getX(), r.getY(), r.getWidth(), r.getHeight() }; };

        return compareWithPicture (box (area), box (excluded),
                                   pictureArea.getX(), pictureArea.getY(), pictureArea.getWidth(), pictureArea.getHeight(),
                                   picture.getWidth(), picture.getHeight(),
                                   pixelOf (shownPixels), pixelOf (picturePixels));
    }

    Difference compareWithFaceplate (const juce::Image& shown, juce::Rectangle<int> area,
                                     const juce::Image& faceplate, juce::Rectangle<int> excluded)
    {
        const auto scale = juce::AffineTransform::scale ((float) faceplate.getWidth() / (float) shown.getWidth(),
                                                         (float) faceplate.getHeight() / (float) shown.getHeight());
        return compare (shown, area, faceplate, area.toFloat().transformedBy (scale), excluded);
    }

    int countVisiblePixels (const juce::Image& shown, juce::Rectangle<int> area, juce::Rectangle<int> excluded)
    {
        const juce::Image::BitmapData pixels (shown, juce::Image::BitmapData::readOnly);
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! excluded.contains (x, y) && pixels.getPixelColour (x, y).getAlpha() != 0)
                    ++count;

        return count;
    }

    //==============================================================================
    ParameterLog::ParameterLog (juce::AudioProcessor& p) : processor (p)
    {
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
        const std::lock_guard lock { mutex };
        return std::exchange (events, {});
    }

    std::string ParameterLog::idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->paramID.toStdString();

        return ("#" + juce::String (index)).toStdString();
    }

    void ParameterLog::parameterValueChanged (int index, float newValue)
    {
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
        setParameter ("amount", initialAmount);
        setParameter ("bypass", initialBypass ? 1.0f : 0.0f);
        editor.reset (processor.createEditorIfNeeded());

        if (editor != nullptr)
        {
            knob = findChild<FilmstripKnob> (*editor);
            button = findChild<PanelButton> (*editor);
        }
    }

    EditorFixture::~EditorFixture()
    {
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
        return processor.apvts.getRawParameterValue (id)->load();
    }

    juce::Image EditorFixture::snapshot()
    {
        return editor->createComponentSnapshot (editor->getLocalBounds());
    }

    juce::Image EditorFixture::screenshot()
    {
        pump (100);

        auto* peer = editor->getPeer();
        const auto grabbed = grabWindow (peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0);
        juce::Image image (juce::Image::ARGB, juce::jmax (1, grabbed.width), juce::jmax (1, grabbed.height), true);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < grabbed.height; ++y)
            for (int x = 0; x < grabbed.width; ++x)
                pixels.setPixelColour (x, y, juce::Colour (grabbed.argb[(size_t) (y * grabbed.width + x)]));

        return image;
    }

    void EditorFixture::show (juce::Point<int> topLeft)
    {
        tolerateXErrors();

        // Out of the way, so that the window does not open under the pointer.
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        juce::Desktop::setMousePosition (screen.getBottomRight() - juce::Point<int> (1, 1));
        editor->setTopLeftPosition (topLeft);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (100);
    }

    void EditorFixture::moveTo (juce::Point<int> windowPoint)
    {
        sendMouse (windowPoint, {});
    }

    void EditorFixture::click (juce::Point<int> windowPoint, juce::ModifierKeys modifiers)
    {
        sendMouse (windowPoint, modifiers);
        sendMouse (windowPoint, modifiers.withFlags (juce::ModifierKeys::leftButtonModifier));
        sendMouse (windowPoint, modifiers);
    }

    void EditorFixture::doubleClick (juce::Point<int> windowPoint)
    {
        click (windowPoint);
        click (windowPoint);
    }

    void EditorFixture::sendMouse (juce::Point<int> windowPoint, juce::ModifierKeys modifiers)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr) << "the window must be shown first";

        // The framework asks the X server where the pointer is (hovering) and
        // takes the keyboard modifiers from its own record of the last X event,
        // so both are brought in line with the event first.
        juce::Desktop::setMousePosition (editor->localPointToGlobal (windowPoint));
        juce::ModifierKeys::currentModifiers = modifiers.withoutMouseButtons();

        // Close together in time, so that two clicks count as a double-click.
        eventTime += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                windowPoint.toFloat(),
                                modifiers,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                eventTime);

        juce::ModifierKeys::currentModifiers = {};
    }
}
