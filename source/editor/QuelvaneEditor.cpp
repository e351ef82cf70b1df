#include "editor/QuelvaneEditor.h"
#include "processor/QuelvaneProcessor.h"

QuelvaneEditor::QuelvaneEditor (QuelvaneProcessor& owner)
    : juce::AudioProcessorEditor (owner)
{
    setSize (520, 646);
}

QuelvaneEditor::~QuelvaneEditor() = default;

void QuelvaneEditor::paint (juce::Graphics&) {}

void QuelvaneEditor::resized() {}
