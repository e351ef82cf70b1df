// How the built module restores a chunk: what it accepts and how it reads
// the values, what it refuses without a trace, how the client's trailer is
// stripped (including trailers that lie about their size), and how the
// controller follows. Each case starts from amount 70 % and bypass on and
// checks the chunk that the next save produces, which shows the restored
// values exactly as the parameter tree holds them.

#include "host/HostedPlugin.h"
#include "state/StateChunks.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quelvane::test;

namespace
{
    const auto startingXml = stateXml ("70.0", "1.0");

    struct RestoreCase
    {
        const char* name;
        Bytes chunk;
        std::string savedXmlAfter;
    };

    std::ostream& operator<< (std::ostream& out, const RestoreCase& c) { return out << c.name; }

    void expectRestore (const RestoreCase& c)
    {
        HostedPlugin host;
        host.setParameters (70.0, true);
        ASSERT_EQ (xmlOf (host.plugin.getState()), startingXml);

        EXPECT_EQ (host.plugin.setState (c.chunk), Steinberg::kResultOk) << "the client reports success whatever the processor did";
        EXPECT_EQ (xmlOf (host.plugin.getState()), c.savedXmlAfter) << c.name;
    }

    Bytes firstBytes (Bytes bytes, size_t n)
    {
        bytes.resize (n);
        return bytes;
    }

    const auto restoredXml = stateXml ("20.0", "0.0");
    const auto restoredBlock = processorBlock (restoredXml);

    // A text length far beyond the data: a processor handed more than the
    // chunk would read past its end, which AddressSanitizer reports.
    const auto overlongBlock = processorBlock (restoredXml, 0x7ffffff0u);
    const auto inFrontOfTrailer = static_cast<std::int64_t> (overlongBlock.size());

    // The marker and a private length of 0, but no room for the zero word in front.
    const auto tooShortForATrailer = [] { auto bytes = withTrailer ({}, 0); bytes.erase (bytes.begin(), bytes.begin() + 8); return bytes; }();
}

namespace
{
    const auto caseName = [] (const auto& info) { return std::string (info.param.name); };

    const RestoreCase acceptedChunks[] = {
        { "Plain", withTrailer (restoredBlock), restoredXml },
        { "RootTagInOtherLetterCase", withTrailer (processorBlock (stateXml ("20.0", "0.0", "quelvaneSTATE"))),
          stateXml ("20.0", "0.0", "quelvaneSTATE") },
        { "AboveRangeIsLimited", stateChunk ("150", "0.0"), stateXml ("100.0", "0.0") },
        { "BelowRangeIsLimited", stateChunk ("-5", "0.0"), stateXml ("0.0", "0.0") },
        // The range puts 33.333 on the grid as 0.01 × 3333 in single precision,
        // one step below the single-precision number nearest 33.33.
        { "OffGridSnapsToHundredths", stateChunk ("33.333", "0.0"), stateXml ("33.32999801635742", "0.0") },
        { "TextOfAnEqualValueIsKept", stateChunk ("50", "0.0"), stateXml ("50", "0.0") },
        { "InfinityIsLimited", stateChunk ("inf", "-inf"), stateXml ("100.0", "0.0") },
        { "NotANumberMeansDefault", stateChunk ("nan", "NaN"), stateXml ("0.0", "0.0") },
        // Repeated "value" attributes: the parameter takes the first, and the
        // next save must say so rather than write back a later one's text.
        { "RepeatedValueTheFirstCounts", stateChunk (R"(20.0" value="90.0)", R"(1.0" value="0.0)"), stateXml ("20.0", "1.0") },
        { "RepeatedNotANumberMeansDefault", stateChunk (R"(nan" value="nan)", R"(nan" value="1.0)"), stateXml ("0.0", "0.0") },
        { "MissingValueMeansDefault", withTrailer (processorBlock (stateXml (std::nullopt, "0.0"))), stateXml ("0.0", "0.0") },
        { "MissingParameterKeepsItsValue", withTrailer (processorBlock (stateXml ("10.0", {}, "QuelvaneState", true))),
          stateXml ("10.0", "1.0") },
        { "LengthFieldBeyondTheData", withTrailer (processorBlock (restoredXml, 10000)), restoredXml },
        { "BareProcessorBlock", restoredBlock, restoredXml },
        { "PrivateBlockIsStripped", withTrailer (restoredBlock, 5, { 'J', 'U', 'N', 'K', '!' }), restoredXml },
    };

