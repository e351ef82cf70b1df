// What a host sees of a created instance before it processes audio: how the
// component names its controller, the parameters, units and programs, and
// the absence of MIDI controller assignments.

#include "HostExpectations.h"
#include "host/ParameterIds.h"
#include "host/TestHost.h"

#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

using namespace quelvane::test;
using namespace Steinberg;

// The component hands out its controller's class ID and gives up its processor for this plug-in's
// own processor interface ID, but not for an ID that differs only in the plug-in code.
TEST (Instance, ComponentNamesTheControllerClassAndHandsItsProcessorOverByTheProcessorInterfaceId)
{
    // Each test makes its own PluginInstance from builtModule(), so nothing set in one test
    // carries into the next.
    PluginInstance plugin { builtModule() };

    TUID controllerId {};
    ASSERT_EQ (plugin.component().getControllerClassId (controllerId), kResultOk);
    // The expected bytes come from classIdBytes with the same two leading words as the controller
    // row of the factory's class table, so the component must name that exact class.
    EXPECT_TRUE (std::equal (std::begin (controllerId), std::end (controllerId), classIdBytes (0xABCDEF01, 0x1234ABCD).begin()));

    TUID processorInterfaceId {};
    // The processor interface ID uses the same maker and plug-in codes as the class IDs and
    // differs only in its two leading words.
    FUID (0x0101ABAB, 0xABCDEF01, makerCode, pluginCode).toTUID (processorInterfaceId);

    FUnknown* processorHolder = nullptr;
    // A successful queryInterface adds a reference for the caller, which is why the pointer is
    // released at once; without the release the instance would keep an extra reference.
    ASSERT_EQ (plugin.component().queryInterface (processorInterfaceId, reinterpret_cast<void**> (&processorHolder)), kResultOk);
    ASSERT_NE (processorHolder, nullptr);
    processorHolder->release();

    // Only this plug-in's own ID opens that door.
    TUID otherId {};
    // This ID matches the real one in every word but the last, so it passes only if the component
    // compares the whole ID and not just its leading words.
    FUID (0x0101ABAB, 0xABCDEF01, makerCode, fourCharCode ("Xxxx")).toTUID (otherId);
    FUnknown* other = nullptr;
    EXPECT_NE (plugin.component().queryInterface (otherId, reinterpret_cast<void**> (&other)), kResultOk);
    // A refused query must also leave the out pointer null, so a host that checks only the pointer
    // is not misled.
    EXPECT_EQ (other, nullptr);
}

//==============================================================================
namespace
{
    // One row per parameter as getParameterInfo must report it: index is the position asked for,
    // and the other fields are what that position must return.
    struct ExpectedParameter
    {
        int32 index;
        Vst::ParamID id;
        std::u16string title;
        std::u16string shortTitle;
        std::u16string units;
        int32 stepCount;
        int32 flags;
    };

    // Amount is continuous (stepCount 0) with a percent unit; Bypass is a two-state switch
    // (stepCount 1) that also carries kIsBypass. Both take the default of 0.0 checked below.
    const ExpectedParameter expectedParameters[] {
        { 0, ParamId::amount, u"Amount", u"Amount", u"%", 0, Vst::ParameterInfo::kCanAutomate },
        { 1, ParamId::bypass, u"Bypass", u"Bypass", u"", 1, Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass },
    };

    // A case is named by its title, which is plain ASCII: each character narrows to one byte.
    std::ostream& operator<< (std::ostream& out, const ExpectedParameter& expected)
    {
        return out << std::string (expected.title.begin(), expected.title.end());
    }
}

class HostParameter : public testing::TestWithParam<ExpectedParameter>
{
};

TEST_P (HostParameter, InformationRowMatches)
{
    const auto& expected = GetParam();
    PluginInstance plugin { builtModule() };

    // The 0x55 fill means a text field written without a terminator or padding reads back with
    // extra characters, so fieldText would not match.
    auto info = filledWithGarbage<Vst::ParameterInfo>();
    ASSERT_EQ (plugin.controller().getParameterInfo (expected.index, info), kResultOk);

    EXPECT_EQ (info.id, expected.id);
    EXPECT_EQ (fieldText (info.title), expected.title);
    EXPECT_EQ (fieldText (info.shortTitle), expected.shortTitle);
    EXPECT_EQ (fieldText (info.units), expected.units);
    EXPECT_EQ (info.stepCount, expected.stepCount);
    // A default of 0.0 puts Amount at its lowest value and Bypass off.
    EXPECT_EQ (info.defaultNormalizedValue, 0.0);
    // Every parameter sits in the root unit, which the UnitInfo tests below show is the only unit.
    EXPECT_EQ (info.unitId, Vst::kRootUnitId);
    EXPECT_EQ (info.flags, expected.flags);

    // On a fresh instance the current normalised value must equal the advertised default.
    EXPECT_EQ (plugin.getParamNormalized (expected.id), 0.0);
}

