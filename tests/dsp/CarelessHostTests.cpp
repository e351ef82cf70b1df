// What a careless host sends, through the built module: non-finite audio
// from an upstream glitch, non-finite or out-of-range parameter values, and
// sample rates far from the usual ones. The framework linked here serves
// only as the yardstick (the reference exciter).

#include "audio/AmountParameter.h"
#include "audio/BlockRunner.h"
#include "audio/ReferenceExciter.h"
#include "audio/SampleComparison.h"
#include "audio/TestSignal.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

using namespace quelvane::test;

namespace
{
    constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    // The earliest frame that is not finite, or -1.
    long firstNonFinite (const AudioChannels& channels)
    {
        for (const auto& channel : channels)
            if (const auto found = std::find_if (channel.begin(), channel.end(), [] (float x) { return ! std::isfinite (x); });
                found != channel.end())
                return found - channel.begin();

        return -1;
    }

    // The text of the "value" attribute of the parameter `id` in the saved
    // chunk, or a note of its absence.
    std::string savedValueText (const PluginInstance& plugin, const std::string& id)
    {
        const auto bytes = plugin.getState();
        const std::string chunk (bytes.begin(), bytes.end());
        const auto named = chunk.find ("id=\"" + id + "\"");

        if (named == std::string::npos)
            return "(no element for " + id + ")";

        const auto elementStart = chunk.rfind ('<', named);
        const auto elementEnd = chunk.find ('>', named);
        const auto value = chunk.find (" value=\"", elementStart);

        if (value == std::string::npos || value > elementEnd)
            return "(no value for " + id + ")";

        const auto textStart = value + 8;
        return chunk.substr (textStart, chunk.find ('"', textStart) - textStart);
    }

    // Whatever the text says, as a number; NaN when it is none.
    double asNumber (const std::string& text)
    {
        char* end = nullptr;
        const auto number = std::strtod (text.c_str(), &end);
        return end != text.c_str() && *end == '\0' ? number : notANumber;
    }
}

//==============================================================================
// One NaN or infinity in the input would stay in the filters' state and leave
// the channel non-finite until the next preparation. The module hands the
// host nothing non-finite, and once the bad samples have passed it is back on
// the output of an instance that never saw them within 50 ms.
TEST (CarelessHost, RecoversFromNonFiniteInput)
{
    struct Case
    {
        const char* name;
        int numChannels, channel, firstBad, numBad;
        float value;
        double amount;
    };

    constexpr auto rate = 48000.0;
    constexpr auto block = 256;
    constexpr auto badBlock = 20;
    constexpr auto fnan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto finf = std::numeric_limits<float>::infinity();

    const Case cases[] {
        { "one NaN in the left channel", 2, 0, 100, 1, fnan, 50.0 },
        { "+inf in the right channel, at a block's first frame", 2, 1, 0, 1, finf, 100.0 },
        { "-inf at a block's last frame", 2, 0, block - 1, 1, -finf, 100.0 },
        { "a block and a half of NaN", 2, 0, 0, block * 3 / 2, fnan, 0.0 },
        { "NaN in mono", 1, 0, 37, 3, fnan, 70.0 },
    };

    for (const auto& [name, numChannels, channel, firstBad, numBad, value, amount] : cases)
    {
        const auto clean = makeTestSignal (numChannels, static_cast<int> (0.4 * rate), rate);
        auto dirty = clean;
        const auto badStart = static_cast<size_t> (badBlock * block + firstBad);
        std::fill_n (dirty[static_cast<size_t> (channel)].begin() + static_cast<long> (badStart), numBad, value);

        const ChangesAtBlock changes { { 0, { amountChange (amount) } } };
        HostedPlugin glitched { rate, block, numChannels };
        HostedPlugin undisturbed { rate, block, numChannels };
        const auto output = glitched.run (dirty, block, changes);
        const auto expected = undisturbed.run (clean, block, changes);

        EXPECT_EQ (firstNonFinite (output), -1) << name;
        EXPECT_EQ (firstDifference (framesFrom (output, 0, badStart), framesFrom (expected, 0, badStart)), "") << name << ": output before the bad samples";

        const auto recovered = badStart + static_cast<size_t> (numBad) + static_cast<size_t> (0.05 * rate);
        EXPECT_LE (largestDifference (output, expected, recovered), 1.0e-5f) << name;
    }
}

