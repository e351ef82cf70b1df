#pragma once

// Shared pieces of the editor tests: the pictures decoded afresh from the
// embedded data (never through the image cache the editor uses), pixel
// comparisons that allow for resampling, an editor shown on the X display
// with pointer input fed through its window, and a log of what reaches the
// host from the parameters.

#include "PixelComparison.h"
#include "WindowGeometry.h"

#include "editor/FilmstripKnob.h"
#include "editor/PanelButton.h"
#include "processor/QuelvaneProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace EditorTest
{
    inline juce::Rectangle<int> toRectangle (Box b) { return { b.x, b.y, b.width, b.height }; }

    inline const juce::Rectangle<int> knobBounds = toRectangle (Window::knob);
    inline const juce::Rectangle<int> buttonBounds = toRectangle (Window::button);
    inline const juce::Rectangle<int> ledArea = toRectangle (Window::led);
    inline const juce::Rectangle<int> pushButtonArea = buttonBounds;

    inline juce::Rectangle<int> frameArea (int frame) { return toRectangle (Picture::frame (frame)); }

    struct Pictures
    {
        juce::Image active, bypassed, strip;
    };

    // Decoded without the image cache, so that a test sees what the files hold.
    const Pictures& decodedPictures();

    void pump (int milliseconds = 50);

    // How far the pixels of `area` in `shown` (leaving out `excluded`) are
    // from `pictureArea` of `picture` shrunk into `area`.
    Difference compare (const juce::Image& shown, juce::Rectangle<int> area,
                        const juce::Image& picture, juce::Rectangle<float> pictureArea,
                        juce::Rectangle<int> excluded = {});

    // The same, against the part of a faceplate that the window stretches over `area`.
    Difference compareWithFaceplate (const juce::Image& shown, juce::Rectangle<int> area,
                                     const juce::Image& faceplate, juce::Rectangle<int> excluded = {});

    int countVisiblePixels (const juce::Image& shown, juce::Rectangle<int> area, juce::Rectangle<int> excluded = {});

    template <typename Child>
    Child* findChild (juce::Component& parent)
    {
        for (auto* c : parent.getChildren())
            if (auto* found = dynamic_cast<Child*> (c))
                return found;

        return nullptr;
    }

    // Value changes and gestures of both parameters, in arrival order, as the
    // host would hear them.
    class ParameterLog final : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit ParameterLog (juce::AudioProcessor& processor);
        ~ParameterLog() override;

        std::vector<std::string> take();

    private:
        void parameterValueChanged (int index, float newValue) override;
        void parameterGestureChanged (int index, bool gestureIsStarting) override;
        std::string idOf (int index) const;

        juce::AudioProcessor& processor;
        std::mutex mutex;
        std::vector<std::string> events;
    };

    // A processor with its editor, created as the host would create it once
    // the parameters have the given values.
    class EditorFixture
    {
    public:
        explicit EditorFixture (float initialAmount = 0.0f, bool initialBypass = false);
        ~EditorFixture();

        void setParameter (const juce::String& id, float value);
        float parameter (const juce::String& id) const;

        // The window painted afresh into an image.
        juce::Image snapshot();

        // What the X server shows of the window, as painted after the
        // repaints that the events so far have asked for.
        juce::Image screenshot();

        // Puts the window on the X display at `topLeft` (screen coordinates).
        void show (juce::Point<int> topLeft = { 60, 60 });

        // Pointer input through the window, as its X events would arrive.
        void moveTo (juce::Point<int> windowPoint);
        void click (juce::Point<int> windowPoint, juce::ModifierKeys modifiers = {});
        void doubleClick (juce::Point<int> windowPoint);

        QuelvaneProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        FilmstripKnob* knob = nullptr;
        PanelButton* button = nullptr;

    private:
        void sendMouse (juce::Point<int> windowPoint, juce::ModifierKeys modifiers);

        juce::int64 eventTime = juce::Time::currentTimeMillis();
    };
}
