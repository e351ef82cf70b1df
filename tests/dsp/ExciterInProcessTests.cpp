// The processor against the reference exciter, bit for bit, and the
// behaviours that only show from inside the process: blocks before
// preparation, empty and over-long blocks, re-preparation, the mono layout.

#include "audio/BlockRunner.h"
#include "audio/ProcessorDriver.h"
#include "audio/ReferenceExciter.h"
#include "audio/SampleComparison.h"
#include "audio/TestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <tuple>
#include <vector>

using namespace quelvane::test;

namespace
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

    struct Outputs
    {
        AudioChannels processor, reference;
    };

    // The processor and the reference exciter in the same blocks with the same
    // parameter moves. Block sizes are used in turn until the signal is used
    // up; the largest is announced as the maximum when both are prepared.
    Outputs runBoth (const AudioChannels& input, double sampleRate, const std::vector<int>& blockSizes, const Schedule& schedule)
    {
        const auto numChannels = static_cast<int> (input.size());
        const auto numFrames = static_cast<int> (input.front().size());
        const auto maxBlock = std::max (1, *std::max_element (blockSizes.begin(), blockSizes.end()));

        ProcessorDriver dut { numChannels };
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

    const std::vector<Schedule> schedules {
        { "KnobGlides", 0.0f, false, { { 0.02, 80.0f, false },  // a glide from rest
                                       { 0.045, 25.0f, false }, // a new full glide from mid-way
                                       { 0.05, 25.0f, false },  // the same value: no restart
                                       { 0.12, 100.0f, false },
                                       { 0.2, 33.33f, false } } },
        { "BypassFades", 100.0f, false, { { 0.03, 100.0f, true }, // prepared at 100 %, then faded out
                                          { 0.06, 60.0f, true },  // cut-off and drive still follow
                                          { 0.13, 60.0f, false },
                                          { 0.15, 60.0f, true }, // reversed mid-fade
                                          { 0.2, 0.0f, false } } },
    };

    struct BlockPattern
    {
        const char* name;
        std::vector<int> sizes;
    };

    const std::vector<BlockPattern> blockPatterns {
        { "Block1", { 1 } },
        { "Block7", { 7 } },
        { "Block64", { 64 } },
        { "Block513", { 513 } },
        { "BlocksVarying", { 1, 31, 512, 0, 17, 300, 2 } },
    };

    using MatchCase = std::tuple<double, int, BlockPattern, Schedule>;

    class ExciterMatchesReference : public ::testing::TestWithParam<MatchCase>
    {
    };

    // The whole case in one word for the test's name, "48000Hz_Mono_Block64_KnobGlides",
    // rather than the tuple's parts in brackets.
    void PrintTo (const MatchCase& matchCase, std::ostream* out)
    {
        const auto& [rate, numChannels, pattern, schedule] = matchCase;
        *out << static_cast<int> (rate) << "Hz_" << (numChannels == 1 ? "Mono_" : "Stereo_") << pattern.name << '_' << schedule.name;
    }
}

TEST_P (ExciterMatchesReference, SampleForSample)
{
    const auto& [rate, numChannels, pattern, schedule] = GetParam();

    const auto input = makeTestSignal (numChannels, static_cast<int> (0.25 * rate), rate);
    const auto out = runBoth (input, rate, pattern.sizes, schedule);

    EXPECT_EQ (firstDifference (out.processor, out.reference), "");
}

INSTANTIATE_TEST_SUITE_P (RatesLayoutsBlocksAndSchedules, ExciterMatchesReference,
                          ::testing::Combine (::testing::Values (44100.0, 48000.0, 96000.0),
                                              ::testing::Values (1, 2),
                                              ::testing::ValuesIn (blockPatterns),
                                              ::testing::ValuesIn (schedules)));

//==============================================================================
TEST (ExciterEdges, BlockBeforeAnyPreparationPassesUnchanged)
{
    for (const auto numChannels : { 1, 2 })
    {
        for (const auto amount : { 0.0f, 100.0f })
        {
            ProcessorDriver dut { numChannels };
            dut.setParameters (amount, false);

            const auto input = makeTestSignal (numChannels, 480, 48000.0);
            auto buffer = bufferFrom (input, 0, 480);
            dut.process (buffer);

            auto output = input;
            copyInto (output, buffer, 0);
            EXPECT_EQ (firstDifference (output, input), "") << numChannels << " channel(s) at " << amount << " %";
        }
    }
}

// A block of 0 samples sets the targets but advances nothing. That is only
// visible mid-glide: the empty block's new target and the return to the old
// one start a fresh full-length glide, where without it the glide would go on.
TEST (ExciterEdges, EmptyBlockSetsTargetsWithoutAdvancing)
{
    constexpr auto rate = 48000.0;
    constexpr auto block = 256;
    const auto input = makeTestSignal (2, block * 40, rate);

    const auto run = [&] (bool withEmptyBlock, bool throughReference) {
        ProcessorDriver dut { 2 };
        ReferenceExciter reference;
        dut.prepare (rate, block);
        reference.prepare (rate, block, 0.0f, false);

        const auto processBlock = [&] (juce::AudioBuffer<float>& buffer) {
            if (throughReference)
                reference.process (buffer, dut.rawAmount(), dut.bypassed());
            else
                dut.process (buffer);
        };

        return processInBlocks (input, block, [&] (auto& buffer, int b) {
            if (b == 1)
                dut.setParameters (100.0f, false);

            if (b == 5 && withEmptyBlock)
            {
                dut.setParameters (50.0f, false);
                juce::AudioBuffer<float> empty (2, 0);
                processBlock (empty);
                dut.setParameters (100.0f, false);
            }

            processBlock (buffer);
        });
    };

    const auto processed = run (true, false);
    EXPECT_EQ (firstDifference (processed, run (true, true)), "");
    EXPECT_NE (firstDifference (processed, run (false, true)), "") << "the empty block made no difference to the glide";
}

