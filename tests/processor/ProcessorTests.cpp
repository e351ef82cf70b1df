// The processor as the framework's client sees it: its fixed answers, its
// single program, its two parameters and the bus layouts it accepts.

#include "processor/QuelvaneProcessor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
    // Null when there is no ranged parameter at `index`; callers assert on it
    // before they use it.
    juce::RangedAudioParameter* parameterAt (const QuelvaneProcessor& processor, int index)
    {
        // Null for an index outside the parameter list, and dynamic_cast also gives null when the
        // parameter there is not a RangedAudioParameter.
        return dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    }
}

//==============================================================================
TEST (Processor, NewInstanceGivesItsFixedAnswers)
{
    QuelvaneProcessor processor;

    EXPECT_EQ (processor.getName(), "Quelvane");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (Processor, NewInstanceHasStereoInputAndOutputBusesEnabled)
{
    QuelvaneProcessor processor;

    // Exactly one bus on each side, so getBus (isInput, 0) below always points at a bus.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);

    // Runs the same checks on the input and output buses, with the bus name added to each failure
    // message.
    for (const auto& [isInput, name] : { std::pair { true, "Input" }, std::pair { false, "Output" } })
    {
        const auto* bus = processor.getBus (isInput, 0);
        EXPECT_EQ (bus->getName(), name);
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo()) << name;
        EXPECT_TRUE (bus->isEnabled()) << name;
        EXPECT_TRUE (bus->isEnabledByDefault()) << name;
    }
}

TEST (Processor, OffersOneUnnamedProgramThatCannotBeChangedOrRenamed)
{
    QuelvaneProcessor processor;

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Selecting program 3 is out of range and renaming is not supported; neither call may change
    // what the getters below return.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");

    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Indices 1, 3 and -1 are outside the single program and must still give an empty name without
    // failing.
    for (const auto index : { 0, 1, 3, -1 })
        EXPECT_EQ (processor.getProgramName (index), juce::String()) << "program " << index;
}

//==============================================================================
struct ExpectedParameter
{
    int index;
    const char* id;
    const char* name;
    const char* label;
    // defaultRawValue is in the parameter's own range (percent for Amount) and not normalised,
    // which is why the checks below convert with convertFrom0to1.
    float defaultRawValue;
    bool isBoolean;
};

static std::ostream& operator<< (std::ostream& out, const ExpectedParameter& p) { return out << p.id; }

class ProcessorParameter : public testing::TestWithParam<ExpectedParameter>
{
};

TEST_P (ProcessorParameter, HasItsIdNameLabelAndDefault)
{
    const auto& expected = GetParam();
    QuelvaneProcessor processor;

    // The count is checked first so that a lookup at index 0 or 1 means what the row expects.
    ASSERT_EQ (processor.getParameters().size(), 2);
    auto* ranged = parameterAt (processor, expected.index);
    ASSERT_NE (ranged, nullptr) << "no ranged parameter at index " << expected.index;
    auto& parameter = *ranged;

    EXPECT_EQ (parameter.paramID, expected.id);
    EXPECT_EQ (parameter.getName (100), expected.name);
    EXPECT_EQ (parameter.getLabel(), expected.label);
    EXPECT_EQ (parameter.convertFrom0to1 (parameter.getDefaultValue()), expected.defaultRawValue);
    // The current value on a fresh processor must equal the default after conversion.
    EXPECT_EQ (parameter.convertFrom0to1 (parameter.getValue()), expected.defaultRawValue);
    // Bypass must be an AudioParameterBool and Amount must not be one.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr, expected.isBoolean);
    // Reaching the same object through the state by ID shows the processor's list and the tree
    // hold one shared parameter.
    EXPECT_EQ (processor.apvts.getParameter (expected.id), &parameter);
}

INSTANTIATE_TEST_SUITE_P (Parameters, ProcessorParameter,
                          testing::Values (ExpectedParameter { 0, "amount", "Amount", "%", 0.0f, false },
                                           ExpectedParameter { 1, "bypass", "Bypass", "", 0.0f, true }));

TEST (ProcessorParameters, BypassParameterIsTheOneAtIndexOne)
{
    QuelvaneProcessor processor;

    // The bypass the processor reports is the one at index 1, and the same object the tree finds
    // under "bypass".
    EXPECT_EQ (processor.getBypassParameter(), processor.getParameters()[1]);
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("bypass"));
}

TEST (ProcessorParameters, AmountHoldsPerCentNotTheNormalisedValue)
{
    QuelvaneProcessor processor;
    // The raw value is de-normalised: a normalised 0.5 becomes 50 in the 0 to 100 percent range,
    // as the check below expects.
    const auto* raw = processor.apvts.getRawParameterValue ("amount");
    ASSERT_NE (raw, nullptr);
    EXPECT_EQ (raw->load(), 0.0f);

    auto* amount = parameterAt (processor, 0);
    ASSERT_NE (amount, nullptr);
    // The raw atomic must show the new value right after this call, with no processing block run
    // in between.
    amount->setValueNotifyingHost (0.5f);

    EXPECT_EQ (raw->load(), 50.0f);
}

struct SnapCase
{
    float normalised;
    float raw;
};

static std::ostream& operator<< (std::ostream& out, const SnapCase& c) { return out << c.normalised << " to " << c.raw; }

class AmountSnapping : public testing::TestWithParam<SnapCase>
{
};

