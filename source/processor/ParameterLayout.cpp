/*
 * Builds the host-visible parameters and decides which bus layouts are accepted: a 0 to 100 %
 * amount in 0.01 steps, starting at 0, plus a bypass switch that starts off.
 */
#include "processor/QuelvaneProcessor.h"
#include "processor/ParameterIds.h"

juce::AudioProcessorValueTreeState::ParameterLayout QuelvaneProcessor::createParameterLayout()
{
    auto amount = std::make_unique<juce::AudioParameterFloat> (
        ParameterIds::amount,
        "Amount",
        juce::NormalisableRange<float> { 0.0f, 100.0f, 0.01f },
        0.0f,
        juce::AudioParameterFloatAttributes().withLabel ("%"));

    auto bypass = std::make_unique<juce::AudioParameterBool> (ParameterIds::bypass, "Bypass", false);

    return { std::move (amount), std::move (bypass) };
}

bool QuelvaneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    // Surround and other channel sets are refused outright.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Input must match output, so mono in with stereo out is refused.
    return layouts.getMainInputChannelSet() == output;
}