    const RestoreCase refusedChunks[] = {
        { "EightBytes", firstBytes (restoredBlock, 8), startingXml },
        { "WrongMagic", withTrailer (processorBlock (restoredXml, {}, 0x21324357)), startingXml },
        { "ZeroLength", withTrailer (processorBlock (restoredXml, 0)), startingXml },
        { "NegativeLength", withTrailer (processorBlock (restoredXml, 0x80000000u + 134)), startingXml },
        { "NotXml", withTrailer (processorBlock ("QuelvaneState amount=20")), startingXml },
        // A character cut short at the very end of the text: the framework's XML
        // parser would step past the end of its copy of the text.
        { "TruncatedUtf8",
          withTrailer (processorBlock (std::string (xmlDeclaration) + R"(<QuelvaneState><PARAM id="amount" value="20.0"/>)" + "\xf0")),
          startingXml },
        // A lead byte followed by one that cannot continue its character, inside
        // the text: not UTF-8 either, though nothing is cut short at the end.
        { "CharacterWithoutItsContinuation", stateChunk (std::string ("2\xc3") + "0.0", "0.0"), startingXml },
        // The framework's parser once went round for ever on a processing
        // instruction followed by text inside an element.
        { "ProcessingInstructionBeforeText", withTrailer (processorBlock (std::string (xmlDeclaration) + "<QuelvaneState><?x?>y")),
          startingXml },
        // The framework's parser expands a document type's entities by unbounded
        // recursion: one that names itself overflows the stack. No document type
        // is read, not even a harmless one.
        { "SelfReferencingEntity",
          withTrailer (processorBlock (std::string (xmlDeclaration) + R"(<!DOCTYPE QuelvaneState [<!ENTITY a "Y&a;">]>)"
                                                                      R"(<QuelvaneState><PARAM id="amount" value="&a;"/></QuelvaneState>)")),
          startingXml },
        { "DocumentTypeAfterAComment",
          withTrailer (processorBlock (std::string (xmlDeclaration) + "<!--x--><!DOCTYPE QuelvaneState>" + restoredXml.substr (xmlDeclaration.size()))),
          startingXml },
        { "HarmlessEntity",
          withTrailer (processorBlock (std::string (xmlDeclaration) + R"(<!DOCTYPE QuelvaneState [<!ENTITY v "20.0">]>)"
                                                                      R"(<QuelvaneState><PARAM id="amount" value="&v;"/><PARAM id="bypass" value="0.0"/></QuelvaneState>)")),
          startingXml },
        { "OtherRootTag", withTrailer (processorBlock (stateXml ("20.0", "0.0", "OtherState"))), startingXml },
    };

    // A trailer's private length that does not fit in front of it is no trailer
    // of the client's: the whole data goes to the processor, which finds its
    // block at the front and the end of its text at the zero byte. One that
    // fits exactly leaves nothing for the processor, which then is not called.
    const RestoreCase lyingTrailers[] = {
        { "OneByteTooLong", withTrailer (overlongBlock, inFrontOfTrailer + 1), restoredXml },
        { "WrapsToAMegabyte", withTrailer (overlongBlock, (std::int64_t { 1 } << 32) + inFrontOfTrailer - (1 << 20)), restoredXml },
        { "Negative", withTrailer (overlongBlock, inFrontOfTrailer - (1 << 20)), restoredXml },
        { "MinusOne", withTrailer (overlongBlock, -1), restoredXml },
        { "Largest", withTrailer (overlongBlock, std::numeric_limits<std::int64_t>::max()), restoredXml },
        { "FitsExactly", withTrailer (overlongBlock, inFrontOfTrailer), startingXml },
        { "EmptyTrailer", withTrailer ({}, 0), startingXml },
        { "TooShortForATrailer", tooShortForATrailer, startingXml },
    };
}

class AcceptedChunks : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (AcceptedChunks, RestoreTheirValues)
{
    expectRestore (GetParam());
}

INSTANTIATE_TEST_SUITE_P (Restore, AcceptedChunks, ::testing::ValuesIn (acceptedChunks), caseName);

class RefusedChunks : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (RefusedChunks, ChangeNothing)
{
    expectRestore (GetParam());
}

