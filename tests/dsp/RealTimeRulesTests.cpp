// What the module does on the host's audio thread inside process(), seen
// through the probes that this executable puts in front of the C library:
// no allocation; in a block without automation, no lock beyond the client's
// callback lock (automation takes the parameters' own); the exciter's tan and
// tanhf calls made with denormals flushed, and the end of the block computed
// so; the caller's mode back on return.

#include "ProcessProbes.h"

#include "audio/TestSignal.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <span>
#include <thread>
#include <vector>

using namespace quelvane::test;

namespace
{
    // One host block's audio in buffers made before counting starts, handed
    // to the host's own process, which reuses its change lists: processing a
    // block then involves no allocation on the host's side, so what is counted
    // is the module's alone.
    class BlockBuffers
    {
    public:
        explicit BlockBuffers (const AudioChannels& audio)
            : input (audio), output (audio)
        {
            for (auto& c : input)
                inputPointers.push_back (c.data());

            for (auto& c : output)
                outputPointers.push_back (c.data());
        }

        Steinberg::tresult process (PluginInstance& plugin, std::span<const ParameterChange> changes = {})
        {
            return plugin.process (inputPointers, outputPointers, numFrames(), changes);
        }

        const AudioChannels& processed() const noexcept { return output; }

    private:
        Steinberg::int32 numFrames() const noexcept { return static_cast<Steinberg::int32> (output.front().size()); }

        AudioChannels input, output;
        std::vector<float*> inputPointers, outputPointers;
    };

    template <typename Function>
    void onAudioThread (Function&& f)
    {
        std::thread audio { std::forward<Function> (f) };
        audio.join();
    }
}

// The probes are only worth something if they see the module's calls: a
// state save allocates inside the module, on this thread, and nothing else
// runs between the two counting calls.
TEST (RealTimeRules, ProbesSeeCallsMadeInsideTheModule)
{
    PluginInstance plugin { builtModule() };
    std::vector<char> memory (4096);
    auto stream = makeComObject<Steinberg::MemoryStream> (memory.data(), static_cast<Steinberg::TSize> (memory.size()));

    probes::beginCounting();
    const auto result = plugin.component().getState (stream.get());
    const auto counts = probes::endCounting();

    ASSERT_EQ (result, Steinberg::kResultOk);
    EXPECT_GT (counts.allocations, 0);
    EXPECT_GT (counts.frees, 0);
}

TEST (RealTimeRules, ProcessingAllocatesNothingRunsFlushedAndWithoutAutomationLocksOnlyTheCallbackLock)
{
    struct Case
    {
        double rate;
        int numChannels;
        int block;
    };

    for (const auto [rate, numChannels, block] : { Case { 44100.0, 2, 512 }, Case { 48000.0, 1, 64 }, Case { 96000.0, 2, 33 } })
    {
        HostedPlugin host { rate, block, numChannels };
        BlockBuffers audio { makeTestSignal (numChannels, block, rate) };

        constexpr int automatedBlocks = 200, plainBlocks = 50;
        probes::Counts automated, plain;

        onAudioThread ([&] {
            // The first block may set things up. It carries automation too: the
            // client keeps a thread-local flag while it applies a change, and the
            // loader allocates a module's thread-local storage on a thread's
            // first touch of it.
            const ParameterChange firstChanges[] { amountChange (50.0) };
            audio.process (host.plugin, firstChanges);

            // Room for a block's changes, made before counting starts.
            std::vector<ParameterChange> changes;
            changes.reserve (2);

            probes::beginCounting();

            for (int b = 0; b < automatedBlocks; ++b)
            {
                changes.clear();

                if (b % 10 == 0)
                    changes.push_back (amountChange (100.0 * (b % 30) / 30.0));

                if (b % 50 == 25)
                    changes.push_back (bypassChange ((b / 50) % 2 == 1));

                audio.process (host.plugin, changes);
            }

            automated = probes::endCounting();
            probes::beginCounting();

            for (int b = 0; b < plainBlocks; ++b)
                audio.process (host.plugin);

            plain = probes::endCounting();
        });

        SCOPED_TRACE (std::to_string (rate) + " Hz, " + std::to_string (numChannels) + " channel(s), blocks of " + std::to_string (block));

        EXPECT_EQ (automated.allocations + plain.allocations, 0);
        EXPECT_EQ (automated.frees + plain.frees, 0);

        // The client's callback lock is the only one in a block without automation.
        EXPECT_EQ (plain.mutexLocks, plainBlocks);

        // One tan per oversampled frame (the cut-off update), one tanhf per
        // oversampled frame and channel, mono included: the oversampled block
        // always has two channels.
        const auto oversampledFrames = 2L * block * (automatedBlocks + plainBlocks);
        EXPECT_EQ (automated.tanCalls + plain.tanCalls, oversampledFrames);
        EXPECT_EQ (automated.tanhfCalls + plain.tanhfCalls, 2 * oversampledFrames);
        EXPECT_EQ (automated.mathCallsWithoutFlushing + plain.mathCallsWithoutFlushing, 0);
    }
}

// Input just above the smallest normal number makes the down-sampler's
// arithmetic produce denormal results unless they are flushed; the output
// is the last arithmetic of the block, so none of it may be denormal. The
// audio thread's own mode (no flushing) must be as it was after every call.
TEST (RealTimeRules, DenormalsAreFlushedToTheEndOfTheBlockAndTheCallersModeReturns)
{
    constexpr auto block = 256;

    for (const auto amount : { 0.0, 100.0 })
    {
        HostedPlugin host { 48000.0, block };
        auto tiny = makeTestSignal (2, block, 48000.0);

        for (auto& channel : tiny)
            for (auto& x : channel)
                x = std::copysign (1.5e-38f + std::abs (x) * 1.0e-38f, x);

        BlockBuffers audio { tiny };
        const ParameterChange setting[] { amountChange (amount) };
        auto denormalOutputs = 0;
        auto modeChanges = 0;

        onAudioThread ([&] {
            _mm_setcsr (_mm_getcsr() & ~0x8040u);

            for (int b = 0; b < 100; ++b)
            {
                const auto before = _mm_getcsr();
                audio.process (host.plugin, b == 0 ? std::span (setting) : std::span<const ParameterChange> {});
                modeChanges += _mm_getcsr() != before ? 1 : 0;

                for (const auto& channel : audio.processed())
                    for (const auto y : channel)
                        denormalOutputs += std::fpclassify (y) == FP_SUBNORMAL ? 1 : 0;
            }
        });

        EXPECT_EQ (denormalOutputs, 0) << "at " << amount << " %";
        EXPECT_EQ (modeChanges, 0) << "at " << amount << " %";
    }
}
