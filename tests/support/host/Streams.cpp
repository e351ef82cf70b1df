/*
 * Builds MemoryStreams for state calls and reads back all the bytes written to them.
 */
#include "host/Streams.h"
#include "host/ComObject.h"

namespace quelvane::test
{
    using namespace Steinberg;

    IPtr<MemoryStream> makeStream()
    {
        return makeComObject<MemoryStream>();
    }

    IPtr<MemoryStream> makeStream (std::span<const std::uint8_t> bytes)
    {
        auto stream = makeStream();
        Bytes copy (bytes.begin(), bytes.end());
        stream->write (copy.data(), static_cast<int32> (copy.size()), nullptr);
        // Writing leaves the position at the end, so seeking back to 0 lets the plug-in read from
        // the start.
        stream->seek (0, IBStream::kIBSeekSet, nullptr);
        return stream;
    }

    Bytes bytesWritten (const MemoryStream& stream)
    {
        // A null buffer gives empty Bytes; otherwise getSize() bytes are copied from the start,
        // whatever the position.
        const auto* data = reinterpret_cast<const std::uint8_t*> (stream.getData());
        return data == nullptr ? Bytes {} : Bytes (data, data + stream.getSize());
    }
}
