#include "processor/QuelvaneProcessor.h"

#include <array>
#include <cmath>

namespace
{
    // The amount parameter holds per cent; the exciter works with 0 to 1.
    constexpr float fractionPerPercent = 0.01f;

    constexpr double glideSeconds = 0.05;
    constexpr float filterResonance = 0.6f;

    constexpr float cutoffAtZeroAmount = 4500.0f;
    constexpr float cutoffAtFullAmount = 1600.0f;

    // The quotient rounds to the single-precision number nearest 16/45: one
    // knob turn takes the cut-off from 4500 Hz to exactly 1600 Hz.
    constexpr float cutoffRatioAtFullAmount = cutoffAtFullAmount / cutoffAtZeroAmount;

    constexpr float maxDriveDecibels = 12.0f;
    constexpr float maxMix = 0.9f;
    constexpr float mixCurveExponent = 1.4f;
    constexpr float maxOutputGainDecibels = 2.0f;

    // Where the knob's cut-offs do not all fit below the oversampled Nyquist
    // frequency (host rates of 4.5 kHz and below), the filter gets at most
    // this fraction of it. Right at Nyquist the filter's poles sit on the unit
    // circle, and single-precision rounding can push them outside.
    constexpr double lowRateCutoffOverNyquist = 0.9;

    // What the exciter runs at when the host names no usable rate: zero,
    // negative or not a number. Rates beyond the ceiling are taken as the
    // ceiling, which keeps the glides' frame counts within range.
    constexpr double fallbackSampleRate = 44100.0;
    constexpr double highestSampleRate = 1.0e8;

    double usableSampleRate (double hostRate) noexcept
    {
        return hostRate > 0.0 ? juce::jmin (hostRate, highestSampleRate) : fallbackSampleRate;
    }

    // A NaN or infinity that enters the oversampler or the filter stays in
    // their state for good, so a poisoned state always shows in the last
    // frame they produce: one look per channel and slice is enough.
    bool lastFramesAreFinite (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        const auto last = block.getNumSamples() - 1;

        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            if (! std::isfinite (block.getChannelPointer (channel)[last]))
                return false;

        return true;
    }

    void silenceNonFiniteSamples (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        {
            auto* samples = block.getChannelPointer (channel);

            for (size_t i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (samples[i]))
                    samples[i] = 0.0f;
        }
    }
}

// Reads each parameter once: called once per block, and once per preparation.
void QuelvaneProcessor::updateSmoothingTargets() noexcept
{
    const auto turned = amountValue->load() * fractionPerPercent;
    const auto bypassed = bypassParameter->get();

    // How far the knob is turned, 0 to 1. Written so that a NaN lands on 0
    // instead of reaching the filter.
    const auto knob = turned > 0.0f ? (turned < 1.0f ? turned : 1.0f) : 0.0f;

    cutoffSmoothed.setTargetValue (std::pow (cutoffRatioAtFullAmount, knob) * cutoffAtZeroAmount);
    driveSmoothed.setTargetValue (juce::Decibels::decibelsToGain (knob * maxDriveDecibels));

    if (bypassed)
    {
        mixSmoothed.setTargetValue (0.0f);
        outputGainSmoothed.setTargetValue (juce::Decibels::decibelsToGain (0.0f));
    }
    else
    {
        mixSmoothed.setTargetValue (std::pow (knob, mixCurveExponent) * maxMix);
        outputGainSmoothed.setTargetValue (juce::Decibels::decibelsToGain (knob * maxOutputGainDecibels));
    }
}

void QuelvaneProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // A host that announces no block size still gets room for one frame, so
    // that the slicing in processBlock always has buffers to work in.
    preparedBlockSize = juce::jmax (1, samplesPerBlock);

    oversampling.reset();
    oversampling.initProcessing (static_cast<size_t> (preparedBlockSize));

    oversampledRate = usableSampleRate (sampleRate) * static_cast<double> (oversampling.getOversamplingFactor());

    // The filter takes cut-offs strictly below the oversampled Nyquist
    // frequency, compared in single precision. Where they all fit, the limit
    // only catches a glide's rounding past its end.
    const auto nyquist = static_cast<float> (oversampledRate * 0.5);
    highestCutoff = nyquist > cutoffAtZeroAmount ? std::nextafter (nyquist, 0.0f)
                                                 : static_cast<float> (oversampledRate * 0.5 * lowRateCutoffOverNyquist);

    highPass.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    highPass.prepare ({ oversampledRate,
                        static_cast<juce::uint32> (static_cast<size_t> (preparedBlockSize) * oversampling.getOversamplingFactor()),
                        static_cast<juce::uint32> (oversampling.numChannels) });
    highPass.setResonance (filterResonance);

    const std::array smoothers { &cutoffSmoothed, &driveSmoothed, &mixSmoothed, &outputGainSmoothed };

    for (auto* smoother : smoothers)
        smoother->reset (oversampledRate, glideSeconds);

    updateSmoothingTargets();

    // Start at the current settings instead of gliding in from wherever the
    // smoothers stood before this activation.
    for (auto* smoother : smoothers)
        smoother->setCurrentAndTargetValue (smoother->getTargetValue());

    setFilterCutoff (cutoffSmoothed.getCurrentValue());

    setLatencySamples (static_cast<int> (std::round (oversampling.getLatencyInSamples())));
}

void QuelvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    // Before the first preparation there is nothing to process with, and the
    // block passes through untouched.
    if (preparedBlockSize == 0)
        return;

    updateSmoothingTargets();

    // The oversampler carries two channels; the bus rules never give us more.
    const auto numChannels = juce::jmin (static_cast<size_t> (buffer.getNumChannels()), oversampling.numChannels);
    const auto hostBlock = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, numChannels);

    // A host that sends more frames than it announced is served in slices the
    // oversampler's buffers can hold; the parameters were read once above, so
    // the result equals that of announced-size blocks.
    const auto sliceLength = static_cast<size_t> (preparedBlockSize);

    for (size_t start = 0; start < hostBlock.getNumSamples(); start += sliceLength)
        processOversampledSlice (hostBlock.getSubBlock (start, juce::jmin (sliceLength, hostBlock.getNumSamples() - start)));
}

void QuelvaneProcessor::processOversampledSlice (juce::dsp::AudioBlock<float> hostSlice) noexcept
{
    auto oversampled = oversampling.processSamplesUp (hostSlice);

    const auto numFrames = oversampled.getNumSamples();
    const auto numChannels = oversampled.getNumChannels();

    for (size_t frame = 0; frame < numFrames; ++frame)
    {
        const auto cutoff = cutoffSmoothed.getNextValue();
        const auto drive = driveSmoothed.getNextValue();
        const auto mix = mixSmoothed.getNextValue();
        const auto gain = outputGainSmoothed.getNextValue();

        setFilterCutoff (cutoff);

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = oversampled.getChannelPointer (channel);
            const auto x = samples[frame];
            const auto y = highPass.processSample (static_cast<int> (channel), x);

            // Scaling back by the drive keeps the saturated band near its
            // original level, so the knob adds harmonics rather than loudness.
            auto s = std::tanh (y * drive) / drive;
            s = s * mix;
            s = s + x;
            samples[frame] = s * gain;
        }
    }

    const auto exciterStayedFinite = lastFramesAreFinite (oversampled);

    oversampling.processSamplesDown (hostSlice);

    // Non-finite input (an upstream glitch) would otherwise silence or blow
    // up this channel until the next preparation. The filters start afresh
    // and the slice's non-finite samples become silence, so the host is never
    // handed one; the glides carry on where they were.
    if (! (exciterStayedFinite && lastFramesAreFinite (hostSlice)))
    {
        oversampling.reset();
        highPass.reset();
        silenceNonFiniteSamples (hostSlice);
    }
}

void QuelvaneProcessor::setFilterCutoff (float cutoff) noexcept
{
    highPass.setCutoffFrequency (juce::jmin (cutoff, highestCutoff));
}
