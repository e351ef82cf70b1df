#pragma once

// Deterministic programme material for the exciter tests: a tone with
// broadband noise, different on each channel, so that both the high-passed
// band and the channels' independence are exercised. Plain C++, so that tests
// which see only the built module can use it as well.

#include "audio/AudioChannels.h"

#include <cmath>
#include <cstdint>

namespace quelvane::test
{

    inline AudioChannels makeTestSignal (int numChannels, int numFrames, double sampleRate)
    {
        AudioChannels channels (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (numFrames)));
        std::uint32_t noise = 0x12345678u;

        for (int c = 0; c < numChannels; ++c)
        {
            const auto hz = 220.0 * (c + 1) + 37.0;

            for (int i = 0; i < numFrames; ++i)
            {
                noise = noise * 1664525u + 1013904223u;
                const auto white = static_cast<double> (noise >> 8) / static_cast<double> (1u << 24) - 0.5;
                const auto tone = std::sin (2.0 * 3.141592653589793 * hz * i / sampleRate);
                channels[static_cast<size_t> (c)][static_cast<size_t> (i)] = static_cast<float> (0.45 * tone + 0.3 * white);
            }
        }

        return channels;
    }

}
