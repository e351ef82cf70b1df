#include "processor/QuelvaneProcessor.h"

namespace
{
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    // The parameter tree gives a parameter that a restored state does not name
    // a fresh child with no value, which sets it to its default. A chunk that
    // leaves a parameter out means "unchanged", so carry the current value over.
    void keepUnnamedParameters (juce::ValueTree& restored, const juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (ranged == nullptr || restored.getChildWithProperty (idProperty, ranged->paramID).isValid())
                continue;

            juce::ValueTree child { parameterType };
            child.setProperty (idProperty, ranged->paramID, nullptr);
            child.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
            restored.appendChild (child, nullptr);
        }
    }
}

void QuelvaneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void QuelvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // A root tag that differs from the state type only in letter case is
    // accepted, as XmlElement::hasTagName accepts it. hasTagName itself is not
    // called because a debug build asserts when the letter case differs, and
    // a chunk is whatever the host hands over: that is no programming error.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    keepUnnamedParameters (restored, *this);
    apvts.replaceState (restored);
}
