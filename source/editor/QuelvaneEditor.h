#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class QuelvaneProcessor;

class QuelvaneEditor final : public juce::AudioProcessorEditor
{
public:
    explicit QuelvaneEditor (QuelvaneProcessor& processor);
    ~QuelvaneEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelvaneEditor)
};
