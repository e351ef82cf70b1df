// Saving and restoring while the audio thread processes and parameters are
// written, as a host may do: the state calls take no lock that processing
// holds, so this is where a race between the parameter tree, the parameters'
// atomic values and the exciter would show. Meant to run under
// ThreadSanitizer (the tsan build); without it, it still checks that every
// call succeeds and that the results stay sane.
//
// The threads play these parts:
//   - the host's UI thread saves and restores the component's state;
//   - the audio thread processes blocks, with automation now and then;
//   - a second UI-side thread writes parameter values through the edit
//     controller, as a host's generic editor or a control surface would.

#include "audio/TestSignal.h"
#include "host/HostedPlugin.h"
#include "state/StateChunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace quelvane::test;

TEST (StateConcurrency, SaveAndRestoreWhileProcessingAndWritingParameters)
{
    constexpr int stateRounds = 400;
    constexpr int block = 256;

    HostedPlugin host { 48000.0, block };

    const Bytes chunks[] { stateChunk ("12.5", "0.0"), stateChunk ("99.99", "1.0"), stateChunk ("50", "0.0"),
                           withTrailer (processorBlock (stateXml ("5.0", {}, "QuelvaneState", true))) };

    std::atomic<bool> finished { false };
    std::atomic<int> failedCalls { 0 };
    std::atomic<int> badSamples { 0 };
    std::atomic<int> blocksProcessed { 0 };
    std::atomic<int> controlWrites { 0 };

    std::thread audio ([&] {
        const auto input = makeSine (2, block, 48000.0, 440.0, 0.5f);
        auto output = input;

        for (int b = 0; ! finished; ++b)
        {
            std::vector<ParameterChange> changes;

            if (b % 7 == 0)
                changes.push_back ({ ParamId::amount, 0, (b % 100) / 100.0 });

            if (b % 23 == 0)
                changes.push_back ({ ParamId::bypass, 0, static_cast<double> ((b / 23) % 2) });

            if (host.plugin.process (input, output, changes) != Steinberg::kResultOk)
                ++failedCalls;

            for (const auto& channel : output)
                for (const auto y : channel)
                    badSamples += std::isfinite (y) && std::abs (y) < 8.0f ? 0 : 1;

            ++blocksProcessed;
        }
    });

    std::thread controls ([&] {
        for (int i = 0; ! finished; ++i, ++controlWrites)
            if (host.plugin.setParamNormalized (i % 2 == 0 ? ParamId::amount : ParamId::bypass, (i % 11) / 10.0) != Steinberg::kResultOk)
                ++failedCalls;
    });

    // The state calls start once both other threads are under way.
    while (blocksProcessed == 0 || controlWrites == 0)
        std::this_thread::yield();

    const auto blocksBefore = blocksProcessed.load();
    const auto writesBefore = controlWrites.load();

    // On a busy machine the scheduler may leave the other threads waiting
    // for all of the minimum rounds, so the rounds go on until both have got
    // on; one that stays stalled behind the state calls fails below.
    const auto bothGotOn = [&] { return blocksProcessed > blocksBefore && controlWrites > writesBefore; };
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (20);

    for (int round = 0; round < stateRounds || (! bothGotOn() && std::chrono::steady_clock::now() < giveUpAt); ++round)
    {
        if (host.plugin.setState (chunks[round % std::size (chunks)]) != Steinberg::kResultOk)
            ++failedCalls;

        const auto saved = host.plugin.getState();

        if (saved.size() < 40 || xmlOf (saved).find ("<QuelvaneState>") == std::string::npos)
            ++failedCalls;
    }

    // Both other threads must have got on while the state calls ran, or the
    // calls never met processing and writing at all.
    const auto blocksDuring = blocksProcessed - blocksBefore;
    const auto writesDuring = controlWrites - writesBefore;

    finished = true;
    audio.join();
    controls.join();

    EXPECT_EQ (failedCalls, 0);
    EXPECT_EQ (badSamples, 0);
    EXPECT_GT (blocksDuring, 0) << "no block was processed while the state was saved and restored";
    EXPECT_GT (writesDuring, 0) << "no parameter was written while the state was saved and restored";
}
