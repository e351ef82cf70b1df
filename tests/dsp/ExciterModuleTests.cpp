// The exciter as a host hears it through the built module: the latency it
// reports, how long glides and bypass fades last, and what it reduces to at
// 0 % and when bypassed. The framework linked here serves only as the
// yardstick (the oversampler alone and the reference exciter).

#include "audio/AmountParameter.h"
#include "audio/BlockRunner.h"
#include "audio/ReferenceExciter.h"
#include "audio/SampleComparison.h"
#include "audio/TestSignal.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <optional>
#include <thread>

using namespace quelvane::test;

namespace
{
    constexpr double rates[] { 44100.0, 48000.0, 96000.0 };

    // The smoothers step once per oversampled frame for floor (50 ms) frames.
    int glideHostFrames (double rate) { return static_cast<int> (std::floor (0.05 * 2.0 * rate)) / 2; }

    // Without a host run loop the client restarts the component from its own
    // message thread, some time after the change; this waits for `expected`
    // notifications, and then a little longer for any that should not come.
    int countLatencyRestarts (const PluginInstance& plugin, int expected)
    {
        const auto count = [&] {
            const auto flags = plugin.componentHandler().restartFlags();
            return static_cast<int> (std::count_if (flags.begin(), flags.end(),
                                                    [] (auto f) { return (f & Steinberg::Vst::kLatencyChanged) != 0; }));
        };

        for (auto waited = 0; count() < expected && waited < 5000; waited += 10)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        return count();
    }

    AudioChannels constant (int numChannels, int numFrames, float value)
    {
        return AudioChannels (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (numFrames), value));
    }

    // On a constant input the high-passed band is silent, so the output is the
    // input times the output gain, band-limited by the down-sampler, which
    // keeps a linear ramp linear. Its length is the whole rise over the slope
    // in the middle, where neither end's filtering reaches. The smoother adds
    // its single-precision step to a value near 1 thousands of times, so its
    // slope is off by up to about 0.2 %, made up by a last jump to the target:
    // the measure is that close, and the step count itself is pinned by the
    // bit-exact comparisons with the reference exciter.
    double rampLengthInHostFrames (const std::vector<float>& y, int rampStart, int expectedLength)
    {
        const auto mean = [&] (int from, int to) {
            auto sum = 0.0;

            for (auto i = from; i < to; ++i)
                sum += y[static_cast<size_t> (i)];

            return sum / (to - from);
        };

        const auto before = mean (rampStart - 400, rampStart - 100);
        const auto after = mean (static_cast<int> (y.size()) - 400, static_cast<int> (y.size()));
        const auto middle = rampStart + expectedLength / 2;
        const auto span = expectedLength / 4;
        const auto slope = (static_cast<double> (y[static_cast<size_t> (middle + span)]) - y[static_cast<size_t> (middle - span)]) / (2 * span);

        return (after - before) / slope;
    }
}

// Zero until the first activation, whatever the set-up, then the
// oversampler's latency rounded, at every rate and block size and without a
// set-up at all (the client's default); the host hears of it once.
TEST (ExciterModule, ReportsTheOversamplersLatencyRoundedAndNotifiesTheHostOnce)
{
    const auto expected = ReferenceOversampler { 64 }.roundedLatency();
    ASSERT_GT (expected, 0);

    for (const auto rate : { std::optional<double>(), std::optional (44100.0), std::optional (48000.0), std::optional (96000.0) })
    {
        const auto label = rate.has_value() ? std::to_string (*rate) + " Hz" : std::string ("no set-up");
        PluginInstance fresh { builtModule() };

        if (rate.has_value())
        {
            ASSERT_EQ (fresh.setupProcessing (*rate, 512), Steinberg::kResultOk);
        }

        EXPECT_EQ (fresh.processor().getLatencySamples(), 0u) << "before the first activation, " << label;
        ASSERT_EQ (fresh.setActive (true), Steinberg::kResultOk);
        EXPECT_EQ (fresh.processor().getLatencySamples(), static_cast<Steinberg::uint32> (expected)) << label;
    }

    PluginInstance plugin { builtModule() };

    for (const auto rate : rates)
    {
        for (const auto block : { 512, 33 })
        {
            plugin.setupProcessing (rate, block);
            plugin.setActive (true);
            EXPECT_EQ (plugin.processor().getLatencySamples(), static_cast<Steinberg::uint32> (expected)) << rate << " Hz";
            plugin.setActive (false);
        }
    }

    EXPECT_EQ (countLatencyRestarts (plugin, 1), 1);
}

TEST (ExciterModule, GlidesAndBypassFadesLastFiftyMillisecondsOfOversampledFrames)
{
    struct Case
    {
        const char* name;
        ChangesAtBlock changes;
    };
    constexpr auto block = 256;

    for (const auto rate : rates)
    {
        const auto changeBlock = static_cast<int> (0.1 * rate) / block;

        const Case cases[] {
            { "amount 0 to 100 %", { { changeBlock, { amountChange (100.0) } } } },
            { "amount 100 to 25 %", { { 0, { amountChange (100.0) } }, { changeBlock, { amountChange (25.0) } } } },
            { "bypass on", { { 0, { amountChange (100.0) } }, { changeBlock, { bypassChange (true) } } } },
            { "bypass off", { { 0, { amountChange (100.0), bypassChange (true) } }, { changeBlock, { bypassChange (false) } } } },
        };

        for (const auto& [name, changes] : cases)
        {
            HostedPlugin host { rate, block };
            const auto output = host.run (constant (2, static_cast<int> (0.3 * rate), 0.5f), block, changes);

            const auto expected = glideHostFrames (rate);
            EXPECT_NEAR (rampLengthInHostFrames (output.front(), changeBlock * block, expected), expected, expected * 0.004)
                << name << " at " << rate << " Hz";
        }
    }
}

