#pragma once

// The built module as a host drives it: set up, activated, fed blocks with
// parameter changes the way automation arrives.

#include "host/ParameterIds.h"
#include "host/TestHost.h"

#include <algorithm>
#include <map>
#include <vector>

namespace quelvane::test
{
    /** Parameter changes by the index of the block that carries them. */
    using ChangesAtBlock = std::map<int, std::vector<ParameterChange>>;

    class HostedPlugin
    {
    public:
        explicit HostedPlugin (double sampleRate = 44100.0, int maxBlockFrames = 64, int numChannels = 2)
            : plugin { builtModule() }, channels { numChannels }
        {
            if (numChannels == 1)
            {
                Steinberg::Vst::SpeakerArrangement mono = Steinberg::Vst::SpeakerArr::kMono;
                plugin.processor().setBusArrangements (&mono, 1, &mono, 1);
            }

            plugin.setupProcessing (sampleRate, maxBlockFrames);
            plugin.setActive (true);
            plugin.setProcessing (true);
        }

        /** The input in blocks of `blockFrames`, with `changes` delivered in
            the blocks they are keyed by.
        */
        AudioChannels run (const AudioChannels& input, int blockFrames, const ChangesAtBlock& changes = {})
        {
            AudioChannels output = input;
            const auto numFrames = static_cast<int> (input.front().size());

            for (int start = 0, block = 0; start < numFrames; start += blockFrames, ++block)
            {
                const auto length = static_cast<size_t> (std::min (blockFrames, numFrames - start));
                const auto in = framesFrom (input, static_cast<size_t> (start), length);
                AudioChannels out (input.size(), std::vector<float> (length, 0.0f));

                const auto found = changes.find (block);
                plugin.process (in, out, found != changes.end() ? std::span (found->second) : std::span<const ParameterChange> {});
                copyInto (output, out, static_cast<size_t> (start));
            }

            return output;
        }

        /** Both parameters set as a host's automation sets them: with a block,
            here one frame of silence.
        */
        void setParameters (double amountPercent, bool bypassed)
        {
            const ParameterChange changes[] { amountChange (amountPercent), bypassChange (bypassed) };
            const AudioChannels silence (static_cast<size_t> (channels), std::vector<float> (1, 0.0f));
            auto output = silence;
            plugin.process (silence, output, changes);
        }

        PluginInstance plugin;

    private:
        int channels;
    };
}