TEST_P (AmountSnapping, RawValuesLieOnTheHundredthsGrid)
{
    QuelvaneProcessor processor;
    auto* amount = parameterAt (processor, 0);
    ASSERT_NE (amount, nullptr);

    // Worked cases: 0.123441 maps to 12.3441 and snaps to 12.34; 0.123461 maps to 12.3461 and
    // snaps to 12.35; 0.00004 snaps to 0; 0.99996 maps to 99.996 and snaps to 100.
    amount->setValueNotifyingHost (GetParam().normalised);

    // EXPECT_FLOAT_EQ allows a few units of rounding, because a hundredth such as 12.34 has no
    // exact float value.
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("amount")->load(), GetParam().raw);
}

INSTANTIATE_TEST_SUITE_P (Values, AmountSnapping,
                          testing::Values (SnapCase { 0.123441f, 12.34f },
                                           SnapCase { 0.123461f, 12.35f },
                                           SnapCase { 0.00004f, 0.0f },
                                           SnapCase { 0.99996f, 100.0f },
                                           SnapCase { 1.0f, 100.0f }));

struct TextCase
{
    int index;
    float normalised;
    const char* text;
};

static std::ostream& operator<< (std::ostream& out, const TextCase& c) { return out << "parameter " << c.index << " at " << c.normalised; }

class ParameterText : public testing::TestWithParam<TextCase>
{
};

TEST_P (ParameterText, IsTheFrameworksDefaultWithTwoDecimalsForAmount)
{
    QuelvaneProcessor processor;
    const auto& [index, normalised, text] = GetParam();

    const auto* parameter = parameterAt (processor, index);
    ASSERT_NE (parameter, nullptr);
    // A length limit of 1024 is far longer than any expected text, so truncation cannot hide a
    // wrong format.
    EXPECT_EQ (parameter->getText (normalised, 1024), text);
}

// Amount prints its percent value with two decimals; Bypass prints "Off" or "On".
INSTANTIATE_TEST_SUITE_P (Values, ParameterText,
                          testing::Values (TextCase { 0, 0.0f, "0.00" },
                                           TextCase { 0, 0.25f, "25.00" },
                                           TextCase { 0, 1.0f, "100.00" },
                                           TextCase { 1, 0.0f, "Off" },
                                           TextCase { 1, 1.0f, "On" }));

//==============================================================================
// Each side is a function that makes its channel set, or null for a layout
// without that bus. The sets are made inside the test, because parameters
// live until after the framework's leak check at exit.
using MakeChannelSet = juce::AudioChannelSet (*)();

struct LayoutCase
{
    const char* name;
    // A null function means the layout has no bus on that side at all, which differs from a bus
    // whose set is disabled.
    MakeChannelSet input;
    MakeChannelSet output;
    bool accepted;
};

static std::ostream& operator<< (std::ostream& out, const LayoutCase& c) { return out << c.name; }

class BusLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P (BusLayout, IsAcceptedOnlyForMatchingMonoOrStereo)
{
    const auto& layoutCase = GetParam();

    juce::AudioProcessor::BusesLayout layout;

    // Only a non-null side adds a bus, so a noBus case tests a layout with zero buses on that
    // side.
    if (layoutCase.input != nullptr)
        layout.inputBuses.add (layoutCase.input());

    if (layoutCase.output != nullptr)
        layout.outputBuses.add (layoutCase.output());

    QuelvaneProcessor processor;
    EXPECT_EQ (processor.isBusesLayoutSupported (layout), layoutCase.accepted);
}

namespace
{
    constexpr MakeChannelSet noBus = nullptr;
    constexpr MakeChannelSet disabled = &juce::AudioChannelSet::disabled;
    constexpr MakeChannelSet mono = &juce::AudioChannelSet::mono;
    constexpr MakeChannelSet stereo = &juce::AudioChannelSet::stereo;
    constexpr MakeChannelSet fiveOne = &juce::AudioChannelSet::create5point1;
    // Captureless lambdas convert to plain function pointers, which lets them sit in constexpr
    // MakeChannelSet constants next to the static factories.
    constexpr MakeChannelSet oneDiscrete = [] { return juce::AudioChannelSet::discreteChannels (1); };
    constexpr MakeChannelSet twoDiscrete = [] { return juce::AudioChannelSet::discreteChannels (2); };
}

// Only stereo to stereo and mono to mono are accepted. Two discrete channels on both sides have
// the same count as stereo and are still refused, so the check looks at the channel set itself and
// not just its size.
INSTANTIATE_TEST_SUITE_P (
    Layouts, BusLayout,
    testing::Values (LayoutCase { "StereoStereo", stereo, stereo, true },
                     LayoutCase { "MonoMono", mono, mono, true },
                     LayoutCase { "MonoStereo", mono, stereo, false },
                     LayoutCase { "StereoMono", stereo, mono, false },
                     LayoutCase { "DisabledStereo", disabled, stereo, false },
                     LayoutCase { "DisabledMono", disabled, mono, false },
                     LayoutCase { "StereoDisabled", stereo, disabled, false },
                     LayoutCase { "DisabledDisabled", disabled, disabled, false },
                     LayoutCase { "TwoDiscreteBothSides", twoDiscrete, twoDiscrete, false },
                     LayoutCase { "OneDiscreteBothSides", oneDiscrete, oneDiscrete, false },
                     LayoutCase { "FiveOneBothSides", fiveOne, fiveOne, false },
                     LayoutCase { "NoInputBusStereoOut", noBus, stereo, false },
                     LayoutCase { "StereoInNoOutputBus", stereo, noBus, false }));