// Once the fade has run out, mix is 0 and gain 1 exactly, so the oversampled
// signal is untouched; what remains of the faded audio is only the down-
// sampler's memory of it, which decays below any audible level.
TEST (ExciterModule, BypassSettlesOnTheZeroPercentOutputWithTheSameLatency)
{
    constexpr auto block = 480;

    for (const auto rate : rates)
    {
        const auto input = makeTestSignal (2, static_cast<int> (0.4 * rate), rate);
        const auto bypassBlock = static_cast<int> (0.1 * rate) / block;

        HostedPlugin faded { rate, block };
        const auto latency = faded.plugin.processor().getLatencySamples();
        const auto bypassed = faded.run (input, block, { { 0, { amountChange (100.0) } }, { bypassBlock, { bypassChange (true) } } });

        EXPECT_EQ (faded.plugin.processor().getLatencySamples(), latency);
        EXPECT_EQ (countLatencyRestarts (faded.plugin, 1), 1);

        HostedPlugin zero { rate, block };
        const auto plain = zero.run (input, block);

        const auto settled = static_cast<size_t> (bypassBlock * block + glideHostFrames (rate) + static_cast<int> (0.02 * rate));
        EXPECT_LE (largestDifference (bypassed, plain, settled), 1.0e-6f) << rate << " Hz";
    }
}

TEST (ExciterModule, ZeroPercentIsTheOversamplerAlone)
{
    constexpr auto block = 512;

    for (const auto rate : rates)
    {
        for (const auto numChannels : { 1, 2 })
        {
            const auto input = makeTestSignal (numChannels, block * 16, rate);

            HostedPlugin host { rate, block, numChannels };
            const auto processed = host.run (input, block);

            ReferenceOversampler oversampler { block };
            const auto expected = processInBlocks (input, block, [&] (auto& buffer, int) { oversampler.process (buffer); });

            EXPECT_EQ (firstDifference (processed, expected), "") << rate << " Hz, " << numChannels << " channel(s)";
        }
    }
}

// The whole path through the client, automation included, is the exciter
// the in-process tests check: the module matches the reference exactly.
TEST (ExciterModule, MatchesTheReferenceExciterUnderAutomation)
{
    constexpr auto rate = 48000.0;
    constexpr auto block = 128;
    const auto input = makeTestSignal (2, block * 150, rate);

    struct Move
    {
        int block;
        double amount;
        bool bypass;
    };
    const Move moves[] { { 10, 80.0, false }, { 18, 25.0, false }, { 60, 25.0, true }, { 75, 60.0, true }, { 110, 60.0, false } };

    ChangesAtBlock changes;

    for (const auto& m : moves)
        changes[m.block] = { amountChange (m.amount), bypassChange (m.bypass) };

    HostedPlugin host { rate, block };
    const auto processed = host.run (input, block, changes);

    ReferenceExciter reference;
    reference.prepare (rate, block, 0.0f, false);

    auto amount = 0.0f;
    auto bypass = false;
    auto nextMove = std::begin (moves);

    const auto expected = processInBlocks (input, block, [&] (auto& buffer, int b) {
        if (nextMove != std::end (moves) && nextMove->block == b)
        {
            amount = rawAmountFor (nextMove->amount / 100.0);
            bypass = nextMove->bypass;
            ++nextMove;
        }

        reference.process (buffer, amount, bypass);
    });

    EXPECT_EQ (firstDifference (processed, expected), "");
}

// A host that sends more frames than its set-up announced (or announces
// none): nothing in the module may write past the buffers sized by that
// set-up, which AddressSanitizer shows, and the audio equals the same input
// in blocks of the announced size (at least one frame), with each host
// block's automation arriving with the first of them.
TEST (ExciterModule, OverLongBlocksEqualAnnouncedSizeBlocks)
{
    struct Case
    {
        int announced, servedAs, hostBlock, numChannels;
    };
    constexpr auto rate = 48000.0;
    constexpr auto numBlocks = 4;

    for (const auto [announced, servedAs, hostBlock, numChannels] : { Case { 64, 64, 1000, 2 }, Case { 64, 64, 1000, 1 }, Case { 0, 1, 50, 2 } })
    {
        const auto input = makeTestSignal (numChannels, hostBlock * numBlocks, rate);
        const auto changesFor = [] (int block) -> std::vector<ParameterChange> {
            if (block == 1)
                return { amountChange (70.0) };
            if (block == 3)
                return { bypassChange (true) };
            return {};
        };

        HostedPlugin overLong { rate, announced, numChannels };
        ChangesAtBlock changes;

        for (int b = 0; b < numBlocks; ++b)
            changes[b] = changesFor (b);

        const auto processed = overLong.run (input, hostBlock, changes);

        HostedPlugin inSize { rate, announced, numChannels };
        AudioChannels expected = input;

        for (int b = 0; b < numBlocks; ++b)
        {
            const auto blockStart = static_cast<size_t> (b * hostBlock);
            const auto output = inSize.run (framesFrom (input, blockStart, static_cast<size_t> (hostBlock)), servedAs, { { 0, changesFor (b) } });
            copyInto (expected, output, blockStart);
        }

        EXPECT_EQ (firstDifference (processed, expected), "") << announced << " announced, " << numChannels << " channel(s)";
    }
}

TEST (ExciterModule, RefusesANegativeBlockLength)
{
    HostedPlugin host { 48000.0, 64 };
    std::vector<float> left (64, 0.5f), right (64, 0.5f);
    float* channels[] { left.data(), right.data() };

    EXPECT_EQ (host.plugin.process (channels, channels, -64), Steinberg::kInvalidArgument);
    EXPECT_EQ (left, std::vector<float> (64, 0.5f));
}
