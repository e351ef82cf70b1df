#pragma once

// Programme material cut into host blocks for anything that processes a
// juce::AudioBuffer in place, with the results put back together.

#include "audio/AudioChannels.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace quelvane::test
{

    inline juce::AudioBuffer<float> bufferFrom (const AudioChannels& channels, int start, int length)
    {
        juce::AudioBuffer<float> buffer (static_cast<int> (channels.size()), length);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.copyFrom (c, 0, channels[static_cast<size_t> (c)].data() + start, length);

        return buffer;
    }

    inline void copyInto (AudioChannels& channels, const juce::AudioBuffer<float>& buffer, int start)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            std::copy_n (buffer.getReadPointer (c), buffer.getNumSamples(), channels[static_cast<size_t> (c)].data() + start);
    }

    // `processBlock (buffer, blockIndex)` on each block of `blockFrames` (the last may be shorter).
    template <typename ProcessBlock>
    AudioChannels processInBlocks (const AudioChannels& input, int blockFrames, ProcessBlock&& processBlock)
    {
        AudioChannels output = input;
        const auto numFrames = static_cast<int> (input.front().size());

        for (int start = 0, index = 0; start < numFrames; start += blockFrames, ++index)
        {
            auto buffer = bufferFrom (input, start, std::min (blockFrames, numFrames - start));
            processBlock (buffer, index);
            copyInto (output, buffer, start);
        }

        return output;
    }

}
