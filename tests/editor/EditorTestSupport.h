#pragma once

// Shared pieces of the in-process editor tests: an editor shown on the X
// display with pointer input fed through its window, and a log of what
// reaches the host from the parameters. What the window must show is checked
// against the committed pictures decoded from their files (picturesFromFiles),
// never through the image cache the editor uses.

#include "display/WindowExpectations.h"

#include "editor/FilmstripKnob.h"
#include "editor/PanelButton.h"
#include "processor/QuelvaneProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quelvane::test
{
    inline juce::Rectangle<int> toRectangle (Box b) { return { b.x, b.y, b.width, b.height }; }
    inline juce::Point<int> centreOf (Box b) { return { b.centreX(), b.centreY() }; }

    Raster toRaster (const juce::Image& image);

    void pump (int milliseconds = 50);

    // An editor held as a host's plug-in client holds it: the processor is
    // told before the editor goes.
    struct EditorCloser
    {
        void operator() (juce::AudioProcessorEditor* editor) const
        {
            editor->processor.editorBeingDeleted (editor);
            std::default_delete<juce::AudioProcessorEditor>() (editor);
        }
    };

    using OpenEditor = std::unique_ptr<juce::AudioProcessorEditor, EditorCloser>;

    inline OpenEditor openEditor (juce::AudioProcessor& processor) { return OpenEditor (processor.createEditorIfNeeded()); }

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
        Raster snapshot();

        // What the X server shows of the window, as painted after the
        // repaints that the events so far have asked for.
        Raster screenshot();

        // Puts the window on the X display at `topLeft` (screen coordinates).
        void show (juce::Point<int> topLeft = { 60, 60 });

        // Pointer input through the window, as its X events would arrive.
        void moveTo (juce::Point<int> windowPoint);
        void click (juce::Point<int> windowPoint, juce::ModifierKeys modifiers = {});
        void doubleClick (juce::Point<int> windowPoint);

        QuelvaneProcessor processor;
        OpenEditor editor;
        FilmstripKnob* knob = nullptr;
        PanelButton* button = nullptr;

    private:
        // Fails the test, instead of crashing it, when there is no editor.
        bool hasEditor() const;
        void sendMouse (juce::Point<int> windowPoint, juce::ModifierKeys modifiers);

        juce::int64 eventTime = juce::Time::currentTimeMillis();
    };
}
