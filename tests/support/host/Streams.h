#pragma once

#include "Bytes.h"

#include <public.sdk/source/common/memorystream.h>

#include <cstdint>
#include <span>

namespace quelvane::test
{
    /** An empty, growable stream for the plug-in to write to. */
    Steinberg::IPtr<Steinberg::MemoryStream> makeStream();

    /** A stream that holds a copy of `bytes`, positioned at its start. */
    Steinberg::IPtr<Steinberg::MemoryStream> makeStream (std::span<const std::uint8_t> bytes);

    /** Everything written to `stream`, whatever its position. */
    Bytes bytesWritten (const Steinberg::MemoryStream& stream);
}
