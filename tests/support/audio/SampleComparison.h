#pragma once

// Comparison of whole signals: bit for bit, for outputs that must be the same
// arithmetic as their yardstick, and by their largest difference, for outputs
// that need only come within a bound of it.

#include "audio/AudioChannels.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace quelvane::test
{
    /** Empty when the two are identical bit for bit, otherwise what differs
        first: the shape, or the channel and frame of the first sample.
    */
    inline std::string firstDifference (const AudioChannels& actual, const AudioChannels& expected)
    {
        std::ostringstream out;
        out.precision (9);

        if (actual.size() != expected.size())
        {
            out << actual.size() << " channel(s) instead of " << expected.size();
            return out.str();
        }

        for (size_t c = 0; c < expected.size(); ++c)
        {
            const auto& a = actual[c];
            const auto& e = expected[c];

            if (a.size() != e.size())
            {
                out << "channel " << c << " has " << a.size() << " frames instead of " << e.size();
                return out.str();
            }

            if (std::memcmp (a.data(), e.data(), e.size() * sizeof (float)) == 0)
                continue;

            for (size_t i = 0; i < e.size(); ++i)
            {
                if (std::memcmp (&a[i], &e[i], sizeof (float)) != 0)
                {
                    out << "channel " << c << ", frame " << i << ": " << a[i] << " instead of " << e[i];
                    return out.str();
                }
            }
        }

        return {};
    }

    /** The largest difference between the two, sample for sample, from frame
        `fromFrame` on. Signals of different shapes, and a NaN on either side,
        give a difference that no bound admits.
    */
    inline float largestDifference (const AudioChannels& actual, const AudioChannels& expected, size_t fromFrame = 0)
    {
        if (actual.size() != expected.size())
            return std::numeric_limits<float>::infinity();

        auto largest = 0.0f;

        for (size_t c = 0; c < expected.size(); ++c)
        {
            if (actual[c].size() != expected[c].size())
                return std::numeric_limits<float>::infinity();

            for (auto i = fromFrame; i < expected[c].size(); ++i)
            {
                const auto difference = std::abs (actual[c][i] - expected[c][i]);

                if (std::isnan (difference))
                    return difference;

                if (difference > largest)
                    largest = difference;
            }
        }

        return largest;
    }
}
