// What a careless host sends, through the built module: non-finite audio
// from an upstream glitch, non-finite or out-of-range parameter values, and
// sample rates far from the usual ones. The framework linked here serves
// only as the yardstick (the reference exciter).

#include "BlockRunner.h"
#include "HostedExciter.h"
#include "ReferenceExciter.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

using namespace quelvane::testing;
using quelvane::testhost::ParameterChange;
using quelvane::testhost::PluginInstance;

namespace
{
    constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    // The earliest frame that is not finite, or -1.
    long firstNonFinite (const Channels& channels)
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
// A NaN from the host carries no value and changes nothing, in the processor
// (and so in the saved chunk) or in the controller; a value beyond 0..1 lands
// on the end of the range. The process path's values are applied before the
// block's audio, the controller's at once, as the host is not playing.
TEST (CarelessHost, ParameterValuesFromTheHostStayFiniteAndInRange)
{
    enum class Path { processQueue, controller };

    struct Parameter { Steinberg::Vst::ParamID id; const char* name; double start, plainPerNormalised; };
    const Parameter amount { ParamId::amount, "amount", 0.5, 100.0 };
    const Parameter bypass { ParamId::bypass, "bypass", 1.0, 1.0 };

    struct Case { Parameter parameter; double sent, expected; };
    const Case cases[] {
        { amount, notANumber, 0.5 }, { amount, infinity, 1.0 }, { amount, -infinity, 0.0 }, { amount, 1.5, 1.0 }, { amount, -0.5, 0.0 }, { amount, 1.0e300, 1.0 },
        { bypass, notANumber, 1.0 }, { bypass, -infinity, 0.0 }, { bypass, infinity, 1.0 }, { bypass, -0.5, 0.0 }, { bypass, 1.0e300, 1.0 },
    };

    constexpr auto block = 64;

    for (const auto path : { Path::processQueue, Path::controller })
    {
        for (const auto& [parameter, sent, expected] : cases)
        {
            const auto where = std::string (parameter.name) + " sent " + std::to_string (sent)
                             + (path == Path::processQueue ? " in a process queue" : " to the controller");

            HostedExciter host { 48000.0, block };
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
                EXPECT_EQ (plugin.setParamNormalized (parameter.id, sent), std::isnan (sent) ? Steinberg::kInvalidArgument : Steinberg::kResultOk) << where;
                EXPECT_EQ (plugin.getParamNormalized (parameter.id), expected) << where;
            }

            EXPECT_EQ (firstNonFinite (host.run (input, block, changes)), -1) << where;

            const auto saved = savedValueText (plugin, parameter.name);
            EXPECT_NEAR (asNumber (saved), expected * parameter.plainPerNormalised, 1.0e-4) << where << ": the chunk says " << saved;
        }
    }
}
