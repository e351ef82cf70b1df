// How the built module restores a chunk: what it accepts and how it reads
// the values, what it refuses without a trace, how the client's trailer is
// stripped (including trailers that lie about their size), and how the
// controller follows. Each case checks the chunk that the next save
// produces, which shows the restored values exactly as the parameter tree
// holds them; the cases of the accepted, refused and trailer tables start
// from amount 70 % and bypass on, which no chunk carries both of.

#include "host/HostedPlugin.h"
#include "state/NamedChunks.h"

#include <gtest/gtest.h>

using namespace quelvane::test;

namespace
{
    const auto startingXml = stateXml ("70.0", "1.0");
    const auto restoredXml = carriedXml();

    // The chunk of the table by this name, and the next save's XML after it.
    struct RestoreCase
    {
        const char* name;
        std::string savedXmlAfter;
    };

    std::ostream& operator<< (std::ostream& out, const RestoreCase& c) { return out << c.name; }

    void expectRestore (const RestoreCase& c)
    {
        HostedPlugin host;
        host.setParameters (70.0, true);
        ASSERT_EQ (xmlOf (host.plugin.getState()), startingXml);

        EXPECT_EQ (host.plugin.setState (chunkNamed (c.name)), Steinberg::kResultOk) << "the client reports success whatever the processor did";
        EXPECT_EQ (xmlOf (host.plugin.getState()), c.savedXmlAfter) << c.name;
    }

    const RestoreCase acceptedChunks[] = {
        { "Plain", restoredXml },
        { "RootTagInOtherLetterCase", stateXml ("20.0", "0.0", "quelvaneSTATE") },
        { "AboveRangeIsLimited", stateXml ("100.0", "0.0") },
        { "BelowRangeIsLimited", stateXml ("0.0", "0.0") },
        // The range puts 33.333 on the grid as 0.01 × 3333 in single precision,
        // one step below the single-precision number nearest 33.33.
        { "OffGridSnapsToHundredths", stateXml ("33.32999801635742", "0.0") },
        { "TextOfAnEqualValueIsKept", stateXml ("50", "0.0") },
        { "InfinityIsLimited", stateXml ("100.0", "0.0") },
        { "NotANumberMeansDefault", stateXml ("0.0", "0.0") },
        // Repeated "value" attributes: the parameter takes the first, and the
        // next save must say so rather than write back a later one's text.
        { "RepeatedValueTheFirstCounts", stateXml ("20.0", "1.0") },
        { "RepeatedNotANumberMeansDefault", stateXml ("0.0", "0.0") },
        { "MissingValueMeansDefault", stateXml ("0.0", "0.0") },
        { "MissingParameterKeepsItsValue", stateXml ("10.0", "1.0") },
        { "LengthFieldBeyondTheData", restoredXml },
        { "BareProcessorBlock", restoredXml },
        { "PrivateBlockIsStripped", restoredXml },
    };

    // Each that holds any values at all holds others than the starting ones,
    // so that taking it would show in the next save.
    const RestoreCase refusedChunks[] = {
        { "EightBytes", startingXml },
        { "WrongMagic", startingXml },
        { "ZeroLength", startingXml },
        { "NegativeLength", startingXml },
        { "NotXml", startingXml },
        { "TruncatedUtf8", startingXml },
        { "CharacterWithoutItsContinuation", startingXml },
        { "ProcessingInstructionBeforeText", startingXml },
        // No document type is read, not even a harmless one.
        { "SelfReferencingEntity", startingXml },
        { "DocumentTypeAfterAComment", startingXml },
        { "HarmlessEntity", startingXml },
        { "OtherRootTag", startingXml },
    };

    // A trailer's private length that does not fit in front of it is no trailer
    // of the client's: the whole data goes to the processor, which finds its
    // block at the front and the end of its text at the zero byte. A client
    // that took such a length for a trailer's would hand the processor a size
    // of -1 for the first, and for the others one megabyte of a chunk of a few
    // hundred bytes.
    const RestoreCase lyingTrailers[] = {
        { "PrivateLengthOneByteTooLong", restoredXml },
        { "PrivateLengthWrapsToAMegabyte", restoredXml },
        { "PrivateLengthNegative", restoredXml },
        { "PrivateLengthNearTheLargest", restoredXml },
        { "PrivateLengthNearTheSmallest", restoredXml },
    };

