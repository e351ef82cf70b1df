#pragma once

#include <vector>

namespace quelvane::test
{
    /** Audio of one bus: one vector of samples per channel, all of one length. */
    using AudioChannels = std::vector<std::vector<float>>;
}