//==============================================================================
// A NaN from the host carries no value and changes nothing, in the processor
// (and so in the saved chunk) or in the controller; a value beyond 0..1 lands
// on the end of the range. The process path's values are applied before the
// block's audio, the controller's at once, as the host is not playing.
TEST (CarelessHost, ParameterValuesFromTheHostStayFiniteAndInRange)
{
    enum class Path
    {
        processQueue,
        controller
    };

    struct Parameter
    {
        Steinberg::Vst::ParamID id;
        const char* name;
        double start, plainPerNormalised;
    };
    const Parameter amount { ParamId::amount, "amount", 0.5, 100.0 };

    // A switch has no middle, so each value starts from the end it should not
    // land on: a value that was ignored cannot pass for one that landed. A NaN,
    // which must change nothing, starts from on; taken as a number it switches off.
    const Parameter bypassOn { ParamId::bypass, "bypass", 1.0, 1.0 };
    const Parameter bypassOff { ParamId::bypass, "bypass", 0.0, 1.0 };

    struct Case
    {
        Parameter parameter;
        double sent, expected;
    };
    const Case cases[] {
        { amount, notANumber, 0.5 },
        { amount, infinity, 1.0 },
        { amount, -infinity, 0.0 },
        { amount, 1.5, 1.0 },
        { amount, -0.5, 0.0 },
        { amount, 1.0e300, 1.0 },
        { bypassOn, notANumber, 1.0 },
        { bypassOn, -infinity, 0.0 },
        { bypassOff, infinity, 1.0 },
        { bypassOn, -0.5, 0.0 },
        { bypassOff, 1.0e300, 1.0 },
    };

    constexpr auto block = 64;

    for (const auto path : { Path::processQueue, Path::controller })
    {
        for (const auto& [parameter, sent, expected] : cases)
        {
            const auto where = std::string (parameter.name) + " sent " + std::to_string (sent) + (path == Path::processQueue ? " in a process queue" : " to the controller");

            HostedPlugin host { 48000.0, block };
            auto& plugin = host.plugin;
            const auto input = makeTestSignal (2, block * 4, 48000.0);

            ASSERT_EQ (plugin.setParamNormalized (parameter.id, parameter.start), Steinberg::kResultOk);
            host.run (input, block, { { 0, { ParameterChange { parameter.id, 0, parameter.start } } } });

            ChangesAtBlock changes;

            if (path == Path::processQueue)
            {
                changes[0] = { ParameterChange { parameter.id, 0, sent } };
            }
            else
            {
                const auto expectedAnswer = std::isnan (sent) ? Steinberg::kInvalidArgument : Steinberg::kResultOk;
                EXPECT_EQ (plugin.setParamNormalized (parameter.id, sent), expectedAnswer) << where;
                EXPECT_EQ (plugin.getParamNormalized (parameter.id), expected) << where;
            }

            EXPECT_EQ (firstNonFinite (host.run (input, block, changes)), -1) << where;

            const auto saved = savedValueText (plugin, parameter.name);
            EXPECT_NEAR (asNumber (saved), expected * parameter.plainPerNormalised, 1.0e-4) << where << ": the chunk says " << saved;
        }
    }
}

//==============================================================================
// At host rates of 4.5 kHz and below the cut-offs reach the oversampled
// Nyquist frequency, which the filter cannot take; a host that names no
// usable rate at all gets the exciter at a common one. The output stays
// finite, bounded and never silenced, and no framework assertion fires (which
// fails the test in a debug build). Above 4.5 kHz, up to the highest rate
// the exciter takes, nothing changes: the module matches the reference
// exciter sample for sample.
TEST (CarelessHost, SampleRatesFarFromTheUsualKeepTheOutputFiniteAndBounded)
{
    struct Case
    {
        double rate;
        bool matchesReference;
    };

    const Case cases[] {
        { 1.0, false },
        { 10.0, false },
        { 100.0, false },
        { 1000.0, false },
        { 2000.0, false },
        { 3000.0, false },
        { 4000.0, false },
        { 4500.0, false },
        { 0.0, false },
        { -48000.0, false },
        { notANumber, false },
        { 1.0e12, false },
        { 4600.0, true },
        { 8000.0, true },
        { 768000.0, true },
    };

    constexpr auto block = 64;
    constexpr auto numBlocks = 24;

    // From 100 % down to 0, where the cut-off is highest, up to 60 %, then
    // bypassed; sent with every block, as some hosts do.
    const auto settingsIn = [] (int b) -> std::pair<float, bool> {
        return b < 6 ? std::pair { 100.0f, false } : b < 12 ? std::pair { 0.0f, false }
                                                            : std::pair { 60.0f, b >= 18 };
    };

    ChangesAtBlock changes;

    for (int b = 0; b < numBlocks; ++b)
        changes[b] = { amountChange (settingsIn (b).first), bypassChange (settingsIn (b).second) };

    for (const auto [rate, matchesReference] : cases)
    {
        const auto input = makeTestSignal (2, block * numBlocks, rate > 0.0 ? rate : 44100.0);

        HostedPlugin host { rate, block };
        const auto output = host.run (input, block, changes);

        EXPECT_EQ (firstNonFinite (output), -1) << rate << " Hz";

        auto peak = 0.0f;
        auto numSilenced = 0;

        for (const auto& channel : output)
        {
            for (const auto x : channel)
            {
                peak = std::max (peak, std::abs (x));
                numSilenced += std::fpclassify (x) == FP_ZERO ? 1 : 0;
            }
        }

        // The input peaks below 0.75; the exciter adds at most 0.9 of the
        // saturated band and 2 dB of gain.
        EXPECT_LT (peak, 4.0f) << rate << " Hz";
        EXPECT_EQ (numSilenced, 0) << rate << " Hz";

        if (! matchesReference)
            continue;

        ReferenceExciter reference;
        reference.prepare (rate, block, 0.0f, false);

        const auto expected = processInBlocks (input, block, [&] (auto& buffer, int b) {
            const auto [percent, bypassed] = settingsIn (b);
            reference.process (buffer, rawAmountFor (percent / 100.0), bypassed);
        });

        EXPECT_EQ (firstDifference (output, expected), "") << rate << " Hz";
    }
}
