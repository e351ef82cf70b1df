#pragma once

// Runs programme material through the processor (in-process) and through the
// reference exciter in the same blocks with the same parameter moves, so that
// the two outputs can be compared bit for bit.

#include "BlockRunner.h"
#include "ReferenceExciter.h"
#include "processor/QuelvaneProcessor.h"

#include <algorithm>
#include <vector>

namespace quelvane::testing
{

struct ParameterMove
{
    double atSeconds;
    float amountPercent;
    bool bypassed;
};

// Parameter values before preparation, then moves applied before the first
// block that starts at or after each move's time.
struct Schedule
{
    const char* name;
    float initialAmount;
    bool initialBypass;
    std::vector<ParameterMove> moves;
};

class ProcessorUnderTest
{
public:
    explicit ProcessorUnderTest (int numChannels)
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

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    QuelvaneProcessor processor;
};

struct Outputs
{
    Channels processor, reference;
};

// Block sizes are used in turn until the signal is used up; the largest is
// announced as the maximum when both are prepared.
inline Outputs runBoth (const Channels& input, double sampleRate, const std::vector<int>& blockSizes, const Schedule& schedule)
{
    const auto numChannels = static_cast<int> (input.size());
    const auto numFrames = static_cast<int> (input.front().size());
    const auto maxBlock = std::max (1, *std::max_element (blockSizes.begin(), blockSizes.end()));

    ProcessorUnderTest dut { numChannels };
    ReferenceExciter reference;

    dut.setParameters (schedule.initialAmount, schedule.initialBypass);
    dut.prepare (sampleRate, maxBlock);
    reference.prepare (sampleRate, maxBlock, dut.rawAmount(), dut.bypassed());

    Outputs out { input, input };
    auto nextMove = schedule.moves.begin();
    size_t blockIndex = 0;

    for (int start = 0; start < numFrames; ++blockIndex)
    {
        const auto length = std::min (blockSizes[blockIndex % blockSizes.size()], numFrames - start);

        for (; nextMove != schedule.moves.end() && nextMove->atSeconds * sampleRate <= start; ++nextMove)
            dut.setParameters (nextMove->amountPercent, nextMove->bypassed);

        auto buffer = bufferFrom (input, start, length);
        dut.process (buffer);
        copyInto (out.processor, buffer, start);

        auto expected = bufferFrom (input, start, length);
        reference.process (expected, dut.rawAmount(), dut.bypassed());
        copyInto (out.reference, expected, start);

        start += length;
    }

    return out;
}

}
