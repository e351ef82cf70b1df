#include "processor/QuelvaneProcessor.h"
#include "processor/ParameterIds.h"
#include "editor/QuelvaneEditor.h"

QuelvaneProcessor::QuelvaneProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "QuelvaneState", createParameterLayout())
{
    // Looked up once here: the audio thread never searches for a parameter by ID.
    amountValue = apvts.getRawParameterValue (ParameterIds::amount.getParamID());
    bypassParameter = dynamic_cast<juce::AudioParameterBool*> (apvts.getParameter (ParameterIds::bypass.getParamID()));

    jassert (amountValue != nullptr && bypassParameter != nullptr);
}

QuelvaneProcessor::~QuelvaneProcessor() = default;

const juce::String QuelvaneProcessor::getName() const { return "Quelvane"; }

void QuelvaneProcessor::releaseResources() {}

double QuelvaneProcessor::getTailLengthSeconds() const { return 0.0; }
bool QuelvaneProcessor::acceptsMidi() const { return false; }
bool QuelvaneProcessor::producesMidi() const { return false; }

// Returning our own parameter makes the host's bypass switch drive `bypass`,
// so the effect fades itself out instead of being cut off by the client.
juce::AudioProcessorParameter* QuelvaneProcessor::getBypassParameter() const { return bypassParameter; }

juce::AudioProcessorEditor* QuelvaneProcessor::createEditor() { return new QuelvaneEditor (*this); }
bool QuelvaneProcessor::hasEditor() const { return true; }

int QuelvaneProcessor::getNumPrograms() { return 1; }
int QuelvaneProcessor::getCurrentProgram() { return 0; }
void QuelvaneProcessor::setCurrentProgram (int) {}
const juce::String QuelvaneProcessor::getProgramName (int) { return {}; }
void QuelvaneProcessor::changeProgramName (int, const juce::String&) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuelvaneProcessor();
}
