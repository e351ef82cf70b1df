#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quelvane::test
{
    /** Audio of one bus: one vector of samples per channel, all of one length. */
    using AudioChannels = std::vector<std::vector<float>>;

    /** `length` frames of every channel, from frame `start`: a host block cut
        from longer material.
    */
    inline AudioChannels framesFrom (const AudioChannels& channels, std::size_t start, std::size_t length)
    {
        AudioChannels part;

        for (const auto& channel : channels)
            part.emplace_back (channel.begin() + static_cast<std::ptrdiff_t> (start),
                               channel.begin() + static_cast<std::ptrdiff_t> (start + length));

        return part;
    }

    /** Every channel of `part` written over the same channel of `channels`,
        from frame `start`: a processed block put back in its place.
    */
    inline void copyInto (AudioChannels& channels, const AudioChannels& part, std::size_t start)
    {
        for (std::size_t c = 0; c < part.size(); ++c)
            std::copy (part[c].begin(), part[c].end(), channels[c].begin() + static_cast<std::ptrdiff_t> (start));
    }
}
