/*
 * Drives the built module as a host would. The constructor sets it up, activates it and starts
 * processing. After that, run() slices the input into blocks, hands each block and its parameter
 * changes to the plug-in, and stitches the outputs back together. Changes are keyed by block
 * index, so automation lands only on block boundaries.
 */
#pragma once

// The built module as a host drives it: set up, activated, fed blocks with
// parameter changes the way automation arrives.

#include "HostParameterIds.h"
#include "harness/TestHost.h"

#include <algorithm>
#include <map>
#include <vector>

namespace quelvane::testing
{

using Channels = std::vector<std::vector<float>>;
using ChangesAtBlock = std::map<int, std::vector<testhost::ParameterChange>>;

// Normalized values as the host sends them: 25 % becomes 0.25, and bypass is 1 or 0.
inline testhost::ParameterChange amountChange (double percent) { return { ParamId::amount, 0, percent / 100.0 }; }
inline testhost::ParameterChange bypassChange (bool on) { return { ParamId::bypass, 0, on ? 1.0 : 0.0 }; }

class HostedExciter
{
public:
    HostedExciter (double sampleRate, int maxBlockFrames, int numChannels = 2)
        : plugin { testhost::builtModule() }
    {
        // Mono arrangements are set before setupProcessing and activation. Otherwise the buses
        // keep whatever arrangement the module starts with.
        if (numChannels == 1)
        {
            Steinberg::Vst::SpeakerArrangement mono = Steinberg::Vst::SpeakerArr::kMono;
            plugin.processor().setBusArrangements (&mono, 1, &mono, 1);
        }

        plugin.setupProcessing (sampleRate, maxBlockFrames);
        plugin.setActive (true);
        plugin.setProcessing (true);
    }

    // The input in blocks of `blockFrames`, with `changes` delivered in the
    // blocks they are keyed by.
    Channels run (const Channels& input, int blockFrames, const ChangesAtBlock& changes = {})
    {
        Channels output = input;
        const auto numFrames = static_cast<int> (input.front().size());

        for (int start = 0, block = 0; start < numFrames; start += blockFrames, ++block)
        {
            // The last block may be shorter: 1000 frames in blocks of 512 give 512, then 488.
            const auto length = std::min (blockFrames, numFrames - start);
            Channels in, out;

            for (const auto& channel : input)
            {
                in.emplace_back (channel.begin() + start, channel.begin() + start + length);
                out.emplace_back (static_cast<size_t> (length), 0.0f);
            }

            // Blocks with no entry get an empty span. Keys at or beyond the block count are never
            // delivered.
            const auto found = changes.find (block);
            plugin.process (in, out, found != changes.end() ? std::span (found->second) : std::span<const testhost::ParameterChange> {});

            for (size_t c = 0; c < out.size(); ++c)
                std::copy (out[c].begin(), out[c].end(), output[c].begin() + start);
        }

        return output;
    }

    testhost::PluginInstance plugin;
};

}
