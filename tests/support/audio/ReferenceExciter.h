#pragma once

// The plug-in's exciter written out once more, step for step: the same
// framework objects, the same constants and the same arithmetic, driven one
// call at a time in the order the plug-in makes them, so that its output is
// the plug-in's bit for bit. It is no independent check of the algorithm:
// it follows the plug-in's steps one for one, so it would share a mistake in
// them. What the tests that compare against it guard against is any change
// of the output, bit for bit: a reordered operation, a changed constant, a
// glide or block boundary handled differently. That the steps do what the
// exciter must is shown by the known-answer tests, which measure tones. In
// the benchmarks it is the cost floor the plug-in must stay near.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

namespace quelvane::test
{

    // The plug-in's oversampler: two channels, one stage of 2x, the polyphase
    // IIR half-band filters at their steepest, and a fractional latency.
    inline juce::dsp::Oversampling<float> makeOversampler()
    {
        constexpr size_t numChannels = 2;
        constexpr size_t numStages = 1;
        constexpr auto filterType = juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR;
        constexpr bool steepestFilters = true;
        constexpr bool integerLatency = false;

        return juce::dsp::Oversampling<float> { numChannels, numStages, filterType, steepestFilters, integerLatency };
    }

    // Control quantities for one block, derived from the raw amount (0..100 %).
    struct ExciterTargets
    {
        float cutoffHz, driveGain, mixAmount, outputGain;

        static ExciterTargets from (float rawAmountPercent, bool bypassed) noexcept
        {
            const auto scaled = rawAmountPercent * 0.01f;
            const auto b = scaled < 0.0f ? 0.0f : (scaled > 1.0f ? 1.0f : scaled);

            return { powf (0.35555556f, b) * 4500.0f,
                     powf (10.0f, (b * 12.0f) * 0.05f),
                     bypassed ? 0.0f : powf (b, 1.4f) * 0.9f,
                     bypassed ? 1.0f : powf (10.0f, (b + b) * 0.05f) };
        }
    };

    class ReferenceExciter
    {
    public:
        void prepare (double sampleRate, int maxBlockFrames, float rawAmountPercent, bool bypassed)
        {
            oversampler.reset();
            oversampler.initProcessing (static_cast<size_t> (maxBlockFrames));

            const auto factor = oversampler.getOversamplingFactor();
            const auto oversampledRate = sampleRate * static_cast<double> (factor);
            filter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
            filter.prepare ({ oversampledRate, static_cast<juce::uint32> (static_cast<size_t> (maxBlockFrames) * factor),
                              static_cast<juce::uint32> (oversampler.numChannels) });
            filter.setResonance (0.6f);

            for (auto& s : smoothers)
                s.reset (oversampledRate, 0.05);

            setTargets (rawAmountPercent, bypassed);

            for (auto& s : smoothers)
                s.setCurrentAndTargetValue (s.getTargetValue());

            filter.setCutoffFrequency (smoothers[cutoff].getCurrentValue());
        }

        // One host block, which must fit the prepared size.
        void process (juce::AudioBuffer<float>& buffer, float rawAmountPercent, bool bypassed) noexcept
        {
            const juce::ScopedNoDenormals noDenormals;

            setTargets (rawAmountPercent, bypassed);

            // An empty block only sets the targets; the framework's blocks
            // refuse to hand out pointers into no samples.
            if (buffer.getNumSamples() == 0)
                return;

            juce::dsp::AudioBlock<float> host (buffer);
            auto up = oversampler.processSamplesUp (host);

            for (size_t i = 0; i < up.getNumSamples(); ++i)
            {
                const auto c = smoothers[cutoff].getNextValue();
                const auto drive = smoothers[driveGain].getNextValue();
                const auto mix = smoothers[mixAmount].getNextValue();
                const auto gain = smoothers[outputGain].getNextValue();
                filter.setCutoffFrequency (c);

                for (size_t ch = 0; ch < up.getNumChannels(); ++ch)
                {
                    const auto x = up.getSample (static_cast<int> (ch), static_cast<int> (i));
                    const auto y = filter.processSample (static_cast<int> (ch), x);
                    const auto t = y * drive;
                    auto s = tanhf (t) / drive;
                    s = s * mix;
                    s = s + x;
                    up.setSample (static_cast<int> (ch), static_cast<int> (i), s * gain);
                }
            }

            oversampler.processSamplesDown (host);
        }

    private:
        enum Quantity
        {
            cutoff,
            driveGain,
            mixAmount,
            outputGain
        };

        void setTargets (float rawAmountPercent, bool bypassed) noexcept
        {
            const auto t = ExciterTargets::from (rawAmountPercent, bypassed);
            smoothers[cutoff].setTargetValue (t.cutoffHz);
            smoothers[driveGain].setTargetValue (t.driveGain);
            smoothers[mixAmount].setTargetValue (t.mixAmount);
            smoothers[outputGain].setTargetValue (t.outputGain);
        }

        juce::dsp::Oversampling<float> oversampler = makeOversampler();
        juce::dsp::StateVariableTPTFilter<float> filter;
        std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, 4> smoothers;
    };

    // The up- and down-sampling filters alone: what the exciter must reduce to at 0 %.
    class ReferenceOversampler
    {
    public:
        explicit ReferenceOversampler (int maxBlockFrames)
        {
            oversampler.initProcessing (static_cast<size_t> (maxBlockFrames));
        }

        void process (juce::AudioBuffer<float>& buffer) noexcept
        {
            const juce::ScopedNoDenormals noDenormals;
            juce::dsp::AudioBlock<float> host (buffer);
            oversampler.processSamplesUp (host);
            oversampler.processSamplesDown (host);
        }

        int roundedLatency() const noexcept { return static_cast<int> (roundf (oversampler.getLatencyInSamples())); }

    private:
        juce::dsp::Oversampling<float> oversampler = makeOversampler();
    };

}
