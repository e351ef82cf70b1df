#include "processor/QuelvaneProcessor.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    bool namesAParameterOf (const juce::ValueTree& child, const juce::AudioProcessor& processor)
    {
        const auto& parameters = processor.getParameters();

        return std::any_of (parameters.begin(), parameters.end(), [&] (auto* parameter)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            return ranged != nullptr && child[idProperty] == ranged->paramID;
        });
    }

    // The parameter tree reads the first of a parameter's "value" attributes,
    // and the framework limits it to the range, which a NaN passes straight
    // through into the parameter: a "value" that does not read as a number
    // counts as no value, which means the default. Repeated "value"
    // attributes (not well-formed, but the framework's parser takes them)
    // would be written back as the last one's text, not the value in force,
    // so only the first is kept. A parameter's other attributes keep their order.
    void keepOneValuePerParameter (juce::ValueTree& restored, const juce::AudioProcessor& processor)
    {
        for (auto child : restored)
        {
            if (! namesAParameterOf (child, processor))
                continue;

            const auto firstValue = child[valueProperty];
            const auto valueIsNumber = firstValue.isVoid() || ! std::isnan (static_cast<double> (firstValue));
            int numValues = 0;

            for (int i = 0; i < child.getNumProperties(); ++i)
                numValues += child.getPropertyName (i) == valueProperty ? 1 : 0;

            if (valueIsNumber && numValues <= 1)
                continue;

            std::vector<std::pair<juce::Identifier, juce::var>> kept;
            bool valueKept = false;

            for (int i = 0; i < child.getNumProperties(); ++i)
            {
                const auto name = child.getPropertyName (i);

                if (name == valueProperty)
                {
                    if (std::exchange (valueKept, true) || ! valueIsNumber)
                        continue;
                }

                kept.emplace_back (name, child[name]);
            }

            child.removeAllProperties (nullptr);

            for (const auto& [name, value] : kept)
                child.setProperty (name, value, nullptr);
        }
    }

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

    // The tag is compared ignoring letter case, as hasTagName would, but
    // without its debug assertion: such a tag is accepted silently.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    keepOneValuePerParameter (restored, *this);
    keepUnnamedParameters (restored, *this);
    apvts.replaceState (restored);
}
