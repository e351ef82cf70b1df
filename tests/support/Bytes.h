#pragma once

#include <cstdint>
#include <vector>

namespace quelvane::test
{
    /** A state chunk or whatever else a stream holds. */
    using Bytes = std::vector<std::uint8_t>;
}
