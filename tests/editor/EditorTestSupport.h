#pragma once

// Shared pieces of the editor tests: the pictures decoded afresh from the
// embedded data (never through the image cache the editor uses), pixel
// comparisons that allow for resampling, an editor shown on the X display
// with pointer input fed through its window, and a log of what reaches the
// host from the parameters.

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
    inline const juce::Rectangle<int> knobBounds { 150, 213, 217, 217 };
    inline const juce::Rectangle<int> buttonBounds { 231, 502, 72, 72 };

    // The picture's own scale for every window rectangle.
    inline const juce::Rectangle<int> faceplateArea { 0, 0, 1040, 1291 };

    // Window areas in which the two faceplates differ: the LED and the push-button.
    inline const juce::Rectangle<int> ledArea { 450, 73, 48, 48 };
    inline const juce::Rectangle<int> pushButtonArea { buttonBounds };

    juce::Rectangle<int> frameArea (int frame);

    struct Pictures
    {
        juce::Image active, bypassed, strip;
    };

    // Decoded without the image cache, so that a test sees what the files hold.
    const Pictures& decodedPictures();

    void pump (int milliseconds = 50);

    // Hosts install an Xlib error handler of their own; without one Xlib ends
    // the process at the first error. A plug-in's window causes one on a
    // display with no window manager: it sets WM_PROTOCOLS, an atom that only
    // a window manager creates.
    void tolerateXErrors();

    // How far the pixels of `area` in `shown` (leaving out `excluded`) are
    // from `pictureArea` of `picture` shrunk into `area`, each shown pixel
    // against the average of the picture pixels it covers.
    struct Difference
    {
        double mean = 0.0;      // of the colour channels, 0 to 255
        int stronglyDiffering = 0; // pixels with a channel off by more than a quarter of its range
    };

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

        juce::Image snapshot();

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
