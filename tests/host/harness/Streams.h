#pragma once

#include <public.sdk/source/common/memorystream.h>

#include <cstdint>
#include <span>
#include <vector>

namespace quelvane::testhost
{
    using Bytes = std::vector<std::uint8_t>;

    /** An empty, growable stream for the plug-in to write to. */
    Steinberg::IPtr<Steinberg::MemoryStream> makeStream();

    /** A stream that holds a copy of `bytes`, positioned at its start. */
    Steinberg::IPtr<Steinberg::MemoryStream> makeStream (std::span<const std::uint8_t> bytes);

    /** Everything written to `stream`, whatever its position. */
    Bytes bytesOf (const Steinberg::MemoryStream& stream);
}
