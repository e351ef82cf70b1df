#pragma once

#include "editor/FilmstripKnob.h"
#include "editor/PanelButton.h"
#include "editor/PopupLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QuelvaneProcessor;

// The plug-in's fixed-size window: a faceplate picture for each bypass state,
// with the filmstrip knob over its well and an invisible toggle over its
// pictured push-button. After construction it reaches the processor's
// parameters only through the two attachments, and uses nothing else of it.
class QuelvaneEditor final : public juce::AudioProcessorEditor
{
public:
    explicit QuelvaneEditor (QuelvaneProcessor& owner);
    ~QuelvaneEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // Declared before the knob so that it outlives it.
    PopupLookAndFeel popupLookAndFeel;

    juce::Image activeFaceplate;
    juce::Image bypassedFaceplate;

    FilmstripKnob knob;
    PanelButton bypassButton;

    // Declared after the controls they bind, so they let go of them first.
    juce::AudioProcessorValueTreeState::SliderAttachment amountAttachment;
    juce::AudioProcessorValueTreeState::ButtonAttachment bypassAttachment;
};
