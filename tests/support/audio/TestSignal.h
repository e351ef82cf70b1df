#pragma once

// Deterministic signals for the tests: steady sines, and programme material
// made of a tone with broadband noise. Plain C++, so that tests which see only
// the built module, and link no framework, can use it as well.

#include "audio/AudioChannels.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace quelvane::test
{

    /** Frame `frame` of a unit sine at `hz`, in double precision. The phase is
        worked out afresh from the frame's number, so that blocks cut from one
        tone join up, and tests whose expectations rest on these samples get
        the same bits wherever the tone is made.
    */
    inline double sineAt (double hz, int frame, double sampleRate)
    {
        return std::sin (2.0 * std::numbers::pi * hz * static_cast<double> (frame) / sampleRate);
    }

    /** A steady sine of `amplitude` at `hz`, the same on every channel, from
        frame `firstFrame` of the tone on.
    */
    inline AudioChannels makeSine (int numChannels, int numFrames, double sampleRate, double hz, float amplitude, int firstFrame = 0)
    {
        AudioChannels channels (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (numFrames)));

        for (auto& channel : channels)
            for (int i = 0; i < numFrames; ++i)
                channel[static_cast<size_t> (i)] = amplitude * static_cast<float> (sineAt (hz, firstFrame + i, sampleRate));

        return channels;
    }

    /** A tone with broadband noise, different on each channel, so that both
        the high-passed band and the channels' independence are exercised.
    */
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
                const auto tone = sineAt (hz, i, sampleRate);
                channels[static_cast<size_t> (c)][static_cast<size_t> (i)] = static_cast<float> (0.45 * tone + 0.3 * white);
            }
        }

        return channels;
    }

}
