#pragma once

// Builds state chunks as a host would store them, one layer at a time, so
// that tests can damage exactly one thing: the processor's packed-XML block
// (magic, text length, text, zero byte) and the client's trailer (a zero
// word, the private block, its length, the marker).

#include "Bytes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvane::test
{

    inline constexpr std::string_view xmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";
    inline constexpr std::uint32_t processorBlockMagic = 0x21324356;
    inline constexpr std::string_view trailerMarker = "JUCEPrivateData";

    inline void appendLittleEndian (Bytes& bytes, std::uint64_t value, int numBytes)
    {
        for (int i = 0; i < numBytes; ++i)
            bytes.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
    }

    // The `numBytes` at `offset`, which the caller has checked are there.
    inline std::uint64_t readLittleEndian (const Bytes& bytes, size_t offset, int numBytes)
    {
        std::uint64_t value = 0;

        for (int i = numBytes - 1; i >= 0; --i)
            value = value << 8 | bytes[offset + static_cast<size_t> (i)];

        return value;
    }

    inline void appendText (Bytes& bytes, std::string_view text)
    {
        bytes.insert (bytes.end(), text.begin(), text.end());
    }

    // The XML text of a state; a value of std::nullopt leaves that parameter's
    // "value" out, and `omitBypass` its whole PARAM element.
    inline std::string stateXml (std::optional<std::string_view> amount, std::optional<std::string_view> bypass,
                                 std::string_view rootTag = "QuelvaneState", bool omitBypass = false)
    {
        const auto param = [] (std::string_view id, std::optional<std::string_view> value) {
            auto text = "<PARAM id=\"" + std::string (id) + "\"";

            if (value)
                text += " value=\"" + std::string (*value) + "\"";

            return text + "/>";
        };

        auto xml = std::string (xmlDeclaration) + "<" + std::string (rootTag) + ">" + param ("amount", amount);

        if (! omitBypass)
            xml += param ("bypass", bypass);

        return xml + "</" + std::string (rootTag) + ">";
    }

    // What the processor writes: magic, text length (the real one unless given), text, zero byte.
    inline Bytes processorBlock (std::string_view xml, std::optional<std::uint32_t> lengthField = {}, std::uint32_t magic = processorBlockMagic)
    {
        Bytes bytes;
        appendLittleEndian (bytes, magic, 4);
        appendLittleEndian (bytes, lengthField.value_or (static_cast<std::uint32_t> (xml.size())), 4);
        appendText (bytes, xml);
        bytes.push_back (0);
        return bytes;
    }

    // What the client appends; the length field says `privateLength` whatever
    // the private block really holds.
    inline Bytes withTrailer (Bytes bytes, std::int64_t privateLength = 0, const Bytes& privateBlock = {})
    {
        appendLittleEndian (bytes, 0, 8);
        bytes.insert (bytes.end(), privateBlock.begin(), privateBlock.end());
        appendLittleEndian (bytes, static_cast<std::uint64_t> (privateLength), 8);
        appendText (bytes, trailerMarker);
        return bytes;
    }

    inline Bytes stateChunk (std::string_view amount, std::string_view bypass)
    {
        return withTrailer (processorBlock (stateXml (amount, bypass)));
    }

    // The XML text inside a chunk as the processor wrote it.
    inline std::string xmlOf (const Bytes& chunk)
    {
        if (chunk.size() < 9)
            return {};

        const auto length = static_cast<size_t> (readLittleEndian (chunk, 4, 4));
        return std::string (chunk.begin() + 8, chunk.begin() + 8 + static_cast<std::ptrdiff_t> (std::min (length, chunk.size() - 8)));
    }

}
