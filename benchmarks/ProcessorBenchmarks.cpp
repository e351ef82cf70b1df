// What the exciter costs on the audio thread, against its floor: the same
// framework objects driven through exactly the same operations by a plain
// loop (the reference exciter of the tests), so that anything the processor
// adds on top shows as the ratio between the two. Also the state save and
// restore that a host runs on its UI thread.
//
// Counters: time_per_frame is the time per host frame; realtime_x is how many
// seconds of audio one second of processing handles; ratio (in
// ProcessorOverFloor) is processor time over floor time, measured in
// alternation so that both see the same machine.

#include "audio/BlockRunner.h"
#include "audio/ProcessorDriver.h"
#include "audio/ReferenceExciter.h"
#include "audio/TestSignal.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace quelvane::test;

namespace
{
    constexpr float amountPercent = 50.0f;

    struct Setup
    {
        double rate;
        int numChannels;
        int block;

        explicit Setup (const benchmark::State& state)
            : rate (static_cast<double> (state.range (0))),
              numChannels (static_cast<int> (state.range (1))),
              block (static_cast<int> (state.range (2))) {}
    };

    // The processor prepared as a host would, at 50 %.
    class Processor : public ProcessorDriver
    {
    public:
        explicit Processor (const Setup& s) : ProcessorDriver (s.numChannels)
        {
            setParameters (amountPercent, false);
            prepare (s.rate, s.block);
        }
    };

    class Floor
    {
    public:
        explicit Floor (const Setup& s) { exciter.prepare (s.rate, s.block, amountPercent, false); }

        void process (juce::AudioBuffer<float>& buffer) noexcept { exciter.process (buffer, amountPercent, false); }

    private:
        ReferenceExciter exciter;
    };

    // Fresh input for every block, the same for both, so that the gain of 50 %
    // never compounds block after block.
    class Material
    {
    public:
        explicit Material (const Setup& s)
            : input (bufferFrom (makeTestSignal (s.numChannels, s.block, s.rate), 0, s.block)),
              buffer (input) {}

        juce::AudioBuffer<float>& fresh() noexcept
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.copyFrom (c, 0, input, c, 0, input.getNumSamples());

            return buffer;
        }

    private:
        juce::AudioBuffer<float> input, buffer;
    };

    void reportPerFrame (benchmark::State& state, const Setup& s)
    {
        using benchmark::Counter;
        state.counters["time_per_frame"] = Counter (s.block, Counter::kIsIterationInvariantRate | Counter::kInvert);
        state.counters["realtime_x"] = Counter (s.block / s.rate, Counter::kIsIterationInvariantRate);
    }

    template <typename Exciter>
    void processBlocks (benchmark::State& state)
    {
        const Setup s { state };
        Exciter exciter { s };
        Material material { s };

        for (auto _ : state)
        {
            auto& buffer = material.fresh();
            exciter.process (buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportPerFrame (state, s);
    }

    void Processor_ (benchmark::State& state) { processBlocks<Processor> (state); }
    void Floor_ (benchmark::State& state) { processBlocks<Floor> (state); }

    void ProcessorOverFloor (benchmark::State& state)
    {
        using Clock = std::chrono::steady_clock;
        constexpr int blocksPerTurn = 32;

        const Setup s { state };
        Processor processor { s };
        Floor floor { s };
        Material material { s };
        Clock::duration processorTime {}, floorTime {};

        const auto time = [&] (auto& exciter) {
            const auto start = Clock::now();

            for (int i = 0; i < blocksPerTurn; ++i)
            {
                auto& buffer = material.fresh();
                exciter.process (buffer);
                benchmark::DoNotOptimize (buffer.getReadPointer (0));
            }

            return Clock::now() - start;
        };

        for (auto _ : state)
        {
            const auto p = time (processor);
            floorTime += time (floor);
            processorTime += p;
            state.SetIterationTime (std::chrono::duration<double> (p).count() / blocksPerTurn);
        }

        state.counters["ratio"] = std::chrono::duration<double> (processorTime) / std::chrono::duration<double> (floorTime);
    }

    void applyRatesLayoutsAndBlocks (benchmark::internal::Benchmark* b)
    {
        b->ArgNames ({ "rate", "channels", "block" });

        for (const auto rate : { 44100, 48000, 96000 })
            for (const auto channels : { 2, 1 })
                for (const auto block : { 64, 512 })
                    b->Args ({ rate, channels, block });
    }

    //==============================================================================
    void SaveState (benchmark::State& state)
    {
        const Setup s { state };
        Processor processor { s };
        juce::MemoryBlock chunk;

        for (auto _ : state)
        {
            processor.processor.getStateInformation (chunk);
            benchmark::DoNotOptimize (chunk.getData());
        }
    }

    void RestoreState (benchmark::State& state)
    {
        const Setup s { state };
        Processor processor { s };
        juce::MemoryBlock chunk;
        processor.processor.getStateInformation (chunk);

        for (auto _ : state)
            processor.processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    }
}

BENCHMARK (Processor_)->Name ("Processor")->Apply (applyRatesLayoutsAndBlocks);
BENCHMARK (Floor_)->Name ("Floor")->Apply (applyRatesLayoutsAndBlocks);
BENCHMARK (ProcessorOverFloor)->Apply (applyRatesLayoutsAndBlocks)->UseManualTime();
BENCHMARK (SaveState)->Args ({ 48000, 2, 512 })->Unit (benchmark::kMicrosecond);
BENCHMARK (RestoreState)->Args ({ 48000, 2, 512 })->Unit (benchmark::kMicrosecond);
