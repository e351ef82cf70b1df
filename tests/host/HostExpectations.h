#pragma once

// What a host must find in the module, and helpers to read the SDK's
// fixed-width, zero-padded fields, shared by the host-side test files.

#include <pluginterfaces/base/funknown.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace quelvane::test
{
    /** A four-character code as a 32-bit number whose most significant byte
        is its first character, the way the client forms class IDs.
    */
    constexpr Steinberg::uint32 fourCharCode (const char (&code)[5]) noexcept
    {
        Steinberg::uint32 result = 0;

        for (int i = 0; i < 4; ++i)
            result = (result << 8) | std::uint8_t (code[i]);

        return result;
    }

    constexpr auto makerCode = fourCharCode ("Vrln");
    constexpr auto pluginCode = fourCharCode ("Qlvn");

    /** The 16 bytes of an ID whose first two words the client fixes per role,
        in the SDK's byte order for this platform.
    */
    inline std::array<char, 16> classIdBytes (Steinberg::uint32 word1, Steinberg::uint32 word2)
    {
        Steinberg::TUID id {};
        Steinberg::FUID (word1, word2, makerCode, pluginCode).toTUID (id);

        std::array<char, 16> bytes {};
        std::copy (std::begin (id), std::end (id), bytes.begin());
        return bytes;
    }

    template <typename Char, std::size_t size>
    std::basic_string<Char> fieldText (const Char (&field)[size])
    {
        return { field, std::find (field, field + size, Char {}) };
    }

    /** True when everything after the field's text is zero, as the SDK's
        string fields must be for hosts that compare whole fields.
    */
    template <typename Char, std::size_t size>
    bool isZeroPadded (const Char (&field)[size])
    {
        const auto* end = std::find (field, field + size, Char {});
        return std::all_of (end, field + size, [] (Char c) { return c == Char {}; });
    }

    /** A structure for the plug-in to fill, first filled with a non-zero
        pattern so that fields it leaves alone do not pass for zero padding.
    */
    template <typename Info>
    Info filledWithGarbage() noexcept
    {
        Info info;
        std::memset (static_cast<void*> (&info), 0x55, sizeof (info));
        return info;
    }
}
