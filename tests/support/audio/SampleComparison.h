#pragma once

// Bit-exact comparison of whole signals, for outputs that must be the same
// arithmetic as their yardstick.

#include "audio/AudioChannels.h"

#include <cstring>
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
}
