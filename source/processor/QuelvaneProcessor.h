/*
 * Declares a mono-or-stereo audio effect whose two parameters live in the public parameter tree,
 * which the static layout function fills while the object is constructed. The audio thread reads
 * the amount through a cached raw atomic and the bypass through a cached parameter. The object
 * holds a single-stage 2x oversampler, a state-variable filter and four linearly ramped values.
 * Each preparation sets the cut-off ceiling and the block size the oversampler is sized for.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

class QuelvaneProcessor final : public juce::AudioProcessor
{
public:
    QuelvaneProcessor();
    ~QuelvaneProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Static, because the tree is built from it in the constructor's initialiser list.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Public: the test driver reaches the parameters through it by ID, and the cached pointers
    // below point into it.
    juce::AudioProcessorValueTreeState apvts;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void updateSmoothingTargets() noexcept;
    void processOversampledSlice (juce::dsp::AudioBlock<float> hostSlice) noexcept;
    void setFilterCutoff (float cutoff) noexcept;

    // Stays null until the constructor looks it up; after that the audio thread only loads it.
    std::atomic<float>* amountValue = nullptr;
    // The same object the host's bypass switch receives through getBypassParameter.
    juce::AudioParameterBool* bypassParameter = nullptr;

    // Stereo at most; one stage of 2x; the polyphase IIR half-band filters at
    // their steepest, whose latency is fractional: the host is told it rounded.
    static constexpr size_t oversampledChannels = 2;
    static constexpr size_t oversamplingStages = 1;
    static constexpr auto oversamplingFilter = juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR;
    static constexpr bool steepestOversamplingFilters = true;
    static constexpr bool integerOversamplingLatency = false;

    // Sized for two channels even when the bus is mono.
    juce::dsp::Oversampling<float> oversampling { oversampledChannels,
                                                  oversamplingStages,
                                                  oversamplingFilter,
                                                  steepestOversamplingFilters,
                                                  integerOversamplingLatency };
    juce::dsp::StateVariableTPTFilter<float> highPass;

    // Each new target restarts a full-length glide from the current value; setting the same target
    // again does not restart it.
    Smoother cutoffSmoothed;
    Smoother driveSmoothed;
    Smoother mixSmoothed;
    Smoother outputGainSmoothed;

    // 88200 is 44100 × 2, the factor of one 2x stage.
    double oversampledRate = 88200.0;

    // The highest cut-off the filter is given; set by each preparation.
    float highestCutoff = 4500.0f;

    // Host frames the oversampler's buffers hold; 0 until the first preparation.
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelvaneProcessor)
};
