// The host's view of the audio side: buses and their arrangements, sample
// precision, processing set-up and activation, tail, and the bypass switch,
// all through the interfaces a DAW uses, and the latency reported and seen in
// the output of an instance set up before or after activation.

#include "HostExpectations.h"
#include "audio/TestSignal.h"
#include "host/ParameterIds.h"
#include "host/TestHost.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

using namespace quelvane::test;
using namespace Steinberg;

namespace
{
    // The framework's Oversampling reports 3.137 samples for the exciter's
    // one 2x polyphase-IIR stage at maximum quality; hosts get it rounded.
    constexpr uint32 oversamplerLatency = 3;

    /** A quarter of a second of a bright sine through a new instance that
        `setUp` has prepared, with `amount` fully up, so that everything the
        processor was prepared with shows in the output.
    */
    AudioChannels renderFreshInstance (const std::function<void (PluginInstance&)>& setUp, int blockSize)
    {
        constexpr int length = 12000;

        PluginInstance plugin { builtModule() };
        setUp (plugin);
        EXPECT_EQ (plugin.setActive (true), kResultOk);
        EXPECT_EQ (plugin.setProcessing (true), kResultOk);

        AudioChannels rendered (2);
        const ParameterChange amountUp[] { { ParamId::amount, 0, 1.0 } };

        for (int start = 0; start < length; start += blockSize)
        {
            AudioChannels output (2, std::vector<float> (static_cast<size_t> (blockSize)));
            EXPECT_EQ (plugin.process (makeSine (2, blockSize, 48000.0, 3000.0, 0.5f, start), output,
                                       start == 0 ? std::span<const ParameterChange> (amountUp) : std::span<const ParameterChange> {}),
                       kResultOk);

            for (size_t c = 0; c < rendered.size(); ++c)
                rendered[c].insert (rendered[c].end(), output[c].begin(), output[c].end());
        }

        return rendered;
    }

    std::function<void (PluginInstance&)> setUpFor (double sampleRate, int32 maxBlock)
    {
        return [=] (PluginInstance& plugin) { ASSERT_EQ (plugin.setupProcessing (sampleRate, maxBlock), kResultOk); };
    }

    Vst::BusInfo busInfo (const PluginInstance& plugin, Vst::MediaType type, Vst::BusDirection direction,
                          int32 index, tresult& result)
    {
        auto info = filledWithGarbage<Vst::BusInfo>();
        result = plugin.component().getBusInfo (type, direction, index, info);
        return info;
    }
}

//==============================================================================
TEST (EventBuses, NoneInEitherDirectionAndTheirInformationIsRefused)
{
    PluginInstance plugin { builtModule() };

    for (auto direction : { Vst::kInput, Vst::kOutput })
    {
        EXPECT_EQ (plugin.component().getBusCount (Vst::kEvent, direction), 0);

        tresult result = kResultOk;
        const auto info = busInfo (plugin, Vst::kEvent, direction, 0, result);
        EXPECT_EQ (result, kResultFalse);

        const Vst::BusInfo zero {};
        EXPECT_EQ (std::memcmp (&info, &zero, sizeof (info)), 0) << "the refused bus information is not all zero";
    }
}

struct ExpectedAudioBus
{
    Vst::BusDirection direction;
    std::u16string name;
};

static std::ostream& operator<< (std::ostream& out, const ExpectedAudioBus& bus) { return out << (bus.direction == Vst::kInput ? "Input" : "Output"); }

class AudioBus : public testing::TestWithParam<ExpectedAudioBus>
{
};

TEST_P (AudioBus, IsOneStereoMainBusActiveByDefault)
{
    const auto& expected = GetParam();
    PluginInstance plugin { builtModule() };

    EXPECT_EQ (plugin.component().getBusCount (Vst::kAudio, expected.direction), 1);

    tresult result = kResultFalse;
    const auto info = busInfo (plugin, Vst::kAudio, expected.direction, 0, result);
    ASSERT_EQ (result, kResultTrue);
    EXPECT_EQ (info.mediaType, Vst::kAudio);
    EXPECT_EQ (info.direction, expected.direction);
    EXPECT_EQ (info.channelCount, 2);
    EXPECT_EQ (fieldText (info.name), expected.name);
    EXPECT_EQ (info.busType, Vst::kMain);
    EXPECT_EQ (info.flags, static_cast<uint32> (Vst::BusInfo::kDefaultActive));

    for (int32 index : { 1, -1 })
    {
        busInfo (plugin, Vst::kAudio, expected.direction, index, result);
        EXPECT_EQ (result, kResultFalse) << "bus index " << index;
    }
}

