#pragma once

// The processor in-process, driven the way the framework's plug-in client
// drives it: parameters set through the parameter tree, then prepared, then
// fed buffers.

#include "processor/QuelvaneProcessor.h"

namespace quelvane::test
{
    class ProcessorDriver
    {
    public:
        explicit ProcessorDriver (int numChannels)
        {
            if (numChannels == 1)
            {
                juce::AudioProcessor::BusesLayout mono;
                mono.inputBuses.add (juce::AudioChannelSet::mono());
                mono.outputBuses.add (juce::AudioChannelSet::mono());
                processor.setBusesLayout (mono);
            }
        }

        void setParameters (float amountPercent, bool bypassed)
        {
            auto* amount = processor.apvts.getParameter ("amount");
            amount->setValueNotifyingHost (amount->convertTo0to1 (amountPercent));
            processor.apvts.getParameter ("bypass")->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        }

        // What the audio thread reads: the raw value after the range has snapped it.
        float rawAmount() const { return processor.apvts.getRawParameterValue ("amount")->load(); }
        bool bypassed() const { return processor.apvts.getRawParameterValue ("bypass")->load() >= 0.5f; }

        void prepare (double sampleRate, int maxBlockFrames)
        {
            processor.setRateAndBufferSizeDetails (sampleRate, maxBlockFrames);
            processor.prepareToPlay (sampleRate, maxBlockFrames);
        }

        void process (juce::AudioBuffer<float>& buffer) { processor.processBlock (buffer, midi); }

        QuelvaneProcessor processor;

    private:
        juce::MidiBuffer midi;
    };
}
