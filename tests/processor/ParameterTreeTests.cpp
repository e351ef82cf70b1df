// The framework's parameter tree, as the processor's state object keeps it.
// Its timer writes parameter values into the tree on the message thread from
// the moment the object exists, before the parameters are added and the
// state is set; in a plug-in that thread need not be the one that creates
// the instance.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    class BareProcessor final : public juce::AudioProcessor
    {
    public:
        const juce::String getName() const override { return "Bare"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using juce::AudioProcessor::processBlock;
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    std::unique_ptr<juce::RangedAudioParameter> percentParameter (const juce::String& id)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id, juce::NormalisableRange<float> (0.0f, 100.0f), 25.0f);
    }

    // The state object's timer runs every 100 ms at first. Waiting past that
    // and then calling the due timers puts its first flush exactly here.
    void runTheFlushTimerOnce()
    {
        juce::Thread::sleep (150);
        juce::Timer::callPendingTimersSynchronously();
    }
}

// The flush writes a parameter's value only when it changed since the last
// one. A flush that came before the state was set must not count as done:
// the state would then hold no value for a parameter that has not moved, and
// neither would the next saved chunk.
TEST (ParameterTree, AFlushBeforeTheStateIsSetLeavesTheValuesForTheState)
{
    BareProcessor processor;
    juce::AudioProcessorValueTreeState parameters { processor, nullptr };
    parameters.createAndAddParameter (percentParameter ("amount"));

    runTheFlushTimerOnce();
    parameters.state = juce::ValueTree { "State" };

    const auto saved = parameters.copyState().getChildWithProperty ("id", "amount");
    ASSERT_TRUE (saved.isValid());
    EXPECT_TRUE (saved.hasProperty ("value")) << "the state holds no value for the parameter";
    EXPECT_EQ (static_cast<float> (saved.getProperty ("value", -1.0f)), 25.0f);
}

// Meant for ThreadSanitizer: without it this only shows that nothing breaks.
TEST (ParameterTreeConcurrency, ParametersAddedOnAnotherThreadWhileTheTimerFlushes)
{
    BareProcessor processor;
    juce::AudioProcessorValueTreeState parameters { processor, nullptr };
    std::atomic<bool> added { false };

    std::thread creator ([&] {
        for (int i = 0; i < 40; ++i)
        {
            parameters.createAndAddParameter (percentParameter ("p" + juce::String (i)));
            juce::Thread::sleep (5);
        }

        added = true;
    });

    while (! added)
    {
        juce::Timer::callPendingTimersSynchronously();
        juce::Thread::sleep (1);
    }

    creator.join();
    parameters.state = juce::ValueTree { "State" };
    EXPECT_EQ (parameters.copyState().getNumChildren(), 40);
}