INSTANTIATE_TEST_SUITE_P (Directions, AudioBus,
                          testing::Values (ExpectedAudioBus { Vst::kInput, u"Input" },
                                           ExpectedAudioBus { Vst::kOutput, u"Output" }));

//==============================================================================
struct ArrangementCase
{
    const char* name;
    Vst::SpeakerArrangement startingFrom; // on both buses
    Vst::SpeakerArrangement input;
    Vst::SpeakerArrangement output;
    bool accepted;
    Vst::SpeakerArrangement afterwards; // on both buses
};

static std::ostream& operator<< (std::ostream& out, const ArrangementCase& arrangement) { return out << arrangement.name; }

class BusArrangement : public testing::TestWithParam<ArrangementCase>
{
};

// A refused request may leave the buses at the supported arrangement nearest
// to it, as VST3 allows; the host reads the result back. The client settles
// the output bus last, so its wish wins.
TEST_P (BusArrangement, IsAcceptedOnlyForMatchingMonoOrStereo)
{
    const auto& arrangement = GetParam();
    PluginInstance plugin { builtModule() };

    const auto sideName = [] (Vst::BusDirection direction) { return direction == Vst::kInput ? "input" : "output"; };
    const auto arrangementOn = [&plugin] (Vst::BusDirection direction) {
        Vst::SpeakerArrangement current = 0;
        EXPECT_EQ (plugin.processor().getBusArrangement (direction, 0, current), kResultTrue);
        return current;
    };

    // An accepted request starts from the other arrangement, so that buses
    // left as they were cannot pass for buses set as asked; the start is read
    // back, so that buses that take no request at all cannot pass either.
    auto startingFrom = arrangement.startingFrom;
    ASSERT_EQ (plugin.processor().setBusArrangements (&startingFrom, 1, &startingFrom, 1), kResultTrue);

    for (auto direction : { Vst::kInput, Vst::kOutput })
        ASSERT_EQ (arrangementOn (direction), startingFrom) << "the starting arrangement, on the " << sideName (direction);

    auto input = arrangement.input;
    auto output = arrangement.output;
    EXPECT_EQ (plugin.processor().setBusArrangements (&input, 1, &output, 1),
               arrangement.accepted ? kResultTrue : kResultFalse);

    for (auto direction : { Vst::kInput, Vst::kOutput })
    {
        tresult result = kResultFalse;
        EXPECT_EQ (busInfo (plugin, Vst::kAudio, direction, 0, result).channelCount,
                   Vst::SpeakerArr::getChannelCount (arrangement.afterwards))
            << sideName (direction);
        EXPECT_EQ (arrangementOn (direction), arrangement.afterwards) << sideName (direction);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Arrangements, BusArrangement,
    testing::Values (ArrangementCase { "MonoIn_MonoOut", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kMono, Vst::SpeakerArr::kMono, true, Vst::SpeakerArr::kMono },
                     ArrangementCase { "StereoIn_StereoOut", Vst::SpeakerArr::kMono, Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo, true, Vst::SpeakerArr::kStereo },
                     ArrangementCase { "MonoIn_StereoOut", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kMono, Vst::SpeakerArr::kStereo, false, Vst::SpeakerArr::kStereo },
                     ArrangementCase { "StereoIn_MonoOut", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kMono, false, Vst::SpeakerArr::kMono },
                     ArrangementCase { "EmptyIn_StereoOut", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kEmpty, Vst::SpeakerArr::kStereo, false, Vst::SpeakerArr::kStereo },
                     ArrangementCase { "FiveOneIn_FiveOneOut", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::k51, Vst::SpeakerArr::k51, false, Vst::SpeakerArr::kStereo }));

TEST (BusArrangement, MonoInstanceProcessesOneChannel)
{
    PluginInstance plugin { builtModule() };
    auto mono = Vst::SpeakerArr::kMono;
    ASSERT_EQ (plugin.processor().setBusArrangements (&mono, 1, &mono, 1), kResultTrue);
    ASSERT_EQ (plugin.setupProcessing (48000.0, 256), kResultOk);
    ASSERT_EQ (plugin.setActive (true), kResultOk);
    ASSERT_EQ (plugin.setProcessing (true), kResultOk);

    const auto input = makeSine (1, 256, 48000.0, 3000.0, 0.5f);
    AudioChannels output (1, std::vector<float> (256, 0.0f));
    ASSERT_EQ (plugin.process (input, output), kResultOk);

    EXPECT_TRUE (std::any_of (output[0].begin(), output[0].end(), [] (float s) { return s != 0.0f; }));
}

//==============================================================================
TEST (SamplePrecision, Only32BitIsAccepted)
{
    PluginInstance plugin { builtModule() };
    EXPECT_EQ (plugin.processor().canProcessSampleSize (Vst::kSample32), kResultTrue);
    EXPECT_EQ (plugin.processor().canProcessSampleSize (Vst::kSample64), kResultFalse);
}

// The rate the processor is prepared with sets its filter, so the output
// shows which set-up was in force at activation.
TEST (ProcessingSetup, A64BitSetupIsRefusedAndTheEarlierSetupStaysInForce)
{
    const auto afterRefusal = renderFreshInstance ([] (PluginInstance& plugin) {
        ASSERT_EQ (plugin.setupProcessing (48000.0, 512), kResultOk);
        EXPECT_EQ (plugin.setupProcessing (96000.0, 256, Vst::kSample64), kResultFalse);
    },
                                                   256);

    const auto at48k = renderFreshInstance (setUpFor (48000.0, 512), 256);

    EXPECT_EQ (afterRefusal, at48k);
    EXPECT_NE (renderFreshInstance (setUpFor (96000.0, 256), 256), at48k)
        << "the set-up's rate does not show in the output, so this test proves nothing";
}

// Only the rate: the largest block a set-up names does not show in the output.
TEST (Activation, WithoutASetupPreparesFor44100Hz)
{
    const auto withoutSetup = renderFreshInstance ([] (PluginInstance&) {}, 1024);

    EXPECT_EQ (withoutSetup, renderFreshInstance (setUpFor (44100.0, 1024), 1024));
    EXPECT_NE (withoutSetup, renderFreshInstance (setUpFor (48000.0, 1024), 1024))
        << "the set-up's rate does not show in the output, so this test proves nothing";
}

TEST (Tail, IsNone)
{
    PluginInstance plugin { builtModule() };
    EXPECT_EQ (plugin.processor().getTailSamples(), Vst::kNoTail);

    ASSERT_EQ (plugin.setupProcessing (48000.0, 512), kResultOk);
    ASSERT_EQ (plugin.setActive (true), kResultOk);
    EXPECT_EQ (plugin.processor().getTailSamples(), 0u);
}

TEST (ProcessContextRequirements, AsksForEveryDefinedField)
{
    PluginInstance plugin { builtModule() };
    const auto requirements = plugin.componentAs<Vst::IProcessContextRequirements>();
    ASSERT_NE (requirements, nullptr);
    EXPECT_EQ (requirements->getProcessContextRequirements(), 2047u);
}

//==============================================================================
// With its own bypass parameter the processor must keep running while
// bypassed: the client's bypass path would hand the input back untouched,
// without the oversampler's delay.
TEST (Bypass, ToggledThroughParameterChangesStillRunsTheProcessor)
{
    PluginInstance plugin { builtModule() };
    ASSERT_EQ (plugin.setupProcessing (48000.0, 64), kResultOk);
    ASSERT_EQ (plugin.setActive (true), kResultOk);
    ASSERT_EQ (plugin.setProcessing (true), kResultOk);

    for (const auto bypass : { 1.0, 0.0, 1.0 })
    {
        AudioChannels impulse (2, std::vector<float> (64, 0.0f));
        impulse[0][0] = impulse[1][0] = 1.0f;

        AudioChannels output (2, std::vector<float> (64, 0.0f));
        const ParameterChange change[] { { ParamId::bypass, 0, bypass } };
        ASSERT_EQ (plugin.process (impulse, output, change), kResultOk);

        for (const auto& channel : output)
        {
            EXPECT_NE (channel, impulse[0]) << "bypass " << bypass << " passed the block through untouched";

            const auto peak = std::distance (channel.begin(), std::max_element (channel.begin(), channel.end(),
                                                                                [] (float a, float b) { return std::abs (a) < std::abs (b); }));
            EXPECT_NEAR (static_cast<double> (peak), oversamplerLatency, 1.0) << "bypass " << bypass;
        }

        EXPECT_EQ (plugin.processor().getLatencySamples(), oversamplerLatency);

        // Let the impulse die away before the next one.
        AudioChannels silence (2, std::vector<float> (64, 0.0f));
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ (plugin.process (silence, output), kResultOk);
    }
}
