// The state chunk that hosts store in projects and presets, byte for byte as
// the built module hands it over: the processor's packed XML and the
// client's trailer. The expected chunks are written out literally here, not
// built by the helpers the other state tests use.

#include "host/HostedPlugin.h"
#include "state/StateChunks.h"

#include <gtest/gtest.h>

using namespace quelvane::test;
using namespace std::string_literals;

namespace
{
    // The byte-for-byte copy of the text keeps any zero bytes it holds, which each chunk below
    // depends on.
    Bytes bytesFromText (const std::string& text) { return Bytes (text.begin(), text.end()); }

    // Sixteen zero bytes and then the marker text, 31 bytes in all; the marker's own terminating
    // zero is not appended.
    const auto trailer = std::string (16, '\0') + "JUCEPrivateData";

    // After the four-byte magic, 0x86 = 134 is the length of the XML text alone, without the zero
    // byte after it, so the chunk is 8 + 134 + 1 + 31 = 174 bytes.
    const auto defaultChunk = bytesFromText ("VC2!\x86\0\0\0"s
                                             R"(<?xml version="1.0" encoding="UTF-8"?> )"
                                             R"(<QuelvaneState><PARAM id="amount" value="0.0"/><PARAM id="bypass" value="0.0"/></QuelvaneState>)" +
                                             "\0"s + trailer);

    const auto bypassedChunk = bytesFromText ("VC2!\x86\0\0\0"s
                                              R"(<?xml version="1.0" encoding="UTF-8"?> )"
                                              R"(<QuelvaneState><PARAM id="amount" value="0.0"/><PARAM id="bypass" value="1.0"/></QuelvaneState>)" +
                                              "\0"s + trailer);

    // The length is 0x87 = 135 because "50.0" is one character longer than "0.0", which makes this
    // chunk 175 bytes.
    const auto halfAmountChunk = bytesFromText ("VC2!\x87\0\0\0"s
                                                R"(<?xml version="1.0" encoding="UTF-8"?> )"
                                                R"(<QuelvaneState><PARAM id="amount" value="50.0"/><PARAM id="bypass" value="0.0"/></QuelvaneState>)" +
                                                "\0"s + trailer);
}

TEST (SavedChunk, HasTheFixedLayoutByteForByte)
{
    struct Case
    {
        const char* name;
        double amount;
        bool bypassed;
        const Bytes& expected;
        size_t size;
    };

    const Case cases[] {
        { "default", 0.0, false, defaultChunk, 174 },
        { "bypassed", 0.0, true, bypassedChunk, 174 },
        { "amount 50", 50.0, false, halfAmountChunk, 175 },
    };

    for (const auto& [name, amount, bypassed, expected, size] : cases)
    {
        HostedPlugin host;

        // The default case is a fresh instance's save, with no block processed at all.
        if (amount != 0.0 || bypassed)
            host.setParameters (amount, bypassed);

        const auto saved = host.plugin.getState();
        EXPECT_EQ (saved.size(), size) << name;
        EXPECT_EQ (saved, expected) << name << ": " << std::string (saved.begin(), saved.end());
        // Saving twice in a row must give identical bytes, so nothing in the chunk changes from
        // one save to the next.
        EXPECT_EQ (host.plugin.getState(), saved) << name << ": a second save differs";
    }
}

TEST (SavedChunk, RestoringTheDefaultChunkBringsBackTheDefaults)
{
    HostedPlugin host;
    host.setParameters (70.0, true);
    // Guarantees that the restore below has values to change, so the comparison after it can fail.
    ASSERT_NE (host.plugin.getState(), defaultChunk);

    EXPECT_EQ (host.plugin.setState (defaultChunk), Steinberg::kResultOk);
    EXPECT_EQ (host.plugin.getState(), defaultChunk);
}