    // Trailers at the edges of that rule: a private length that takes all that
    // is in front of the trailer, and a trailer with nothing in front, leave
    // nothing to restore; a chunk too short to be a whole trailer, though it
    // ends in a length and the marker, holds nothing of ours either. Each
    // leaves the state as it was.
    const RestoreCase trailersLeavingNothing[] = {
        { "PrivateLengthFitsExactly", startingXml },
        { "EmptyTrailer", startingXml },
        { "TooShortForATrailer", startingXml },
    };

    // The tree is written back only when a parameter moves: a value that is no
    // finite number must not come back in the next save when the parameter
    // already held what the value stands for.
    struct NonFiniteCase
    {
        const char* name;
        double startingAmount;
        bool startingBypass;
        const char* chunkName;
        std::string savedXmlAfter;
    };

    std::ostream& operator<< (std::ostream& out, const NonFiniteCase& c) { return out << c.name; }

    const NonFiniteCase nonFiniteCases[] = {
        { "NotANumberAtTheDefaults", 0.0, false, "NotANumberInBoth", stateXml ("0.0", "0.0") },
        { "InfinityAtTheTop", 100.0, true, "InfinityInBoth", stateXml ("100.0", "1.0") },
        { "MinusInfinityAtTheBottom", 0.0, false, "MinusInfinityInBoth", stateXml ("0.0", "0.0") },
    };
}

class AcceptedChunks : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (AcceptedChunks, RestoreTheirValues)
{
    expectRestore (GetParam());
}

INSTANTIATE_TEST_SUITE_P (Restore, AcceptedChunks, ::testing::ValuesIn (acceptedChunks));

class RefusedChunks : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (RefusedChunks, ChangeNothing)
{
    expectRestore (GetParam());
}

INSTANTIATE_TEST_SUITE_P (Restore, RefusedChunks, ::testing::ValuesIn (refusedChunks));

class LyingTrailers : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (LyingTrailers, HandTheWholeDataToTheProcessor)
{
    expectRestore (GetParam());
}

INSTANTIATE_TEST_SUITE_P (Restore, LyingTrailers, ::testing::ValuesIn (lyingTrailers));

class TrailersLeavingNothing : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (TrailersLeavingNothing, ChangeNothing)
{
    expectRestore (GetParam());
}

INSTANTIATE_TEST_SUITE_P (Restore, TrailersLeavingNothing, ::testing::ValuesIn (trailersLeavingNothing));

class NonFiniteValues : public ::testing::TestWithParam<NonFiniteCase>
{
};

TEST_P (NonFiniteValues, NeverComeBackInTheNextSave)
{
    const auto& c = GetParam();
    HostedPlugin host;

    // Away and back, then saved: a parameter's first change and any change
    // not yet saved mark it for writing, and the next save would then put
    // its value into the restored tree whatever the restore did with it.
    host.setParameters (50.0, ! c.startingBypass);
    host.setParameters (c.startingAmount, c.startingBypass);
    ASSERT_EQ (xmlOf (host.plugin.getState()), c.savedXmlAfter) << "the parameters already hold what the chunk's values stand for";

    host.plugin.setState (chunkNamed (c.chunkName));
    EXPECT_EQ (xmlOf (host.plugin.getState()), c.savedXmlAfter);
}

INSTANTIATE_TEST_SUITE_P (Restore, NonFiniteValues, ::testing::ValuesIn (nonFiniteCases));

//==============================================================================
TEST (Restore, LetterCaseOfTheRootTagLastsThroughLaterSaves)
{
    HostedPlugin host;
    host.plugin.setState (chunkNamed ("RootTagInOtherLetterCase"));
    host.setParameters (33.0, true);

    EXPECT_EQ (xmlOf (host.plugin.getState()), stateXml ("33.0", "1.0", "quelvaneSTATE"));
}

TEST (Restore, TextOfAnEqualValueIsWrittenBackUntilTheValueMoves)
{
    HostedPlugin host;
    host.plugin.setState (chunkNamed ("TextOfAnEqualValueIsKept"));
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
