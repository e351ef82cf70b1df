#pragma once

// The one table of the state chunks that the restore tests try and that the
// fuzzer starts from, each under the name of the restore rule or the damage
// it tries. What the module must make of a chunk is for the tests to say:
// the table holds only the bytes, so that a chunk the tests look up by name
// is the very one the fuzzer's seed of that name holds.

#include "state/StateChunks.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quelvane::test
{
    struct NamedChunk
    {
        std::string_view name;
        Bytes bytes;
    };

    // The values that a chunk of the table carries unless its name says otherwise.
    inline std::string carriedXml() { return stateXml ("20.0", "0.0"); }

    inline const std::vector<NamedChunk> namedChunks = [] {
        const auto carried = carriedXml();
        const auto block = processorBlock (carried);
        const auto firstBytes = [] (Bytes bytes, size_t n) { bytes.resize (n); return bytes; };
        const auto withXmlText = [] (std::string_view afterDeclaration) { return withTrailer (processorBlock (std::string (xmlDeclaration) + std::string (afterDeclaration))); };

        // A text length far beyond the data: a processor handed more than
        // the chunk would read past its end, which AddressSanitizer reports.
        const auto overlong = processorBlock (carried, 0x7ffffff0u);
        const auto inFrontOfTrailer = static_cast<std::int64_t> (overlong.size());

        // A private length whose high 32 bits are `highWord` and whose low 32
        // are chosen so that, with the overlong block in front of the
        // trailer, what the length leaves in front of the trailer's zero
        // word, worked out in 64 bits and cut to 32, comes to one megabyte.
        const auto lengthLeavingAMegabyte = [inFrontOfTrailer] (std::uint32_t highWord) {
            const auto lowWord = static_cast<std::uint32_t> (inFrontOfTrailer - (1 << 20));
            return static_cast<std::int64_t> (std::uint64_t { highWord } << 32 | lowWord);
        };

        // The marker and a private length of one byte, without the zero word
        // in front: shorter than any whole trailer.
        const auto tooShortForATrailer = [] { auto bytes = withTrailer ({}, 1); bytes.erase (bytes.begin(), bytes.begin() + 8); return bytes; }();

        // The carried state up to its end tag, which never comes.
        const auto unclosed = carried.substr (xmlDeclaration.size(), carried.rfind ("</") - xmlDeclaration.size());

        return std::vector<NamedChunk> {
            // Whole chunks, and values as text that a host or another
            // version might have stored.
            { "Plain", withTrailer (block) },
            { "RootTagInOtherLetterCase", withTrailer (processorBlock (stateXml ("20.0", "0.0", "quelvaneSTATE"))) },
            { "AboveRangeIsLimited", stateChunk ("150", "0.0") },
            { "BelowRangeIsLimited", stateChunk ("-5", "0.0") },
            { "OffGridSnapsToHundredths", stateChunk ("33.333", "0.0") },
            { "TextOfAnEqualValueIsKept", stateChunk ("50", "0.0") },
            { "InfinityIsLimited", stateChunk ("inf", "-inf") },
            { "NotANumberMeansDefault", stateChunk ("nan", "NaN") },
            { "InfinityInBoth", stateChunk ("inf", "inf") },
            { "MinusInfinityInBoth", stateChunk ("-inf", "-inf") },
            { "NotANumberInBoth", stateChunk ("nan", "nan") },
            // Repeated "value" attributes: not well-formed, but the framework's parser takes them.
            { "RepeatedValueTheFirstCounts", stateChunk (R"(20.0" value="90.0)", R"(1.0" value="0.0)") },
            { "RepeatedNotANumberMeansDefault", stateChunk (R"(nan" value="nan)", R"(nan" value="1.0)") },
            { "MissingValueMeansDefault", withTrailer (processorBlock (stateXml (std::nullopt, "0.0"))) },
            { "MissingParameterKeepsItsValue", withTrailer (processorBlock (stateXml ("10.0", {}, "QuelvaneState", true))) },

            // The processor's block with a field damaged, without the client's
            // trailer, or with a private block in the trailer.
            { "LengthFieldBeyondTheData", withTrailer (processorBlock (carried, 10000)) },
            { "BareProcessorBlock", block },
            { "PrivateBlockIsStripped", withTrailer (block, 5, { 'J', 'U', 'N', 'K', '!' }) },
            { "EightBytes", firstBytes (block, 8) },
            { "WrongMagic", withTrailer (processorBlock (carried, {}, processorBlockMagic + 1)) },
            { "ZeroLength", withTrailer (processorBlock (carried, 0)) },
            { "NegativeLength", withTrailer (processorBlock (carried, 0x80000000u + 134)) },

            // Text that is no state of ours, though some of it carries values.
            { "NotXml", withTrailer (processorBlock ("QuelvaneState amount=20")) },
            // A character cut short at the very end of the text: the framework's XML
            // parser would step past the end of its copy of the text.
            { "TruncatedUtf8", withXmlText (std::string (R"(<QuelvaneState><PARAM id="amount" value="20.0"/>)") + "\xf0") },
            // A lead byte followed by one that cannot continue its character, inside
            // the text: not UTF-8 either, though nothing is cut short at the end.
            { "CharacterWithoutItsContinuation", stateChunk (std::string ("2\xc3") + "0.0", "0.0") },
            // The framework's parser once went round for ever on a processing
            // instruction followed by text inside an element.
            { "ProcessingInstructionBeforeText", withXmlText (unclosed + "<?x?>y") },
            // The framework's parser expands a document type's entities by unbounded
            // recursion: one that names itself overflows the stack.
            { "SelfReferencingEntity", withXmlText (R"(<!DOCTYPE QuelvaneState [<!ENTITY a "Y&a;">]>)"
                                                    R"(<QuelvaneState><PARAM id="amount" value="&a;"/></QuelvaneState>)") },
            { "DocumentTypeAfterAComment", withXmlText ("<!--x--><!DOCTYPE QuelvaneState>" + carried.substr (xmlDeclaration.size())) },
            { "HarmlessEntity", withXmlText (R"(<!DOCTYPE QuelvaneState [<!ENTITY v "20.0">]>)"
                                             R"(<QuelvaneState><PARAM id="amount" value="&v;"/><PARAM id="bypass" value="0.0"/></QuelvaneState>)") },
            { "OtherRootTag", withTrailer (processorBlock (stateXml ("20.0", "0.0", "OtherState"))) },

            // Trailers whose private length does not fit in front of them:
            // one byte too long, and four lengths alike in their low 32 bits:
            // just under 4 GiB, just under a megabyte below zero, and near
            // either end of the 64-bit range.
            { "PrivateLengthOneByteTooLong", withTrailer (overlong, inFrontOfTrailer + 1) },
            { "PrivateLengthWrapsToAMegabyte", withTrailer (overlong, lengthLeavingAMegabyte (0)) },
            { "PrivateLengthNegative", withTrailer (overlong, lengthLeavingAMegabyte (0xffffffffu)) },
            { "PrivateLengthNearTheLargest", withTrailer (overlong, lengthLeavingAMegabyte (0x7fffffffu)) },
            { "PrivateLengthNearTheSmallest", withTrailer (overlong, lengthLeavingAMegabyte (0x80000000u)) },

            // A private length that takes all that is in front of the
            // trailer, a trailer with nothing in front, and a chunk too short
            // to be a whole trailer though it ends in one's length and marker.
            { "PrivateLengthFitsExactly", withTrailer (overlong, inFrontOfTrailer) },
            { "EmptyTrailer", withTrailer ({}, 0) },
            { "TooShortForATrailer", tooShortForATrailer },
        };
    }();

    inline const Bytes& chunkNamed (std::string_view name)
    {
        for (const auto& chunk : namedChunks)
            if (chunk.name == name)
                return chunk.bytes;

        throw std::invalid_argument ("the table has no chunk named " + std::string (name));
    }
}