// One test runs for each row of expectedParameters.
INSTANTIATE_TEST_SUITE_P (Parameters, HostParameter, testing::ValuesIn (expectedParameters));

TEST (HostParameters, AreExactlyAmountAndBypassWithoutAProgramChangeParameter)
{
    PluginInstance plugin { builtModule() };
    ASSERT_EQ (plugin.controller().getParameterCount(), 2);

    for (int32 index = 0; index < 2; ++index)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (plugin.controller().getParameterInfo (index, info), kResultOk);
        // Neither parameter may be a program-change parameter, which fits the single unnamed
        // program reported by UnitInfo.
        EXPECT_EQ (info.flags & Vst::ParameterInfo::kIsProgramChange, 0) << "index " << index;
    }

    Vst::ParameterInfo info {};
    // Indices just past either end of the two-entry list must be refused and not read.
    EXPECT_NE (plugin.controller().getParameterInfo (2, info), kResultOk);
    EXPECT_NE (plugin.controller().getParameterInfo (-1, info), kResultOk);
}

//==============================================================================
// The component answers for units and programs by itself; the controller
// answers the same once it is connected to the component.
struct UnitInfoSide
{
    const char* name;
    // Fetches IUnitInfo from one side of the instance; the name only labels the case in test
    // output.
    std::function<IPtr<Vst::IUnitInfo> (const PluginInstance&)> get;
};

static std::ostream& operator<< (std::ostream& out, const UnitInfoSide& side) { return out << side.name; }

class UnitInfo : public testing::TestWithParam<UnitInfoSide>
{
};

TEST_P (UnitInfo, HasOnlyTheRootUnitWithOneListOfOneUnnamedProgram)
{
    PluginInstance plugin { builtModule() };
    const auto units = GetParam().get (plugin);
    // Fails the case when that side gives no IUnitInfo.
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getUnitCount(), 1);
    ASSERT_EQ (units->getProgramListCount(), 1);

    auto list = filledWithGarbage<Vst::ProgramListInfo>();
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (fieldText (list.name), u"Factory Presets");
    EXPECT_EQ (list.programCount, 1);

    auto unit = filledWithGarbage<Vst::UnitInfo>();
    ASSERT_EQ (units->getUnitInfo (0, unit), kResultOk);
    EXPECT_EQ (unit.id, 0);
    // -1 is the SDK's kNoParentUnitId, the parent value that only the root unit has.
    EXPECT_EQ (unit.parentUnitId, -1);
    EXPECT_EQ (fieldText (unit.name), u"Root Unit");
    // list.id is taken from the plug-in's own answer, so this checks that the unit and the list
    // agree, whatever ID they use.
    EXPECT_EQ (unit.programListId, list.id);

    Vst::String128 programName;
    // The 0x55 fill forces the plug-in to write at least a terminator; an empty name that was
    // never written would read as garbage instead.
    std::memset (programName, 0x55, sizeof (programName));
    ASSERT_EQ (units->getProgramName (list.id, 0, programName), kResultOk);
    EXPECT_EQ (fieldText (programName), u"");
}

// Runs the same checks once through the component and once through the controller.
INSTANTIATE_TEST_SUITE_P (
    Sides, UnitInfo,
    testing::Values (UnitInfoSide { "Component", [] (const PluginInstance& p) { return p.componentAs<Vst::IUnitInfo>(); } },
                     UnitInfoSide { "Controller", [] (const PluginInstance& p) { return p.controllerAs<Vst::IUnitInfo>(); } }));

//==============================================================================
TEST (MidiMapping, AssignsNoParameterToAnyController)
{
    PluginInstance plugin { builtModule() };

    // A controller without IMidiMapping assigns nothing either; this client
    // has the interface and refuses every query.
    const auto mapping = plugin.controllerAs<Vst::IMidiMapping>();
    // Without this assertion a missing interface would pass the test silently.
    ASSERT_NE (mapping, nullptr);

    // Covers buses 0 and 1, all 16 channels and every controller number below kCountCtrlNumber, so
    // every assignment query is answered with kResultFalse.
    for (int32 bus : { 0, 1 })
    {
        for (int16 channel = 0; channel < 16; ++channel)
        {
            for (Vst::CtrlNumber controller = 0; controller < Vst::kCountCtrlNumber; ++controller)
            {
                Vst::ParamID id = 12345;
                // ASSERT stops at the first combination that fails, so one fault does not flood
                // the output with thousands of messages.
                ASSERT_EQ (mapping->getMidiControllerAssignment (bus, channel, controller, id), kResultFalse)
                    << "bus " << bus << ", channel " << channel << ", controller " << controller;
            }
        }
    }
}
