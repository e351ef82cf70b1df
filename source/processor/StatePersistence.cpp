#include "processor/QuelvaneProcessor.h"

#include <cmath>

namespace
{
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    // The framework's UTF-8 decoding steps over the bytes that a multi-byte
    // lead announces without looking at them, so its XML parser runs past the
    // end of a text whose last character is cut short. The state never
    // writes such text; a chunk holding it is not ours and is refused, before
    // anything decodes it. The text is what getXmlFromBinary would take.
    bool textIsWellFormedUtf8 (const void* data, int sizeInBytes)
    {
        if (sizeInBytes <= 8)
            return true;

        const auto* bytes = static_cast<const juce::uint8*> (data);
        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (length <= 0)
            return true;

        const auto* text = bytes + 8;
        const auto size = static_cast<size_t> (juce::jmin (sizeInBytes - 8, length));

        for (size_t i = 0; i < size && text[i] != 0; ++i)
        {
            const auto lead = text[i];
            const auto continuations = lead < 0x80 ? 0 : lead < 0xc2 ? -1 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : lead < 0xf5 ? 3 : -1;

            if (continuations < 0)
                return false;

            for (auto end = i + static_cast<size_t> (continuations); i < end;)
                if (++i >= size || (text[i] & 0xc0) != 0x80)
                    return false;
        }

        return juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (text), static_cast<int> (size));
    }

    // The framework limits a restored value to the parameter's range, which
    // a NaN passes straight through into the parameter; a "value" that does
    // not read as a number counts as no value, which means the default.
    void forgetValuesThatAreNotNumbers (juce::ValueTree& restored, const juce::AudioProcessor& processor)
    {
        for (auto child : restored)
        {
            const auto* value = child.getPropertyPointer (valueProperty);

            if (value == nullptr || ! std::isnan (static_cast<double> (*value)))
                continue;

            for (auto* parameter : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && child[idProperty] == ranged->paramID)
                    child.removeProperty (valueProperty, nullptr);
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
    if (! textIsWellFormedUtf8 (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // The tag is compared ignoring letter case, as hasTagName would, but
    // without its debug assertion: such a tag is accepted silently.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    forgetValuesThatAreNotNumbers (restored, *this);
    keepUnnamedParameters (restored, *this);
    apvts.replaceState (restored);
}