INSTANTIATE_TEST_SUITE_P (Restore, RefusedChunks, ::testing::ValuesIn (refusedChunks), caseName);

class LyingTrailers : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (LyingTrailers, NeverLetTheProcessorReadOutsideTheChunk)
{
    expectRestore (GetParam());
}

INSTANTIATE_TEST_SUITE_P (Restore, LyingTrailers, ::testing::ValuesIn (lyingTrailers), caseName);

// The tree is written back only when a parameter moves: a value that is no
// finite number must not come back in the next save when the parameter
// already held what the value stands for.
struct NonFiniteCase
{
    const char* name;
    double startingAmount;
    bool startingBypass;
    Bytes chunk;
    std::string savedXmlAfter;
};

std::ostream& operator<< (std::ostream& out, const NonFiniteCase& c) { return out << c.name; }

class NonFiniteValues : public ::testing::TestWithParam<NonFiniteCase>
{
};

TEST_P (NonFiniteValues, NeverComeBackInTheNextSave)
{
    const auto& c = GetParam();
    HostedPlugin host;
    host.setParameters (c.startingAmount, c.startingBypass);

    host.plugin.setState (c.chunk);
    EXPECT_EQ (xmlOf (host.plugin.getState()), c.savedXmlAfter);
}

const NonFiniteCase nonFiniteCases[] = {
    { "NotANumberAtTheDefaults", 0.0, false, stateChunk ("nan", "nan"), stateXml ("0.0", "0.0") },
    { "InfinityAtTheTop", 100.0, true, stateChunk ("inf", "inf"), stateXml ("100.0", "1.0") },
    { "MinusInfinityAtTheBottom", 0.0, false, stateChunk ("-inf", "-inf"), stateXml ("0.0", "0.0") },
};

INSTANTIATE_TEST_SUITE_P (Restore, NonFiniteValues, ::testing::ValuesIn (nonFiniteCases), caseName);

//==============================================================================
TEST (Restore, LetterCaseOfTheRootTagLastsThroughLaterSaves)
{
    HostedPlugin host;
    host.plugin.setState (withTrailer (processorBlock (stateXml ("20.0", "0.0", "QUELVANEstate"))));
    host.setParameters (33.0, true);

    EXPECT_EQ (xmlOf (host.plugin.getState()), stateXml ("33.0", "1.0", "QUELVANEstate"));
}

TEST (Restore, TextOfAnEqualValueIsWrittenBackUntilTheValueMoves)
{
    HostedPlugin host;
    host.plugin.setState (stateChunk ("50", "0.0"));
    EXPECT_EQ (xmlOf (host.plugin.getState()), stateXml ("50", "0.0"));

    host.setParameters (51.0, false);
    EXPECT_EQ (xmlOf (host.plugin.getState()), stateXml ("51.0", "0.0"));
}

TEST (Restore, TheControllerFollowsTheComponent)
{
    HostedPlugin host;
    host.setParameters (70.0, true);

    const auto chunk = stateChunk ("42.5", "0.0");
    host.plugin.setState (chunk);
    host.plugin.componentHandler().clear();
    EXPECT_EQ (host.plugin.setComponentState (chunk), Steinberg::kResultOk);

    // The component's values, as its next save shows them, normalised.
    ASSERT_EQ (xmlOf (host.plugin.getState()), stateXml ("42.5", "0.0"));
    EXPECT_NEAR (host.plugin.getParamNormalized (ParamId::amount), 0.425, 1.0e-7);
    EXPECT_EQ (host.plugin.getParamNormalized (ParamId::bypass), 0.0);

    const auto flags = host.plugin.componentHandler().restartFlags();
    EXPECT_TRUE (std::any_of (flags.begin(), flags.end(), [] (auto f) { return (f & Steinberg::Vst::kParamValuesChanged) != 0; }));

    // A refused chunk leaves both sides where they were.
    const auto refused = withTrailer (processorBlock (stateXml ("20.0", "1.0", "OtherState")));
    host.plugin.setState (refused);
    host.plugin.setComponentState (refused);
    EXPECT_NEAR (host.plugin.getParamNormalized (ParamId::amount), 0.425, 1.0e-7);
    EXPECT_EQ (host.plugin.getParamNormalized (ParamId::bypass), 0.0);
}
