// Writes the fuzzer's seed chunks: three saved states (default, bypassed,
// amount 50 %) and one chunk for each restore rule, so that fuzzing starts from every
// path the restore can take.

#include "state/StateChunks.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace quelvane::test;

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }

    const auto block = processorBlock (stateXml ("20.0", "0.0"));
    const auto overlong = processorBlock (stateXml ("20.0", "0.0"), 0x7ffffff0u);

    const std::vector<std::pair<std::string, Bytes>> seeds {
        { "default", stateChunk ("0.0", "0.0") },
        { "bypassed", stateChunk ("0.0", "1.0") },
        { "amount-50", stateChunk ("50.0", "0.0") },
        { "root-tag-letter-case", withTrailer (processorBlock (stateXml ("20.0", "0.0", "quelvaneSTATE"))) },
        { "above-range", stateChunk ("150", "0.0") },
        { "below-range", stateChunk ("-5", "0.0") },
        { "off-grid", stateChunk ("33.333", "0.0") },
        { "whole-number-text", stateChunk ("50", "1") },
        { "not-a-number", stateChunk ("nan", "inf") },
        { "repeated-value", stateChunk (R"(nan" value="20.0)", "0.0") },
        { "missing-value", withTrailer (processorBlock (stateXml (std::nullopt, "0.0"))) },
        { "missing-param", withTrailer (processorBlock (stateXml ("10.0", {}, "QuelvaneState", true))) },
        { "length-beyond-data", withTrailer (processorBlock (stateXml ("20.0", "0.0"), 10000)) },
        { "bare-block", block },
        { "private-block", withTrailer (block, 5, { 'J', 'U', 'N', 'K', '!' }) },
        { "private-length-too-large", withTrailer (overlong, static_cast<std::int64_t> (overlong.size()) + 1) },
        { "private-length-negative", withTrailer (overlong, -1) },
        { "eight-bytes", Bytes (block.begin(), block.begin() + 8) },
        { "wrong-magic", withTrailer (processorBlock (stateXml ("20.0", "0.0"), {}, 0x21324357)) },
        { "zero-length", withTrailer (processorBlock (stateXml ("20.0", "0.0"), 0)) },
        { "not-xml", withTrailer (processorBlock ("QuelvaneState amount=20")) },
        { "other-root-tag", withTrailer (processorBlock (stateXml ("20.0", "0.0", "OtherState"))) },
        { "truncated-utf8", withTrailer (processorBlock (std::string (xmlDeclaration) + R"(<QuelvaneState><PARAM id="amount" value="20.0"/>)" + "\xf0")) },
        { "character-without-continuation", stateChunk (std::string ("2\xc3") + "0.0", "0.0") },
        { "document-type", withTrailer (processorBlock (std::string (xmlDeclaration) + R"(<!DOCTYPE QuelvaneState [<!ENTITY v "20.0">]>)"
                                                                                       R"(<QuelvaneState><PARAM id="amount" value="&v;"/></QuelvaneState>)")) },
        { "processing-instruction-before-text", withTrailer (processorBlock (std::string (xmlDeclaration) + "<QuelvaneState><?x?>y")) },
    };

    for (const auto& [name, bytes] : seeds)
    {
        std::ofstream file (std::string (argv[1]) + "/" + name + ".chunk", std::ios::binary);
        file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));

        if (! file)
        {
            std::fprintf (stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
    }

    return 0;
}
