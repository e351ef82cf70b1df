#include "editor/QuelvaneEditor.h"

#include "processor/ParameterIds.h"
#include "processor/QuelvaneProcessor.h"

#include <BinaryData.h>

QuelvaneEditor::QuelvaneEditor (QuelvaneProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      amountAttachment (owner.apvts, ParameterIds::amount.getParamID(), knob),
      bypassAttachment (owner.apvts, ParameterIds::bypass.getParamID(), bypassButton)
{
    activeFaceplate = juce::ImageCache::getFromMemory (BinaryData::faceplate_active_jpg, BinaryData::faceplate_active_jpgSize);
    bypassedFaceplate = juce::ImageCache::getFromMemory (BinaryData::faceplate_bypassed_jpg, BinaryData::faceplate_bypassed_jpgSize);

    knob.setLookAndFeel (&popupLookAndFeel);

    // The attachment made the parameter's default the double-click value; this
    // pins it to zero and lets an Alt-click return there too.
    knob.setDoubleClickReturnValue (true, 0.0);
    addAndMakeVisible (knob);

    // The picture shows the button's toggle state, so every change of the
    // button's state redraws the window. Host changes of the parameter come
    // this way as well, through the attachment.
    bypassButton.onStateChange = [this] { repaint(); };
    addAndMakeVisible (bypassButton);

    setSize (520, 646);
}

QuelvaneEditor::~QuelvaneEditor()
{
    // The knob must not refer to the look-and-feel after it has gone.
    knob.setLookAndFeel (nullptr);
}

void QuelvaneEditor::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // The pictures carry twice the window's resolution and are shrunk to fit.
    const auto& faceplate = bypassButton.getToggleState() ? bypassedFaceplate : activeFaceplate;
    g.drawImage (faceplate, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void QuelvaneEditor::resized()
{
    // Measured on the pictures: the knob's square takes in the whole well, the
    // button's the pictured cap with its shadow and legend.
    const auto square = [] (float x, float y, float side) {
        const auto size = juce::roundToInt (side);
        return juce::Rectangle<int> (juce::roundToInt (x), juce::roundToInt (y), size, size);
    };

    knob.setBounds (square (149.971f, 213.009f, 217.257f));
    bypassButton.setBounds (square (231.002f, 501.509f, 71.864f));
}