// A host that sends more frames than it announced gets the same audio as in
// blocks of the announced size. Writing past the oversampler's buffers shows
// under AddressSanitizer.
TEST (ExciterEdges, OverLongBlockEqualsAnnouncedSizeBlocks)
{
    struct Case
    {
        int announced, servedAs, hostBlock;
    };

    for (const auto [announced, servedAs, hostBlock] : { Case { 64, 64, 1000 }, Case { 1, 1, 37 }, Case { 0, 1, 50 } })
    {
        constexpr auto rate = 44100.0;
        const auto input = makeTestSignal (2, hostBlock * 4, rate);

        ProcessorDriver dut { 2 };
        ReferenceExciter reference;
        dut.prepare (rate, announced);
        reference.prepare (rate, servedAs, 0.0f, false);

        AudioChannels processed = input, expected = input;

        for (int b = 0; b < 4; ++b)
        {
            dut.setParameters (b == 1 ? 70.0f : 20.0f, b == 3);

            auto buffer = bufferFrom (input, b * hostBlock, hostBlock);
            dut.process (buffer);
            copyInto (processed, buffer, b * hostBlock);

            for (int start = 0; start < hostBlock; start += servedAs)
            {
                auto slice = bufferFrom (input, b * hostBlock + start, std::min (servedAs, hostBlock - start));
                reference.process (slice, dut.rawAmount(), dut.bypassed());
                copyInto (expected, slice, b * hostBlock + start);
            }
        }

        EXPECT_EQ (firstDifference (processed, expected), "") << "announced " << announced << ", host block " << hostBlock;
    }
}

// Every preparation starts at the values of that moment with cleared filters,
// so re-preparing mid-glide sounds exactly like a processor prepared afresh.
TEST (ExciterEdges, PreparationJumpsToCurrentValuesWithoutGlide)
{
    constexpr auto block = 333;

    for (const auto amount : { 100.0f, 42.5f })
    {
        for (const auto rate : { 44100.0, 96000.0 })
        {
            const auto input = makeTestSignal (2, block * 12, rate);

            ProcessorDriver reused { 2 };
            reused.prepare (48000.0, 64);
            reused.setParameters (amount, false);

            auto warmUp = bufferFrom (input, 0, 64);
            reused.process (warmUp); // now mid-glide
            reused.prepare (rate, block);

            ProcessorDriver fresh { 2 };
            fresh.setParameters (amount, false);
            fresh.prepare (rate, block);

            const auto fromReused = processInBlocks (input, block, [&] (auto& buffer, int) { reused.process (buffer); });
            const auto fromFresh = processInBlocks (input, block, [&] (auto& buffer, int) { fresh.process (buffer); });

            EXPECT_EQ (firstDifference (fromReused, fromFresh), "") << amount << " % at " << rate << " Hz";
            EXPECT_EQ (reused.processor.getLatencySamples(), fresh.processor.getLatencySamples());
        }
    }
}

// The mono path runs a second, silent oversampled channel that is never
// written back: the one channel sounds exactly like the left of a stereo pair
// whose right is silent, and that right channel stays silent.
TEST (ExciterEdges, MonoIsTheLeftOfAStereoPairWithSilentRight)
{
    constexpr auto rate = 48000.0;
    const auto mono = makeTestSignal (1, 9600, rate);
    const AudioChannels stereo { mono.front(), std::vector<float> (mono.front().size(), 0.0f) };

    const std::vector<int> blocks { 256, 17 };
    const Schedule schedule { "moves", 100.0f, false, { { 0.05, 30.0f, false }, { 0.1, 30.0f, true } } };

    const auto monoOut = runBoth (mono, rate, blocks, schedule).processor;
    const auto stereoOut = runBoth (stereo, rate, blocks, schedule).processor;

    EXPECT_EQ (firstDifference (monoOut, AudioChannels { stereoOut.front() }), "");
    EXPECT_EQ (firstDifference (AudioChannels { stereoOut.back() }, AudioChannels { stereo.back() }), "");
}

// A host may send anything as automation; a NaN amount must not reach the
// filter, whose state it would poison until the next preparation.
TEST (ExciterEdges, AmountThatIsNotANumberCountsAsZero)
{
    constexpr auto rate = 48000.0;
    constexpr auto block = 480;
    const auto input = makeTestSignal (2, block * 10, rate);

    ProcessorDriver dut { 2 };
    dut.prepare (rate, block);
    ReferenceOversampler oversampler { block };

    // Straight into the raw value that the audio thread reads: the range
    // would assert on a NaN in a debug build before passing it on.
    dut.processor.apvts.getRawParameterValue ("amount")->store (std::numeric_limits<float>::quiet_NaN());

    const auto processed = processInBlocks (input, block, [&] (auto& buffer, int) { dut.process (buffer); });
    const auto expected = processInBlocks (input, block, [&] (auto& buffer, int) { oversampler.process (buffer); });

    EXPECT_EQ (firstDifference (processed, expected), "");
}
